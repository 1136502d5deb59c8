#pragma once

#include <QRect>

#include <optional>

struct MapView;
struct PublicModule;

// What a picture of the map shows.
enum class PictureExtent {
    View,  // the map window's view as it is
    Japan, // the whole map picture
    Pick,  // the selected station, route or train with a margin around it
};

// The map rectangles (map pixels) of the three extents. Each lies within the map picture.

// The rectangle the view would draw now; nothing when the drawing area is empty. Like a drawing
// of the view, it stores the view's edges in state (nViewLeft and the others).
std::optional<QRect> ViewExtent(PublicModule &state, const MapView &view);

QRect JapanExtent(const MapView &view);

// The pick's bounding box (for a train, every station of its running section's stretches) with
// a margin of a tenth of its larger side plus 20 map pixels, at least 160 map pixels each way,
// moved into the map where it reaches past an edge. Nothing when nothing is selected or the pick
// lies wholly off the map.
std::optional<QRect> PickExtent(const PublicModule &state, const MapView &view);
