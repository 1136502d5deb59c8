/*
 * Builds, shortens, sizes and draws the legend box that a map picture carries. LegendEntries picks
 * the rows for a set of shown items in the fixed order of its array, with the current highlight
 * colours and the selected train, route and station names. FitLegendEntries elides texts to a
 * width. LegendBoxSize and DrawLegend share the same layout constants and rowHeight, so the box
 * drawn has the size that was computed. Every size is given in units and multiplied by the
 * caller's unit, the number of pixels per unit.
 */
#include "legend.h"

#include "mapcanvas.h"
#include "programfont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPointF>
#include <QSizeF>

#include <algorithm>
#include <cmath>

namespace {

// Drawing sizes, in units.
constexpr double kPadding = 6;
constexpr double kTextSize = 12;
constexpr double kSymbolWidth = 26;
constexpr double kSymbolGap = 6;
constexpr double kRowGap = 3;
constexpr double kPointRadius = 5;
constexpr double kLineWidth = 2;

QFont legendFont(double unit)
{
    QFont font = ProgramFont();
    // The pixel size is rounded and held at 1 or more, so a tiny unit still gives a usable font:
    // unit 0.04 gives 12 × 0.04 = 0.48, which rounds to 0 and is raised to 1.
    font.setPixelSize(std::max(1, int(std::lround(kTextSize * unit))));
    return font;
}

QColor colourOf(ColorValue value)
{
    return QColor::fromRgb(PixelColor(value));
}

double rowHeight(const QFontMetricsF &metrics, double unit)
{
    // A row is as tall as the text or as the station point with one unit to spare above and below,
    // whichever is taller: at unit 1 the point needs 2 × (5 + 1) = 12 pixels.
    return std::max(metrics.height(), 2 * (kPointRadius + 1) * unit);
}

} // namespace

std::vector<LegendEntry> LegendEntries(const PublicModule &state, const LegendItems &shown)
{
    const auto &colour = state.lColor;
    // Index 0 means nothing is selected, and names are looked up only for a non-zero selection. An
    // empty name leaves texts such as the train section's with only their fixed suffix.
    const QString train = state.nSelectTrain != 0
                              ? state.TrainTable[std::size_t(state.nSelectTrain)].strTrainName
                              : QString();
    const QString route = state.nSelectRoute != 0
                              ? state.RouteTable[std::size_t(state.nSelectRoute)].strRouteName
                              : QString();
    const QString station =
        state.nSelectStation != 0
            ? state.StationTable[std::size_t(state.nSelectStation)].strStationName
            : QString();
    // The array's order is the legend's row order. The isLine flag makes DrawLegend draw a line
    // segment instead of a station point.
    const LegendEntry all[] = {
        {LegendItem::TrainSection, true, colourOf(colour[lColorSelectTrain]),
         QStringLiteral("%1の走行区間").arg(train)},
        {LegendItem::TrainStopAll, false, colourOf(colour[lColorSelectTrainStationAll]),
         QStringLiteral("停車駅（全線）")},
        {LegendItem::TrainStopSome, false, colourOf(colour[lColorSelectTrainStationPart]),
         QStringLiteral("停車駅（一部路線）")},
        {LegendItem::TrainPasses, false, colourOf(colour[lColorSelectTrainStationNone]),
         QStringLiteral("通過駅・結節点")},
        {LegendItem::Route, true, colourOf(colour[lColorSelectRoute]), route},
        // The map draws a train of a kind it does not colour by stops with the route-station
        // colour too: without a route, those are the train's stations.
        {LegendItem::RouteStation, false, colourOf(colour[lColorSelectRouteStation]),
         QStringLiteral("%1の駅").arg(state.nSelectRoute != 0 ? route : train)},
        {LegendItem::SelectedStation, false, colourOf(colour[lColorSelectStation]),
         QStringLiteral("%1駅").arg(station)},
        {LegendItem::Station, false, colourOf(colour[lColorNoSelectStation]), QStringLiteral("駅")},
        {LegendItem::Line, true, QColor(Qt::black), QStringLiteral("路線")},
    };
    std::vector<LegendEntry> entries;
    for (const LegendEntry &entry : all) {
        // Only items whose bit is set in shown become rows, so the caller decides which rows
        // appear and this function decides only their order and contents.
        if (shown.test(std::size_t(entry.item)))
            entries.push_back(entry);
    }
    return entries;
}

