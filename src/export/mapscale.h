#pragma once

#include <optional>

class QPainter;
class QPointF;
class QSizeF;

// Distances on the map picture. A map pixel is 23.75 seconds of longitude wide and 18.15 seconds
// of latitude high (the conversion the station reader uses), so its width on the ground shrinks
// towards the north. Ground sizes are taken on the GRS80 ellipsoid.

// Latitude in degrees of a map row.
double LatitudeOfMapY(double mapY);

// Ground size in kilometres of one picture pixel at a map row, east-west and north-south, at a
// magnification (1, 2, 4 or 8; other values count as 1).
double KilometresPerPixelX(double mapY, int magnification);
double KilometresPerPixelY(double mapY, int magnification);

// A round distance and the length of its bar in picture pixels.
struct ScaleBar
{
    int kilometres = 0;
    int length = 0;
    bool operator==(const ScaleBar &) const = default;
};

// The longest of 1, 2, 5, 10, 20, 50, 100 and 200 km whose bar is at most maxLength pixels;
// nothing when even 1 km is longer.
std::optional<ScaleBar> ChooseScaleBar(double kilometresPerPixel, int maxLength);

// The scale bar's box (white, with its label) when its drawing unit is `unit` pixels.
QSizeF ScaleBarBoxSize(const ScaleBar &bar, double unit);

// Draws the box with its top-left corner at topLeft.
void DrawScaleBar(QPainter &painter, const ScaleBar &bar, const QPointF &topLeft, double unit);
