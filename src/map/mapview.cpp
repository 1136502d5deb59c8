#include "mapview.h"

#include "numbers.h"
#include "publicmodule.h"

#include <QString>

#include <cmath>

namespace {

qint16 clampEdge(qint16 start, qint16 size, qint16 mapSize)
{
    int edge = start < 0 ? 0 : start;
    if (edge + size > mapSize)
        edge = mapSize - size;
    return qint16(edge);
}

// The lower and upper bound of one axis of SetMapCenter.
qint16 clampCenter(qint16 value, double outer, qint16 scale, qint16 mapSize)
{
    // The bounds are compared in single precision, as the centre was always kept.
    const float half = float(outer / 2 / scale);
    if (half > value)
        return roundAndClampToInt16(outer / 2 / scale);
    const float limit = float(mapSize - outer / 2 / scale);
    if (limit < value)
        return roundAndClampToInt16(mapSize - outer / 2 / scale);
    return value;
}

} // namespace

ViewFrame ComputeViewFrame(PublicModule &state, const MapView &view)
{
    const qint16 s = state.nMapScale;
    ViewFrame frame;
    frame.width = roundAndClampToInt16(view.SW / s);
    frame.height = roundAndClampToInt16(view.SH / s);
    const qint16 x0 =
        roundAndClampToInt16(view.nViewCenterX - view.W / 2 / s - double(view.nDragOffsetX) / s);
    const qint16 y0 =
        roundAndClampToInt16(view.nViewCenterY - view.H / 2 / s - double(view.nDragOffsetY) / s);
    frame.left = clampEdge(x0, frame.width, view.nMapSizeX);
    frame.top = clampEdge(y0, frame.height, view.nMapSizeY);
    state.nViewLeft = frame.left;
    state.nViewTop = frame.top;
    state.nViewRight = qint16(frame.left + frame.width);
    state.nViewBottom = qint16(frame.top + frame.height);
    return frame;
}

bool IsPointInView(const PublicModule &state, qint16 x, qint16 y)
{
    return state.nViewLeft <= x && x <= state.nViewRight && state.nViewTop <= y &&
           y <= state.nViewBottom;
}

bool IsRectInView(const PublicModule &state, qint16 minX, qint16 minY, qint16 maxX, qint16 maxY)
{
    return minX <= state.nViewRight && maxX >= state.nViewLeft && minY <= state.nViewBottom &&
           maxY >= state.nViewTop;
}

void SetMapCenter(const PublicModule &state, MapView &view, qint16 x, qint16 y)
{
    view.nViewCenterX = clampCenter(x, view.W, state.nMapScale, view.nMapSizeX);
    view.nViewCenterY = clampCenter(y, view.H, state.nMapScale, view.nMapSizeY);
}

QPoint MapToScreen(const PublicModule &state, qint16 x, qint16 y)
{
    return {(x - state.nViewLeft) * state.nMapScale, (y - state.nViewTop) * state.nMapScale};
}

MapPoint ScreenToMap(const PublicModule &state, const MapView &view, double X, double Y)
{
    const qint16 s = state.nMapScale;
    return {roundAndClampToInt16(view.nViewCenterX - view.W / 2 / s + X / s),
            roundAndClampToInt16(view.nViewCenterY - view.H / 2 / s + Y / s)};
}

MapPoint ScreenToMagnified(const PublicModule &state, const MapView &view, double X, double Y)
{
    const int s = state.nMapScale;
    return {roundAndClampToInt16(view.nViewCenterX * s - view.W / 2 + X),
            roundAndClampToInt16(view.nViewCenterY * s - view.H / 2 + Y)};
}

int StationRadius(qint16 rank, qint16 scale)
{
    // The magnifications are 1, 2, 4 and 8; a scale of 0 or below is no magnification, and its
    // square root would be NaN, which no integer can hold.
    const double magnification = scale > 0 ? double(scale) : 1.0;
    return int(roundHalfEven((7 - rank) * std::sqrt(magnification)));
}

qint16 HitTestStation(const PublicModule &state, const MapView &view, double X, double Y)
{
    const int s = state.nMapScale;
    const MapPoint cursor = ScreenToMagnified(state, view, X, Y);
    qint16 hit = 0;
    for (qint16 i = 1; i <= state.nStationCount; ++i) {
        const StationRecord &station = state.StationTable[i];
        const double r = StationRadius(station.nStationRank, state.nMapScale);
        const double dx = cursor.x - double(station.nStationX) * s;
        const double dy = cursor.y - double(station.nStationY) * s;
        if (r * r > dx * dx + dy * dy)
            hit = i;
    }
    return hit;
}

QString ScaleCaption(const PublicModule &state)
{
    const QString scale = state.nMapScale == 1
                              ? QStringLiteral("等倍表示")
                              : u' ' + QString::number(state.nMapScale) + QStringLiteral("倍表示");
    return state.strAppTitle + QStringLiteral(" - ") + scale;
}

qint16 StepScale(qint16 scale, int steps)
{
    int next = scale;
    for (; steps > 0; --steps)
        next *= 2;
    for (; steps < 0; ++steps)
        next /= 2;
    return IsMagnification(next) ? qint16(next) : qint16(0);
}

MapPoint CenterKeepingPoint(const MapView &view, qint16 oldScale, qint16 newScale, double X,
                            double Y)
{
    // The point under the cursor, unrounded, so that it stays under the cursor to the pixel.
    const double px = view.nViewCenterX - view.W / 2 / oldScale + X / oldScale;
    const double py = view.nViewCenterY - view.H / 2 / oldScale + Y / oldScale;
    return {roundAndClampToInt16(px + (view.W / 2 - X) / newScale),
            roundAndClampToInt16(py + (view.H / 2 - Y) / newScale)};
}

MapPoint CenterMovedBy(const PublicModule &state, const MapView &view, int dx, int dy,
                       double fraction)
{
    const double s = state.nMapScale;
    return {roundAndClampToInt16(view.nViewCenterX + dx * fraction * view.W / s),
            roundAndClampToInt16(view.nViewCenterY + dy * fraction * view.H / s)};
}
