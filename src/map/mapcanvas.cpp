#include "mapcanvas.h"

#include "course.h"
#include "mappicture.h"
#include "mapview.h"
#include "numbers.h"
#include "raster.h"
#include "trainkinds.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr QRgb kOutlineColor = 0xFF000000; // circle outlines: the default text colour

// Repeats each source pixel `Scale` times; the scale is a constant so the inner loop unrolls.
template <int Scale> void expandRow(const QRgb *from, QRgb *to, int count)
{
    for (int x = 0; x < count; ++x, to += Scale) {
        const QRgb pixel = from[x];
        for (int k = 0; k < Scale; ++k)
            to[k] = pixel;
    }
}

void expandRow(const QRgb *from, QRgb *to, int count, int scale)
{
    switch (scale) {
    case 2:
        expandRow<2>(from, to, count);
        break;
    case 4:
        expandRow<4>(from, to, count);
        break;
    case 8:
        expandRow<8>(from, to, count);
        break;
    default:
        for (int x = 0; x < count; ++x, to += scale)
            std::fill(to, to + scale, from[x]);
    }
}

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

void MapCanvas::drawBackground(qint16 left, qint16 top, qint16 clipWidth, qint16 clipHeight)
{
    const int width = drawingSide(m_view.SW);
    const int height = drawingSide(m_view.SH);
    if (m_image.size() != QSize(width, height))
        m_image = QImage(width, height, QImage::Format_RGB32);
    if (width == 0 || height == 0)
        return;

    const QImage &picture = MapPicture::instance().expanded();
    const int pictureWidth = picture.width();
    const int pictureHeight = picture.height();

    // Nearest source column and row of each screen pixel's centre. When the area is a multiple of
    // the magnification and lies within the picture this is plainly left + x / s, done by the
    // row copies below; otherwise a table of source columns does it.
    const int scale = m_state.nMapScale;
    const bool exact = clipWidth * scale == width && left >= 0 && left + clipWidth <= pictureWidth;
    std::vector<int> sourceX;
    if (!exact) {
        sourceX.resize(width);
        for (int x = 0; x < width; ++x) {
            const int sx =
                left + int((std::int64_t(2 * x + 1) * clipWidth) / (2 * std::int64_t(width)));
            sourceX[x] = (sx >= 0 && sx < pictureWidth) ? sx : -1;
        }
    }

    int previousSourceY = -2;
    const QRgb *previousLine = nullptr;
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(m_image.scanLine(y));
        int sy = top + int((std::int64_t(2 * y + 1) * clipHeight) / (2 * std::int64_t(height)));
        if (sy < 0 || sy >= pictureHeight)
            sy = -1;
        if (sy == previousSourceY && previousLine) {
            // A magnified row repeats the one above it.
            std::memcpy(line, previousLine, sizeof(QRgb) * width);
            continue;
        }
        if (sy < 0) {
            std::fill(line, line + width, MapPicture::kSeaColor);
        } else {
            const auto *source = reinterpret_cast<const QRgb *>(picture.constScanLine(sy));
            if (exact && scale == 1) {
                std::memcpy(line, source + left, sizeof(QRgb) * width);
            } else if (exact) {
                expandRow(source + left, line, clipWidth, scale);
            } else {
                for (int x = 0; x < width; ++x)
                    line[x] = sourceX[x] >= 0 ? source[sourceX[x]] : MapPicture::kSeaColor;
            }
        }
        previousSourceY = sy;
        previousLine = line;
    }
}

