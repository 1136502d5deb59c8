#include "framegeometry.h"

#include <algorithm>

QRect DefaultNormalGeometry(const QRect &available)
{
    const int width = available.width() * 3 / 4;
    const int height = available.height() * 3 / 4;
    return {available.x() + (available.width() - width) / 2,
            available.y() + (available.height() - height) / 2, width, height};
}

QRect KeepReachable(const QRect &outer, const QList<QRect> &areas)
{
    if (areas.isEmpty())
        return outer;
    // The screen that shows most of the window, else the primary one.
    QRect area = areas.first();
    qint64 bestOverlap = 0;
    for (const QRect &candidate : areas) {
        const QRect overlap = candidate.intersected(outer);
        const qint64 size = qint64(overlap.width()) * overlap.height();
        if (!overlap.isEmpty() && size > bestOverlap) {
            bestOverlap = size;
            area = candidate;
        }
    }
    const int width = std::clamp(outer.width(), 1, std::max(area.width(), 1));
    const int height = std::clamp(outer.height(), 1, std::max(area.height(), 1));
    const int x = std::clamp(outer.x(), area.left(), area.left() + area.width() - width);
    const int y = std::clamp(outer.y(), area.top(), area.top() + area.height() - height);
    return {x, y, width, height};
}

bool FillsArea(const QRect &outer, const QRect &available)
{
    return outer.width() >= available.width() - 16 && outer.height() >= available.height() - 16;
}
