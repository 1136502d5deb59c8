#pragma once

#include "listhighlight.h"

#include <QPoint>
#include <QString>

#include <optional>

struct PublicModule;

// What the program shows of one station, route or train wherever it names it: the map window's
// caption, the search results, the station dialog's lists. A station reads
// "name（reading／prefecture）", a route "name［section］", a train "kind name［section］" with the
// section its list window shows. Empty for an index outside its table.
QString EntryCaption(const PublicModule &state, ListWindow kind, qint16 n);

// The map point a pick of the entry is centred on: a station's own point, the first station of a
// route's or train's course. A station index outside the table gives map point (0, 0), which the
// centring holds to the map's corner; a route or train index outside its table gives none.
std::optional<QPoint> EntryMapPoint(const PublicModule &state, ListWindow kind, qint16 n);