bool MapCanvas::baseDescribes(const BaseView &view) const
{
    if (!m_baseValid || !(view == m_baseView) || m_base.size() != QSize(view.width, view.height))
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

void MapCanvas::composeBase(const BaseView &view)
{
    drawBackground(view.left, view.top, view.clipWidth, view.clipHeight);
    const StationNameIndex &stations = m_state.StationIndex();

    // Drawing the routes clears the on-course flag of every station they name; a DrawMap served
    // from the stored base must clear the same flags.
    std::vector<char> touched(m_state.StationTable.size(), 0);
    for (qint16 i = 1; i <= m_state.nRouteCount; ++i) {
        const RouteRecord &route = m_state.RouteTable[i];
        if (IsRectInView(m_state, route.nRouteMinX, route.nRouteMinY, route.nRouteMaxX,
                         route.nRouteMaxY))
            drawCourse(stations, route.strRouteName, route.strRouteCourse, 0, false, &touched);
    }
    for (qint16 i = 1; i <= m_state.nStationCount; ++i) {
        const StationRecord &station = m_state.StationTable[i];
        if (IsPointInView(m_state, station.nStationX, station.nStationY))
            DrawMapPoint(i, view.stationColor);
    }

    m_baseOffCourse.clear();
    for (std::size_t i = 1; i < touched.size(); ++i) {
        if (touched[i])
            m_baseOffCourse.push_back(qint16(i));
    }
    const int stationCount = std::clamp<int>(m_state.nStationCount, 0, kStationCapacity);
    const int routeCount = std::clamp<int>(m_state.nRouteCount, 0, kRouteCapacity);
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
    m_base = m_image.copy();
    m_baseView = view;
    m_baseValid = true;
}

void MapCanvas::restoreBase()
{
    // Into the picture's own buffer when it has one of the right size: a fresh allocation of a
    // frame costs more than copying it.
    if (m_base.sizeInBytes() > 0 && m_image.size() == m_base.size() &&
        m_image.format() == m_base.format() && m_image.isDetached())
        std::memcpy(m_image.bits(), m_base.constBits(), std::size_t(m_base.sizeInBytes()));
    else
        m_image = m_base.copy();
    for (const qint16 row : m_baseOffCourse)
        m_state.StationTable[std::size_t(row)].nStationState = false;
}

void MapCanvas::DrawMap()
{
    const ViewFrame frame = ComputeViewFrame(m_state, m_view);
    BaseView view;
    view.left = frame.left;
    view.top = frame.top;
    view.clipWidth = frame.width;
    view.clipHeight = frame.height;
    view.viewLeft = m_state.nViewLeft;
    view.viewTop = m_state.nViewTop;
    view.viewRight = m_state.nViewRight;
    view.viewBottom = m_state.nViewBottom;
    view.scale = m_state.nMapScale;
    view.width = drawingSide(m_view.SW);
    view.height = drawingSide(m_view.SH);
    view.trainSelected = m_state.nSelectTrain != 0;
    view.stationColor = m_state.lColor[lColorNoSelectStation];
    if (baseDescribes(view))
        restoreBase();
    else
        composeBase(view);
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
        DrawMapSelectTrain(m_state.TrainTable[m_state.nSelectTrain].strTrainCourse,
                           m_state.lColor[lColorSelectTrain]);
        setListMode(ListWindow::Train, HighlightMode::Always);
    }

    // With no train selected this looks at row 0, the train file's header record.
    const TrainRecord &train = m_state.TrainTable[m_state.nSelectTrain];
    const bool trainColours = IsTrainKind(train.strTrainKind);
    const ColorValue onCourse = trainColours ? m_state.lColor[lColorSelectTrainStationNone]
                                             : m_state.lColor[lColorSelectRouteStation];
    for (qint16 i = 1; i <= m_state.nStationCount; ++i) {
        const StationRecord &station = m_state.StationTable[i];
        if (station.nStationState && IsPointInView(m_state, station.nStationX, station.nStationY))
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
    if (!IsPointInView(m_state, station.nStationX, station.nStationY))
        return;
    raster::drawCircle(m_image, MapToScreen(m_state, station.nStationX, station.nStationY),
                       StationRadius(station.nStationRank, m_state.nMapScale),
                       PixelColor(lFillColor), kOutlineColor);
}

void MapCanvas::DrawMapCourse(QStringView strName, QStringView strcourse, ColorValue lColor,
                              bool bOnTheCourse)
{
    drawCourse(m_state.StationIndex(), strName, strcourse, lColor, bOnTheCourse);
}

void MapCanvas::drawCourse(const StationNameIndex &stations, QStringView strName,
                           QStringView strcourse, ColorValue lColor, bool bOnTheCourse,
                           std::vector<char> *touched)
{
    const bool trainSelected = m_state.nSelectTrain != 0;
    // A selected train of another kind draws even Shinkansen stretches one pixel wide.
    const bool doubleWidth =
        strName.endsWith(kShinkansen) &&
        !(bOnTheCourse && trainSelected &&
          m_state.TrainTable[m_state.nSelectTrain].strTrainKind != kShinkansen);
    const QRgb color = PixelColor(lColor);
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
        const qint16 p = stations.find(prev);
        const qint16 q = stations.find(cur);
        if (p != 0)
            m_state.StationTable[p].nStationState = bOnTheCourse;
        if (q != 0)
            m_state.StationTable[q].nStationState = bOnTheCourse;
        if (touched) {
            (*touched)[std::size_t(p)] = 1;
            (*touched)[std::size_t(q)] = 1;
        }
        if (p != 0 && q != 0) {
            const StationRecord &from = m_state.StationTable[p];
            const StationRecord &to = m_state.StationTable[q];
            if (IsPointInView(m_state, from.nStationX, from.nStationY) ||
                IsPointInView(m_state, to.nStationX, to.nStationY)) {
                const QPoint a = MapToScreen(m_state, from.nStationX, from.nStationY);
                const QPoint b = MapToScreen(m_state, to.nStationX, to.nStationY);
                raster::drawLine(m_image, a, b, color);
                if (doubleWidth) {
                    for (const QPoint shift : {QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
                        raster::drawLine(m_image, a + shift, b + shift, color);
                }
            }
        }
        prev = cur;
    }
}

void MapCanvas::DrawMapSelectTrain(QStringView strDrawTrainCourse, ColorValue lColor)
{
    for (int i = 1; i <= m_state.nStationCount; ++i)
        m_state.StationTable[i].nStationState = false;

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
    const StationNameIndex &stations = m_state.StationIndex();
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
                drawCourse(stations, route.strRouteName, *stretch, lColor, true);
        });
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
