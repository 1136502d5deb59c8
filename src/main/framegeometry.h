#pragma once

#include <QList>
#include <QRect>

// Where the frame may open. Pure functions of rectangles, so that they are tested without a
// screen.

// The frame's placement to return to from the maximised state on a first run: three quarters of
// the available area in each direction, centred in it.
QRect DefaultNormalGeometry(const QRect &available);

// The frame's outer rectangle held where the user can reach it: no larger than the available
// area of the screen it ends on, with its top edge (the title bar) on that area. `areas` are the
// available areas of the attached screens, the first the primary one. A rectangle whose top
// edge lies on no screen goes to the primary screen; an empty list changes nothing.
QRect KeepReachable(const QRect &outer, const QList<QRect> &areas);
