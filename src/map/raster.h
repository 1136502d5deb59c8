#pragma once

#include <QImage>
#include <QPoint>

// The primitives the map is drawn with, written straight into a 32-bit image. Both are
// exact and independent of drawing direction, so a picture can be checked pixel by pixel.
namespace raster {

// A one-pixel line from a to b, both ends included. For each step along the longer axis the
// pixel nearest the true line is set (halves go towards larger coordinates). Endpoints may lie
// far outside the image; only the part inside is visited.
void drawLine(QImage &image, QPoint a, QPoint b, QRgb color);

// A line of the map's courses: one pixel wide, or two, where every pixel is repeated to its
// right, below and diagonally (a Shinkansen). A line that misses the image is not walked at all.
void drawCourseLine(QImage &image, QPoint a, QPoint b, QRgb color, bool doubleWidth);

// A filled circle of the given radius around centre: every pixel whose centre lies within
// radius + 0.5 of it. The pixels of that disc next to a pixel outside it (left, right, above or
// below) form the one-pixel outline, drawn in outlineColor; the rest is filled with fillColor.
void drawCircle(QImage &image, QPoint centre, int radius, QRgb fillColor, QRgb outlineColor);

} // namespace raster
