#pragma once

#include "publicmodule.h"

#include <QColor>
#include <QString>

#include <bitset>
#include <vector>

class QPainter;
class QPointF;
class QSizeF;

// What a picture of the map can show, in the legend's order.
enum class LegendItem {
    TrainSection,    // the selected train's running section
    TrainStopAll,    // its stops on all lines
    TrainStopSome,   // its stops on some lines
    TrainPasses,     // stations it passes and junctions
    Route,           // the selected route
    RouteStation,    // the stations of the selected route
    SelectedStation, // the selected station
    Station,         // any other station
    Line,            // any other line
    Count
};

using LegendItems = std::bitset<std::size_t(LegendItem::Count)>;

// One row of the legend: a line or a station point in a colour, and its text.
struct LegendEntry
{
    LegendItem item;
    bool isLine = false;
    QColor colour;
    QString text;
};

// The rows for the items shown on a picture, in the current colours, with the pick's name where
// it helps a reader of the picture alone.
std::vector<LegendEntry> LegendEntries(const PublicModule &state, const LegendItems &shown);

// The legend's white box when its drawing unit is `unit` pixels; empty for no entries.
QSizeF LegendBoxSize(const std::vector<LegendEntry> &entries, double unit);

// Shortens the texts that would make the box wider than maxBoxWidth, ending them in "…", so that a
// long name stays readable on a small picture instead of running off its edge.
void FitLegendEntries(std::vector<LegendEntry> &entries, double unit, double maxBoxWidth);

// Draws the box with its top-left corner at topLeft.
void DrawLegend(QPainter &painter, const std::vector<LegendEntry> &entries, const QPointF &topLeft,
                double unit);
