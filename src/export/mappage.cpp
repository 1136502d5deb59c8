/*
 * Lays a map picture out on a printed page and chooses how much a page's picture is magnified.
 * PaintMapPage sizes the title and footer fonts from the device's logical resolution and draws
 * both. It fits the exporter's picture into the space between them. It tells the exporter its
 * overlay unit before asking for the image, then draws the picture and, in the picture's own pixel
 * coordinates, the overlays. The painter's state is saved at the start and restored at the end, so
 * a caller's pen, font, transform and clip come back unchanged.
 */
#include "mappage.h"

#include "mapexporter.h"
#include "programfont.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QRectF>

#include <algorithm>

namespace {

// The largest number of pixels the magnified longer side of the extent may reach.
constexpr int kPageSide = 4000;
constexpr double kTitlePoints = 14;
constexpr double kFooterPoints = 8;
// The legend's text is this many of its units high.
constexpr double kOverlayTextUnits = 12;

QFont pageFont(const QPainter &painter, double points)
{
    QFont font = ProgramFont();
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    // Points become pixels at the device's resolution, or at 96 when the painter has no device.
    // For example, 14 points at 96 dpi is 18.67 pixels, which truncates to 18; the result is never
    // below 1.
    font.setPixelSize(std::max(1, int(points * dpi / 72)));
    return font;
}

} // namespace

int PageMagnification(int longerSideInMapPixels)
{
    // Tries the largest magnification first, so the first that fits wins. For example, a longer
    // side of 600 gives 4800 at 8, over 4000, then 2400 at 4, so 4.
    for (const int magnification : {8, 4, 2}) {
        if (longerSideInMapPixels * magnification <= kPageSide)
            return magnification;
    }
    return 1;
}

void PaintMapPage(QPainter &painter, const QRectF &page, MapExporter &exporter,
                  const QString &title, const QString &footer)
{
    painter.save();
    const QFont titleFont = pageFont(painter, kTitlePoints);
    const QFont footerFont = pageFont(painter, kFooterPoints);
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double footerHeight = QFontMetricsF(footerFont).height();
    // Half a title line separates the title from the picture and the picture from the footer.
    const double gap = titleHeight / 2;

    painter.setPen(Qt::black);
    painter.setFont(titleFont);
    painter.drawText(QRectF(page.left(), page.top(), page.width(), titleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.setFont(footerFont);
    painter.drawText(QRectF(page.left(), page.bottom() - footerHeight, page.width(), footerHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, footer);

    // The picture's space is the page less the title, the footer and both gaps; on a very short
    // page this can go to zero or below, and then nothing is drawn.
    const QRectF area(page.left(), page.top() + titleHeight + gap, page.width(),
                      page.height() - titleHeight - footerHeight - 2 * gap);
    const QSize pictureSize = exporter.size();
    if (!pictureSize.isEmpty() && area.width() > 0 && area.height() > 0) {
        // The smaller ratio keeps the whole picture inside the area. For example, an area of 1000
        // by 700 and a picture of 2000 by 1000 give 0.5 and 0.7, so 0.5.
        const double fit =
            std::min(area.width() / pictureSize.width(), area.height() / pictureSize.height());
        // The legend's and scale bar's text at the footer's size on paper, whatever the
        // picture's scale on the page.
        const double textPixels =
            kFooterPoints * (painter.device() ? painter.device()->logicalDpiY() : 96) / 72;
        // The unit is in picture pixels, so it is divided by fit to come out at footer size after
        // scaling. For example, 8 points at 96 dpi is 10.67 pixels, so 0.889 per unit; at fit 0.5
        // a unit is 1.78 picture pixels.
        exporter.setOverlayUnit(textPixels / kOverlayTextUnits / fit);
        const QImage picture = exporter.image(false);
        const QSizeF size(picture.width() * fit, picture.height() * fit);
        // Centred across the area and aligned to its top.
        const QRectF target(area.left() + (area.width() - size.width()) / 2, area.top(),
                            size.width(), size.height());
        painter.setRenderHint(QPainter::LosslessImageRendering);
        painter.drawImage(target, picture);
        // The translation and scale let drawOverlays work in picture pixels, and the clip keeps
        // the overlays within the picture.
        painter.translate(target.topLeft());
        painter.scale(fit, fit);
        painter.setClipRect(QRectF(QPointF(0, 0), picture.size()));
        exporter.drawOverlays(painter);
    }
    painter.restore();
}
