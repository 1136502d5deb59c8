#pragma once

#include <QWidget>

// A widget's logical DPI for the conversions between twips and pixels, 96 where the platform
// reports none, so that no size is ever divided by zero.
inline double LogicalDpiX(const QWidget &widget)
{
    return widget.logicalDpiX() > 0 ? widget.logicalDpiX() : 96.0;
}

inline double LogicalDpiY(const QWidget &widget)
{
    return widget.logicalDpiY() > 0 ? widget.logicalDpiY() : 96.0;
}
