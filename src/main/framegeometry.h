#pragma once

#include <QList>
#include <QRect>

// Where the frame may open. Pure functions of rectangles, so that they are tested without a
// screen.

// The frame's placement to return to from the maximised state on a first run: three quarters of
// the available area in each direction, centred in it.
QRect DefaultNormalGeometry(const QRect &available);

// The frame's outer rectangle held where the user can reach it: inside the available area of the
// screen that shows most of it, title bar included, and no larger than that area. `areas` are
// the available areas of the attached screens, the first the primary one. A rectangle on no
// screen at all (one that is no longer attached) goes to the primary screen; an empty list
// changes nothing.
QRect KeepReachable(const QRect &outer, const QList<QRect> &areas);

// Whether a window's outer rectangle covers the available area of its screen, less the few
// pixels a window manager may keep for itself at the edges: such a window counts as maximised.
bool FillsArea(const QRect &outer, const QRect &available);
