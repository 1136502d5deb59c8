#include "pictureextent.h"

#include "course.h"
#include "mapcanvas.h"
#include "mapview.h"
#include "publicmodule.h"

#include <algorithm>

namespace {

constexpr int kPickMarginFixed = 20;
constexpr int kPickMinimumSide = 160;

// Grows a span [from, to] to the wanted length around its middle, then moves it inside
// [0, limit) where it fits; a span longer than the map is cut to it.
std::pair<int, int> placeSpan(int from, int to, int margin, int limit)
{
    from -= margin;
    to += margin;
    if (to - from < kPickMinimumSide) {
        const int grow = kPickMinimumSide - (to - from);
        from -= grow / 2;
        to += grow - grow / 2;
    }
    if (to - from >= limit)
        return {0, limit};
    if (from < 0) {
        to -= from;
        from = 0;
    }
    if (to > limit) {
        from -= to - limit;
        to = limit;
    }
    return {from, to};
}

} // namespace

std::optional<QRect> ViewExtent(PublicModule &state, const MapView &view)
{
    if (CanvasSize(view).isEmpty())
        return std::nullopt; // a window with no drawing area shows nothing
    const ViewFrame frame = ComputeViewFrame(state, view);
    // A drawing area smaller than one map pixel at its magnification rounds to no width or no
    // height, yet the window shows a picture there: it covers the one map pixel it lies in.
    const QRect japan = JapanExtent(view);
    const int width = std::max<int>(frame.width, 1);
    const int height = std::max<int>(frame.height, 1);
    const int left = std::min<int>(frame.left, japan.right() + 1 - width);
    const int top = std::min<int>(frame.top, japan.bottom() + 1 - height);
    const QRect rect = QRect(left, top, width, height).intersected(japan);
    if (rect.isEmpty())
        return std::nullopt;
    return rect;
}

QRect JapanExtent(const MapView &view)
{
    return QRect(0, 0, view.nMapSizeX, view.nMapSizeY);
}

std::optional<QRect> PickExtent(const PublicModule &state, const MapView &view)
{
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool found = false;
    auto include = [&](int x, int y) {
        if (!found) {
            minX = maxX = x;
            minY = maxY = y;
            found = true;
            return;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };
    if (state.nSelectStation != 0) {
        const StationRecord &station = state.StationTable[std::size_t(state.nSelectStation)];
        include(station.nStationX, station.nStationY);
    } else if (state.nSelectRoute != 0) {
        const RouteRecord &route = state.RouteTable[std::size_t(state.nSelectRoute)];
        include(route.nRouteMinX, route.nRouteMinY);
        include(route.nRouteMaxX, route.nRouteMaxY);
    } else if (state.nSelectTrain != 0) {
        // The running section's stretches mark their stations on-course; the drawing into an
        // empty picture only sets the marks.
        PublicModule scratch = state;
        MapView nowhere = view;
        nowhere.setDrawingSize(0, 0);
        MapCanvas canvas(scratch, nowhere);
        canvas.DrawMapSelectTrain(
            scratch.TrainTable[std::size_t(scratch.nSelectTrain)].strTrainCourse, 0);
        for (qint16 i = 1; i <= scratch.nStationCount; ++i) {
            const StationRecord &station = scratch.StationTable[std::size_t(i)];
            if (station.nStationState)
                include(station.nStationX, station.nStationY);
        }
        for (const CourseItem &item :
             SplitCourse(scratch.TrainTable[std::size_t(scratch.nSelectTrain)].strTrainCourse)) {
            if (const qint16 row = FindStationNo(scratch, StripStopMarkView(item.text)))
                include(scratch.StationTable[std::size_t(row)].nStationX,
                        scratch.StationTable[std::size_t(row)].nStationY);
        }
    }
    if (!found)
        return std::nullopt;
    const QRect japan = JapanExtent(view);
    if (maxX < 0 || maxY < 0 || minX >= japan.width() || minY >= japan.height())
        return std::nullopt;
    const int margin = std::max(maxX - minX, maxY - minY) / 10 + kPickMarginFixed;
    const auto [left, right] = placeSpan(minX, maxX + 1, margin, japan.width());
    const auto [top, bottom] = placeSpan(minY, maxY + 1, margin, japan.height());
    return QRect(left, top, right - left, bottom - top);
}
