#include "mapcanvas.h"

#include "course.h"
#include "mapview.h"
#include "numbers.h"
#include "raster.h"
#include "trainkinds.h"

#include <algorithm>
#include <vector>

namespace {

constexpr QRgb kOutlineColor = 0xFF000000; // circle outlines: the default text colour

// The largest drawing area the map shows; a bigger one is a broken window size, not a screen.
constexpr int kMaxDrawingSide = 16384;

int drawingSide(double size)
{
    const double rounded = roundHalfEven(size);
    return rounded > 0 ? int(std::min<double>(rounded, kMaxDrawingSide)) : 0;
}

} // namespace

QSize CanvasSize(const MapView &view)
{
    return QSize(drawingSide(view.SW), drawingSide(view.SH));
}

QRgb PixelColor(ColorValue color)
{
    return qRgb(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

MapCanvas::MapCanvas(PublicModule &state, MapView &view) : m_state(state), m_view(view) {}

void MapCanvas::setListMode(ListWindow list, HighlightMode mode)
{
    if (m_lists)
        m_lists->SetListHighlightMode(list, mode);
}

bool MapCanvas::baseDescribes(const BaseKey &key) const
{
    if (!m_baseValid || !(key == m_baseKey))
        return false;
    const int stationCount = std::clamp<int>(m_state.nStationCount, 0, kStationCapacity);
    const int routeCount = std::clamp<int>(m_state.nRouteCount, 0, kRouteCapacity);
    if (m_baseStations.size() != std::size_t(stationCount) ||
        m_baseRoutes.size() != std::size_t(routeCount))
        return false;
    auto same = [](const QString &now, const QString &then) {
        return now.constData() == then.constData() && now.size() == then.size();
    };
    for (int i = 1; i <= stationCount; ++i) {
        const StationRecord &now = m_state.StationTable[std::size_t(i)];
        const BaseStation &then = m_baseStations[std::size_t(i - 1)];
        if (!same(now.strStationName, then.name) || now.nStationRank != then.rank ||
            now.nStationX != then.x || now.nStationY != then.y)
            return false;
    }
    for (int j = 1; j <= routeCount; ++j) {
        const RouteRecord &now = m_state.RouteTable[std::size_t(j)];
        const BaseRoute &then = m_baseRoutes[std::size_t(j - 1)];
        if (!same(now.strRouteName, then.name) || !same(now.strRouteCourse, then.course) ||
            now.nRouteMinX != then.minX || now.nRouteMinY != then.minY ||
            now.nRouteMaxX != then.maxX || now.nRouteMaxY != then.maxY)
            return false;
    }
    return true;
}

void MapCanvas::rebuildBase(const BaseKey &key)
{
    const int stationCount = std::clamp<int>(m_state.nStationCount, 0, kStationCapacity);
    const int routeCount = std::clamp<int>(m_state.nRouteCount, 0, kRouteCapacity);
    const StationNameIndex &stations = m_state.StationIndex();

    MapTiles::Scene scene;
    scene.scale = std::max<int>(key.scale, 1);
    scene.routeColor = PixelColor(0);
    scene.stationColor = PixelColor(key.colors[lColorNoSelectStation]);
    scene.outlineColor = kOutlineColor;
    scene.routes.resize(std::size_t(routeCount));
    m_routeStations.assign(std::size_t(routeCount) + 1, {});
    for (int j = 1; j <= routeCount; ++j) {
        const RouteRecord &route = m_state.RouteTable[std::size_t(j)];
        MapTiles::Route &drawn = scene.routes[std::size_t(j - 1)];
        std::vector<qint16> &named = m_routeStations[std::size_t(j)];
        const bool doubleWidth = route.strRouteName.endsWith(kShinkansen);
        walkCourse(stations, route.strRouteCourse, [&](qint16 p, qint16 q) {
            for (const qint16 station : {p, q}) {
                if (station != 0 && std::find(named.begin(), named.end(), station) == named.end())
                    named.push_back(station);
            }
            if (p == 0 || q == 0)
                return;
            const StationRecord &from = m_state.StationTable[std::size_t(p)];
            const StationRecord &to = m_state.StationTable[std::size_t(q)];
            const QPoint a(from.nStationX, from.nStationY), b(to.nStationX, to.nStationY);
            if (drawn.segments.empty()) {
                drawn.minX = drawn.maxX = a.x();
                drawn.minY = drawn.maxY = a.y();
            }
            for (const QPoint end : {a, b}) {
                drawn.minX = std::min(drawn.minX, end.x());
                drawn.maxX = std::max(drawn.maxX, end.x());
                drawn.minY = std::min(drawn.minY, end.y());
                drawn.maxY = std::max(drawn.maxY, end.y());
            }
            drawn.segments.push_back({a, b, doubleWidth});
        });
    }
    scene.stations.reserve(std::size_t(stationCount));
    for (int i = 1; i <= stationCount; ++i) {
        const StationRecord &station = m_state.StationTable[std::size_t(i)];
        scene.stations.push_back({QPoint(station.nStationX, station.nStationY),
                                  StationRadius(station.nStationRank, key.scale)});
    }
    m_tiles.reset(std::move(scene));

    m_baseStations.clear();
    m_baseStations.reserve(std::size_t(stationCount));
    for (int i = 1; i <= stationCount; ++i) {
        const StationRecord &s = m_state.StationTable[std::size_t(i)];
        m_baseStations.push_back({s.strStationName, s.nStationRank, s.nStationX, s.nStationY});
    }
    m_baseRoutes.clear();
    m_baseRoutes.reserve(std::size_t(routeCount));
    for (int j = 1; j <= routeCount; ++j) {
        const RouteRecord &r = m_state.RouteTable[std::size_t(j)];
        m_baseRoutes.push_back({r.strRouteName, r.strRouteCourse, r.nRouteMinX, r.nRouteMinY,
                                r.nRouteMaxX, r.nRouteMaxY});
    }
    m_baseKey = key;
    m_baseValid = true;
    m_holdsBase = false;
    m_trainPath.valid = false;
}

void MapCanvas::DrawMap()
{
    const ViewFrame frame = ComputeViewFrame(m_state, m_view);
    BaseKey key;
    key.scale = m_state.nMapScale;
    key.width = drawingSide(m_view.SW);
    key.height = drawingSide(m_view.SH);
    key.trainSelected = m_state.nSelectTrain != 0;
    key.colors = m_state.lColor;
    if (!baseDescribes(key))
        rebuildBase(key);

    // The picture without selection: the view's window onto the magnified map. The previous
    // picture is that of the previous view once what was drawn over it is taken back, so only
    // what a move uncovers needs copying from the tiles.
    if (m_image.size() != QSize(key.width, key.height)) {
        m_image = QImage(key.width, key.height, QImage::Format_RGB32);
        m_holdsBase = false;
    }
    const int s = m_tiles.scene().scale;
    const QPoint origin(frame.left * s, frame.top * s);
    if (m_holdsBase && m_overlay.undo(m_image))
        m_tiles.move(m_image, m_baseOrigin, origin);
    else
        m_tiles.paint(m_image, origin);
    m_holdsBase = true;
    m_baseOrigin = origin;
    // A selection seldom sets more than a few pixels in a hundred; one that sets more than a
    // quarter of the picture is composed again rather than taken back.
    m_overlay.start(std::size_t(key.width) * std::size_t(key.height) / 4);

    // Drawing the routes in view in black clears the on-course flag of every station they name.
    const int routeCount = std::clamp<int>(m_state.nRouteCount, 0, kRouteCapacity);
    for (int j = 1; j <= routeCount; ++j) {
        const RouteRecord &route = m_state.RouteTable[std::size_t(j)];
        if (IsRectInView(m_state, route.nRouteMinX, route.nRouteMinY, route.nRouteMaxX,
                         route.nRouteMaxY)) {
            for (const qint16 station : m_routeStations[std::size_t(j)])
                m_state.StationTable[std::size_t(station)].nStationState = false;
        }
    }
    const StationNameIndex &stations = m_state.StationIndex();

    setListMode(ListWindow::Station, HighlightMode::Never);
    setListMode(ListWindow::Route, HighlightMode::Never);
    setListMode(ListWindow::Train, HighlightMode::Never);

    if (m_state.nSelectRoute != 0) {
        const RouteRecord &route = m_state.RouteTable[m_state.nSelectRoute];
        if (IsRectInView(m_state, route.nRouteMinX, route.nRouteMinY, route.nRouteMaxX,
                         route.nRouteMaxY))
            drawCourse(stations, route.strRouteName, route.strRouteCourse,
                       m_state.lColor[lColorSelectRoute], true);
        setListMode(ListWindow::Route, HighlightMode::Always);
    }

    if (m_state.nSelectTrain != 0) {
        drawSelectedTrain(m_state.lColor[lColorSelectTrain]);
        setListMode(ListWindow::Train, HighlightMode::Always);
    }

    // With no train selected this looks at row 0, the train file's header record.
    const TrainRecord &train = m_state.TrainTable[m_state.nSelectTrain];
    const bool trainColours = IsTrainKind(train.strTrainKind);
    const ColorValue onCourse = trainColours ? m_state.lColor[lColorSelectTrainStationNone]
                                             : m_state.lColor[lColorSelectRouteStation];
    for (qint16 i = 1; i <= m_state.nStationCount; ++i) {
        const StationRecord &station = m_state.StationTable[i];
        if (station.nStationState)
            DrawMapPoint(i, onCourse);
    }
    if (trainColours)
        DrawCourseStations(train.strTrainCourse);

    if (m_state.nSelectStation != 0) {
        DrawMapPoint(m_state.nSelectStation, m_state.lColor[lColorSelectStation]);
        setListMode(ListWindow::Station, HighlightMode::Always);
    }
}

void MapCanvas::DrawMapPoint(qint16 nPoint, ColorValue lFillColor)
{
    if (nPoint == 0)
        return;
    const StationRecord &station = m_state.StationTable[nPoint];
    // Clipped by the picture's edges: a circle whose centre lies just outside shows its part.
    raster::drawCircle(m_image, MapToScreen(m_state, station.nStationX, station.nStationY),
                       StationRadius(station.nStationRank, m_state.nMapScale),
                       PixelColor(lFillColor), kOutlineColor, &m_overlay);
}

void MapCanvas::DrawMapCourse(QStringView strName, QStringView strcourse, ColorValue lColor,
                              bool bOnTheCourse)
{
    drawCourse(m_state.StationIndex(), strName, strcourse, lColor, bOnTheCourse);
}

template <typename Pair>
void MapCanvas::walkCourse(const StationNameIndex &stations, QStringView strcourse, Pair pair) const
{
    const bool trainSelected = m_state.nSelectTrain != 0;
    auto item = [trainSelected](QStringView text) {
        return trainSelected ? StripStopMarkView(text) : text;
    };
    const std::vector<CourseItem> items = SplitCourse(strcourse);
    QStringView prev = item(items[0].text);
    for (std::size_t i = 1; i < items.size(); ++i) {
        QStringView cur = item(items[i].text);
        if (cur == kCourseBreak) {
            // A new chain starts after the break; a break without two items after it ends the
            // course there.
            if (i + 2 >= items.size())
                break;
            prev = items[i + 1].text;
            cur = items[i + 2].text;
            i += 2;
        }
        pair(stations.find(prev), stations.find(cur));
        prev = cur;
    }
}

void MapCanvas::drawSegment(QPoint from, QPoint to, QRgb color, bool doubleWidth)
{
    const QPoint a = MapToScreen(m_state, qint16(from.x()), qint16(from.y()));
    const QPoint b = MapToScreen(m_state, qint16(to.x()), qint16(to.y()));
    // The whole line as far as it crosses the picture, wherever its ends lie.
    raster::drawCourseLine(m_image, a, b, color, doubleWidth, &m_overlay);
}

void MapCanvas::drawCourse(const StationNameIndex &stations, QStringView strName,
                           QStringView strcourse, ColorValue lColor, bool bOnTheCourse)
{
    const bool trainSelected = m_state.nSelectTrain != 0;
    // A selected train of another kind draws even Shinkansen stretches one pixel wide.
    const bool doubleWidth =
        strName.endsWith(kShinkansen) &&
        !(bOnTheCourse && trainSelected &&
          m_state.TrainTable[m_state.nSelectTrain].strTrainKind != kShinkansen);
    const QRgb color = PixelColor(lColor);
    walkCourse(stations, strcourse, [&](qint16 p, qint16 q) {
        if (p != 0)
            m_state.StationTable[p].nStationState = bOnTheCourse;
        if (q != 0)
            m_state.StationTable[q].nStationState = bOnTheCourse;
        if (p != 0 && q != 0) {
            const StationRecord &from = m_state.StationTable[p];
            const StationRecord &to = m_state.StationTable[q];
            drawSegment(QPoint(from.nStationX, from.nStationY), QPoint(to.nStationX, to.nStationY),
                        color, doubleWidth);
        }
    });
}

template <typename Stretch>
void MapCanvas::walkTrainStretches(QStringView strDrawTrainCourse, Stretch stretchOf) const
{
    // The routes of the train's kind, sorted out once rather than for every pair of stations.
    const bool shinkansenTrain =
        m_state.TrainTable[m_state.nSelectTrain].strTrainKind == kShinkansen;
    RouteStationIndex::RouteSet routesOfKind;
    for (qint16 j = 1; j <= m_state.nRouteCount; ++j) {
        if (m_state.RouteTable[j].strRouteName.endsWith(kShinkansen) == shinkansenTrain)
            routesOfKind.set(std::size_t(j));
    }

    // Only the routes that hold both stations can join them; asking the others would make a
    // long running section cost its length times every route's course.
    const RouteStationIndex &routeIndex = m_state.RouteIndex();
    const std::vector<CourseItem> items = SplitCourse(strDrawTrainCourse);
    // Each station is the second of one pair and the first of the next: look it up once.
    const RouteStationIndex::RouteSet *routesB = nullptr;
    for (std::size_t k = 0; k + 1 < items.size(); ++k) {
        const QStringView a = StripStopMarkView(items[k].text);
        const QStringView b = StripStopMarkView(items[k + 1].text);
        const RouteStationIndex::RouteSet *routesA = k == 0 ? routeIndex.routesHolding(a) : routesB;
        routesB = routeIndex.routesHolding(b);
        // A break belongs to routes; in a running section it joins nothing.
        if (a == kCourseBreak || b == kCourseBreak)
            continue;
        if (!routesA || !routesB)
            continue;
        (*routesA & *routesB & routesOfKind).forEach([&](int j) {
            const RouteRecord &route = m_state.RouteTable[j];
            const auto stretch = FindTrainStretch(route.Lookup(), a, b);
            if (stretch)
                stretchOf(route, QStringView(*stretch));
        });
    }
}

void MapCanvas::DrawMapSelectTrain(QStringView strDrawTrainCourse, ColorValue lColor)
{
    for (int i = 1; i <= m_state.nStationCount; ++i)
        m_state.StationTable[i].nStationState = false;
    const StationNameIndex &stations = m_state.StationIndex();
    walkTrainStretches(strDrawTrainCourse, [&](const RouteRecord &route, QStringView stretch) {
        drawCourse(stations, route.strRouteName, stretch, lColor, true);
    });
}

void MapCanvas::drawSelectedTrain(ColorValue lColor)
{
    // The pairs of stations the selected train's stretches join depend only on the tables and
    // the train, not on the view: they are looked up once, and each frame replays them.
    const TrainRecord &train = m_state.TrainTable[m_state.nSelectTrain];
    auto same = [](const QString &now, const QString &then) {
        return now.constData() == then.constData() && now.size() == then.size();
    };
    if (!m_trainPath.valid || m_trainPath.train != m_state.nSelectTrain ||
        !same(train.strTrainCourse, m_trainPath.course) ||
        !same(train.strTrainKind, m_trainPath.kind)) {
        m_trainPath = {};
        m_trainPath.train = m_state.nSelectTrain;
        m_trainPath.course = train.strTrainCourse;
        m_trainPath.kind = train.strTrainKind;
        const StationNameIndex &stations = m_state.StationIndex();
        const bool shinkansenTrain = train.strTrainKind == kShinkansen;
        walkTrainStretches(train.strTrainCourse, [&](const RouteRecord &route,
                                                     QStringView stretch) {
            // As DrawMapCourse draws a stretch of the selected train.
            const bool doubleWidth = shinkansenTrain && route.strRouteName.endsWith(kShinkansen);
            walkCourse(stations, stretch, [&](qint16 p, qint16 q) {
                m_trainPath.pairs.push_back({p, q, doubleWidth});
            });
        });
        m_trainPath.valid = true;
    }

    for (int i = 1; i <= m_state.nStationCount; ++i)
        m_state.StationTable[i].nStationState = false;
    const QRgb color = PixelColor(lColor);
    for (const TrainPath::Pair &pair : m_trainPath.pairs) {
        if (pair.p != 0)
            m_state.StationTable[pair.p].nStationState = true;
        if (pair.q != 0)
            m_state.StationTable[pair.q].nStationState = true;
        if (pair.p != 0 && pair.q != 0) {
            const StationRecord &from = m_state.StationTable[pair.p];
            const StationRecord &to = m_state.StationTable[pair.q];
            drawSegment(QPoint(from.nStationX, from.nStationY), QPoint(to.nStationX, to.nStationY),
                        color, pair.doubleWidth);
        }
    }
}

void MapCanvas::DrawCourseStations(QStringView strCourse)
{
    const StationNameIndex &stations = m_state.StationIndex();
    for (const CourseItem &item : SplitCourse(strCourse)) {
        const QString mark = GetStopMark(item.text);
        const qint16 station = stations.find(StripStopMarkView(item.text));
        ColorValue color = m_state.lColor[lColorSelectTrainStationAll];
        if (mark == kMarkPasses)
            color = m_state.lColor[lColorSelectTrainStationNone];
        else if (mark == kMarkSomeLines)
            color = m_state.lColor[lColorSelectTrainStationPart];
        DrawMapPoint(station, color);
    }
}
