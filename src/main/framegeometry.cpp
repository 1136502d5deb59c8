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
    // The screen that holds the middle of the title bar, else the primary one.
    const QPoint titleMiddle(outer.x() + outer.width() / 2, outer.y());
    QRect area = areas.first();
    for (const QRect &candidate : areas) {
        if (candidate.contains(titleMiddle)) {
            area = candidate;
            break;
        }
    }
    const int width = std::clamp(outer.width(), 1, std::max(area.width(), 1));
    const int height = std::clamp(outer.height(), 1, std::max(area.height(), 1));
    const int x = std::clamp(outer.x(), area.left(), area.left() + area.width() - width);
    const int y = std::clamp(outer.y(), area.top(), area.top() + area.height() - height);
    return {x, y, width, height};
}
