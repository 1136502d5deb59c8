/*
 * Converts map rows to latitudes and to ground distances on the GRS80 ellipsoid, picks a round
 * distance for a scale bar, and draws that bar in a white box with its label. ScaleBarBoxSize and
 * DrawScaleBar share the same padding constants and barFont, so the size a caller measures to
 * place the box is the size that is painted. The magnification divides every ground size, and any
 * value IsMagnification rejects counts as 1.
 */
#include "mapscale.h"

#include "mapview.h"
#include "programfont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <cmath>
#include <numbers>

namespace {

// GRS80: the semi-major axis in kilometres and the first eccentricity squared.
constexpr double kSemiMajorAxis = 6378.137;
constexpr double kFlattening = 1 / 298.257222101;
// The first eccentricity squared, e² = f(2 − f), comes out at about 0.00669.
constexpr double kEccentricitySquared = kFlattening * (2 - kFlattening);

// One map pixel in seconds of arc, as the station reader converts positions.
constexpr double kPixelLongitudeSeconds = 23.75;
constexpr double kPixelLatitudeSeconds = 18.15;
constexpr double kMapYOfEquator = 9100;

double secondsToRadians(double seconds)
{
    // Divides by 3600 to give degrees, then multiplies by π/180 to give radians.
    return seconds / 3600 * std::numbers::pi / 180;
}

int validMagnification(int magnification)
{
    // A magnification that IsMagnification rejects is treated as 1.
    return IsMagnification(magnification) ? magnification : 1;
}

// Drawing sizes of the box, in units.
constexpr double kPadding = 6;
constexpr double kTextSize = 12;
constexpr double kGap = 3;
constexpr double kBarHeight = 6;

QString barLabel(const ScaleBar &bar)
{
    return QString::number(bar.kilometres) + QStringLiteral(" km");
}

QFont barFont(double unit)
{
    QFont font = ProgramFont();
    font.setPixelSize(std::max(1, int(std::lround(kTextSize * unit))));
    return font;
}

} // namespace

// Rows grow southward from the equator's row. For example, mapY 2000 gives (9100 − 2000) × 18.15 /
// 3600 = 35.80 degrees.
double LatitudeOfMapY(double mapY)
{
    return (kMapYOfEquator - mapY) * kPixelLatitudeSeconds / 3600;
}

double KilometresPerPixelX(double mapY, int magnification)
{
    const double latitude = LatitudeOfMapY(mapY) * std::numbers::pi / 180;
    const double sine = std::sin(latitude);
    // The radius of the parallel: the prime vertical's radius of curvature times cos(latitude).
    const double primeVertical = kSemiMajorAxis / std::sqrt(1 - kEccentricitySquared * sine * sine);
    // The arc of one pixel's longitude on the parallel, shared among the magnified pixels. At the
    // equator this is 6378.137 × 1.1514e-4 ≈ 0.734 km, or 0.367 km at magnification 2.
    return primeVertical * std::cos(latitude) * secondsToRadians(kPixelLongitudeSeconds) /
           validMagnification(magnification);
}

double KilometresPerPixelY(double mapY, int magnification)
{
    const double latitude = LatitudeOfMapY(mapY) * std::numbers::pi / 180;
    const double sine = std::sin(latitude);
    // The meridian's radius of curvature is M = a(1 − e²) / (1 − e² sin²φ)^1.5.
    const double meridian = kSemiMajorAxis * (1 - kEccentricitySquared) /
                            std::pow(1 - kEccentricitySquared * sine * sine, 1.5);
    return meridian * secondsToRadians(kPixelLatitudeSeconds) / validMagnification(magnification);
}

std::optional<ScaleBar> ChooseScaleBar(double kilometresPerPixel, int maxLength)
{
    // Written as a negation so that zero, negative values and NaN all give nothing.
    if (!(kilometresPerPixel > 0))
        return std::nullopt;
    // Tries the longest distance first. For example, at 0.5 km a pixel and maxLength 150, 200 km
    // needs 400 pixels and 100 km needs 200, so 50 km is chosen with a bar of 100.
    for (const int kilometres : {200, 100, 50, 20, 10, 5, 2, 1}) {
        const double length = kilometres / kilometresPerPixel;
        if (length <= maxLength)
            return ScaleBar{kilometres, int(std::lround(length))};
    }
    return std::nullopt;
}

QSizeF ScaleBarBoxSize(const ScaleBar &bar, double unit)
{
    const QFontMetricsF metrics(barFont(unit));
    // The box is as wide as the wider of the bar and its label.
    const double width = std::max<double>(bar.length, metrics.horizontalAdvance(barLabel(bar)));
    // The height is padding above and below, plus the label's line, the gap and the bar.
    return {width + 2 * kPadding * unit,
            (2 * kPadding + kGap + kBarHeight) * unit + metrics.height()};
}

void DrawScaleBar(QPainter &painter, const ScaleBar &bar, const QPointF &topLeft, double unit)
{
    painter.save();
    const QSizeF size = ScaleBarBoxSize(bar, unit);
    const QFont font = barFont(unit);
    const QFontMetricsF metrics(font);
    // The outline is one unit wide, so it scales with the text.
    painter.setPen(QPen(Qt::black, unit));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(topLeft, size));

    const QString label = barLabel(bar);
    painter.setFont(font);
    const QRectF textBox(topLeft.x() + kPadding * unit, topLeft.y() + kPadding * unit,
                         size.width() - 2 * kPadding * unit, metrics.height());
    painter.drawText(textBox, Qt::AlignHCenter | Qt::AlignVCenter, label);

    // The bar itself: its left half black, its right half white, outlined.
    const double barLeft = topLeft.x() + (size.width() - bar.length) / 2;
    const double barTop = textBox.bottom() + kGap * unit;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // The black half is filled without a pen, and then the whole bar is outlined, so the outline
    // covers both halves evenly.
    painter.drawRect(QRectF(barLeft, barTop, bar.length / 2.0, kBarHeight * unit));
    painter.setPen(QPen(Qt::black, unit));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(barLeft, barTop, bar.length, kBarHeight * unit));
    painter.restore();
}
