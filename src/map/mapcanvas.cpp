#include "mapcanvas.h"

#include "course.h"
#include "mappicture.h"
#include "mapview.h"
#include "numbers.h"
#include "raster.h"

#include <cstring>
#include <vector>

namespace {

constexpr QRgb kOutlineColor = 0xFF000000; // circle outlines: the default text colour

const QString kShinkansen = QStringLiteral("新幹線");
const QString kTrainKinds[] = {QStringLiteral("新幹線"), QStringLiteral("寝台特急"),
                               QStringLiteral("特急")};

bool isTrainKind(const QString &kind)
{
    return std::find(std::begin(kTrainKinds), std::end(kTrainKinds), kind) != std::end(kTrainKinds);
}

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

// The largest drawing area the map shows; a bigger one is a broken window size, not a screen.
constexpr int kMaxDrawingSide = 16384;

int drawingSide(double size)
{
    const double rounded = roundHalfEven(size);
    return rounded > 0 ? int(std::min<double>(rounded, kMaxDrawingSide)) : 0;
}

} // namespace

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

void MapCanvas::DrawMap()
{
    const ViewFrame frame = ComputeViewFrame(m_state, m_view);
    drawBackground(frame.left, frame.top, frame.width, frame.height);
    const StationNameIndex &stations = m_state.StationIndex();

    for (qint16 i = 1; i <= m_state.nRouteCount; ++i) {
        const RouteRecord &route = m_state.RouteTable[i];
        if (IsRectInView(m_state, route.nRouteMinX, route.nRouteMinY, route.nRouteMaxX,
                         route.nRouteMaxY))
            drawCourse(stations, route.strRouteName, route.strRouteCourse, 0, false);
    }

    setListMode(ListWindow::Station, HighlightMode::Never);
    setListMode(ListWindow::Route, HighlightMode::Never);
    setListMode(ListWindow::Train, HighlightMode::Never);

    for (qint16 i = 1; i <= m_state.nStationCount; ++i) {
        const StationRecord &station = m_state.StationTable[i];
        if (IsPointInView(m_state, station.nStationX, station.nStationY))
            DrawMapPoint(i, m_state.lColor[lColorNoSelectStation]);
    }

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
    const bool trainColours = isTrainKind(train.strTrainKind);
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
                           QStringView strcourse, ColorValue lColor, bool bOnTheCourse)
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
    for (std::size_t k = 0; k + 1 < items.size(); ++k) {
        const QStringView a = StripStopMarkView(items[k].text);
        const QStringView b = StripStopMarkView(items[k + 1].text);
        // A break belongs to routes; in a running section it joins nothing.
        if (a == kCourseBreak || b == kCourseBreak)
            continue;
        const RouteStationIndex::RouteSet *routesA = routeIndex.routesHolding(a);
        const RouteStationIndex::RouteSet *routesB = routeIndex.routesHolding(b);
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
