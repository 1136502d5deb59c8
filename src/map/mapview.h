#pragma once

#include <QPoint>
#include <QString>

#include <optional>

struct PublicModule;

// The view of the map window without any widget: the centre, the drawing area's size and a drag
// in progress. Three coordinate spaces meet here: map pixels of the 2800 x 3000 picture,
// magnified map pixels (map pixels times nMapScale) and screen pixels of the drawing area.
struct MapView
{
    qint16 nViewCenterX = 0; // the map point meant for the middle of the drawing area
    qint16 nViewCenterY = 0;
    qint16 nMapSizeX = 2800;
    qint16 nMapSizeY = 3000;
    // Cursor displacement of a drag in progress, screen pixels; 0 otherwise. Single precision
    // like the mouse positions it comes from.
    float nDragOffsetX = 0;
    float nDragOffsetY = 0;
    // Outer (W, H) and inner (SW, SH) size of the drawing area; equal for a borderless area.
    double W = 0;
    double H = 0;
    double SW = 0;
    double SH = 0;

    void setDrawingSize(double width, double height)
    {
        W = SW = width;
        H = SH = height;
    }
};

// The clip of the map picture that the next drawing shows: CW x CH map pixels scaled to the
// drawing area. The edges are also stored in the state by ComputeViewFrame.
struct ViewFrame
{
    qint16 left = 0;
    qint16 top = 0;
    qint16 width = 0;  // CW
    qint16 height = 0; // CH
};

// Computes the view rectangle from the centre, magnification and drag offsets, clamps it to the
// map and stores its edges in nViewLeft, nViewTop, nViewRight and nViewBottom. The clamp changes
// only what is drawn, never the stored centre.
ViewFrame ComputeViewFrame(PublicModule &state, const MapView &view);

// True when the map point lies in the view rectangle last drawn, edges included.
bool IsPointInView(const PublicModule &state, qint16 x, qint16 y);

// True when the map rectangle shares at least one point with the view rectangle last drawn.
bool IsRectInView(const PublicModule &state, qint16 minX, qint16 minY, qint16 maxX, qint16 maxY);

// Moves the centre to the map point, held so that the view stays inside the map at the
// magnification in force. When the drawing area is larger than the magnified map the centre ends
// at the lower bound. Does not redraw.
void SetMapCenter(const PublicModule &state, MapView &view, qint16 x, qint16 y);

struct MapPoint
{
    qint16 x = 0;
    qint16 y = 0;
    bool operator==(const MapPoint &) const = default;
};

// Screen position of a map point in the view last drawn. Computed in full integers: a course may
// join a station in view to one far outside the map.
QPoint MapToScreen(const PublicModule &state, qint16 x, qint16 y);

// The map point and the magnified map point under a cursor, from the stored centre.
MapPoint ScreenToMap(const PublicModule &state, const MapView &view, double X, double Y);
MapPoint ScreenToMagnified(const PublicModule &state, const MapView &view, double X, double Y);

// Radius of a station's circle in screen pixels, also its hit radius. A scale of 0 or below
// counts as 1.
int StationRadius(qint16 rank, qint16 scale);

// The station under a cursor: the highest index whose circle strictly holds the cursor, or 0.
qint16 HitTestStation(const PublicModule &state, const MapView &view, double X, double Y);

// Whether a number is one of the map's magnifications: 1, 2, 4 and 8. Any other would divide by
// zero or break the view arithmetic.
constexpr bool IsMagnification(qint64 value)
{
    return value == 1 || value == 2 || value == 4 || value == 8;
}

// The magnification one step up (steps > 0) or down (steps < 0) from scale in the sequence 1, 2,
// 4, 8; 0 when that step would leave the sequence (enlarging at 8, reducing at 1).
qint16 StepScale(qint16 scale, int steps);

// The centre that keeps the map point under the cursor (X, Y) in place when the magnification
// changes from oldScale to newScale, before any clamp (SetMapCenter holds it in the map).
MapPoint CenterKeepingPoint(const MapView &view, qint16 oldScale, qint16 newScale, double X,
                            double Y);

// The centre after moving the view by a fraction of the drawing area (0.25 for a quarter, 1 for
// a whole area) in the direction (dx, dy), each -1, 0 or 1, before any clamp.
MapPoint CenterMovedBy(const PublicModule &state, const MapView &view, int dx, int dy,
                       double fraction);

// The caption of the frame for the magnification: "Quelbrin - 等倍表示", "Quelbrin -  4倍表示".
QString ScaleCaption(const PublicModule &state);
