#pragma once

#include <QString>

class MapExporter;
class QPainter;
class QRectF;

// Lays a picture of the map out on a printed page: the title at the top, the footer at the
// bottom, and between them the picture fitted whole, its legend and scale bar drawn over it at
// the page's own resolution. Sizes of text follow the device's resolution.
void PaintMapPage(QPainter &painter, const QRectF &page, MapExporter &exporter,
                  const QString &title, const QString &footer);

// The magnification a page's picture is drawn at: the largest of 1, 2, 4 and 8 that keeps the
// extent's longer side within about 4000 pixels, enough for a page at 300 dots an inch.
int PageMagnification(int longerSideInMapPixels);