QSizeF LegendBoxSize(const std::vector<LegendEntry> &entries, double unit)
{
    // An empty list gives an empty size, which the exporter treats as no legend box.
    if (entries.empty())
        return {};
    const QFontMetricsF metrics(legendFont(unit));
    double textWidth = 0;
    for (const LegendEntry &entry : entries)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(entry.text));
    // The width is the padding on both sides plus the symbol and the gap, all scaled by unit, plus
    // the widest text in pixels. The height is two paddings, one rowHeight per row and a gap
    // between rows: with 3 rows, unit 1 and a 12-pixel row height, that is 12 + 36 + 6 = 54.
    const double rows = double(entries.size());
    return {(2 * kPadding + kSymbolWidth + kSymbolGap) * unit + textWidth,
            2 * kPadding * unit + rows * rowHeight(metrics, unit) + (rows - 1) * kRowGap * unit};
}

void FitLegendEntries(std::vector<LegendEntry> &entries, double unit, double maxBoxWidth)
{
    const QFontMetricsF metrics(legendFont(unit));
    // The room left for text is maxBoxWidth less the same fixed parts LegendBoxSize adds; at unit
    // 1 those parts are 2 × 6 + 26 + 6 = 44 pixels.
    const double textWidth = maxBoxWidth - (2 * kPadding + kSymbolWidth + kSymbolGap) * unit;
    for (LegendEntry &entry : entries) {
        // Texts that already fit are left unchanged. When maxBoxWidth is smaller than the fixed
        // parts, the negative room is passed as 0.
        if (metrics.horizontalAdvance(entry.text) > textWidth)
            entry.text = metrics.elidedText(entry.text, Qt::ElideRight, std::max(textWidth, 0.0));
    }
}

void DrawLegend(QPainter &painter, const std::vector<LegendEntry> &entries, const QPointF &topLeft,
                double unit)
{
    if (entries.empty())
        return;
    // The painter state is saved here and restored at the end, so the caller's pen, brush, font
    // and hints are unchanged afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = legendFont(unit);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(QPen(Qt::black, unit));
    painter.setBrush(Qt::white);
    // The outline is a black pen one unit wide over a white fill. The box is sized by
    // LegendBoxSize, so it matches the rows laid out below.
    painter.drawRect(QRectF(topLeft, LegendBoxSize(entries, unit)));

    const double height = rowHeight(metrics, unit);
    // top steps down the rows by rowHeight plus kRowGap, the same steps LegendBoxSize counts.
    double top = topLeft.y() + kPadding * unit;
    for (const LegendEntry &entry : entries) {
        const double middle = top + height / 2;
        const double symbolLeft = topLeft.x() + kPadding * unit;
        if (entry.isLine) {
            // FlatCap keeps the line exactly kSymbolWidth units long, with no caps reaching past
            // its ends.
            painter.setPen(QPen(entry.colour, kLineWidth * unit, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QPointF(symbolLeft, middle),
                             QPointF(symbolLeft + kSymbolWidth * unit, middle));
        } else {
            // A station point as the map draws it: filled, outlined in black.
            painter.setPen(QPen(Qt::black, unit));
            painter.setBrush(entry.colour);
            painter.drawEllipse(QPointF(symbolLeft + kSymbolWidth * unit / 2, middle),
                                kPointRadius * unit, kPointRadius * unit);
        }
        // Text is drawn in black whatever the symbol's colour; the pen is reset here because the
        // symbol code changed it.
        painter.setPen(Qt::black);
        const double textLeft = symbolLeft + (kSymbolWidth + kSymbolGap) * unit;
        // The text rectangle is one unit wider than the text's advance and as tall as the row,
        // with the text centred vertically in it.
        painter.drawText(
            QRectF(textLeft, top, metrics.horizontalAdvance(entry.text) + unit, height),
            Qt::AlignLeft | Qt::AlignVCenter, entry.text);
        top += height + kRowGap * unit;
    }
    painter.restore();
}
