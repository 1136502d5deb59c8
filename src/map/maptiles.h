#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <unordered_map>
#include <vector>

// What the map shows before any selection, at one magnification: the magnified picture, every
// route in black and every station point. The scene is one picture of all of Japan; a view is a
// window onto it, so it is kept as square tiles of magnified map pixels, composed the first time
// a view shows them and copied into every later view that does. A drag moves the previous
// picture within itself and copies from the tiles only what the move uncovers.
class MapTiles
{
public:
    static constexpr int kTileSide = 256; // a multiple of every magnification

    struct Segment
    {
        QPoint from, to; // map pixels
        bool doubleWidth = false;
    };
    struct Route
    {
        // The box of the segments' ends in map pixels; a route with no segment has none.
        int minX = 0, minY = 0, maxX = -1, maxY = -1;
        std::vector<Segment> segments;
    };
    struct Station
    {
        QPoint position; // map pixels
        int radius = 0;  // screen pixels at the scene's magnification
    };
    // Everything a tile is drawn from; routes and stations in drawing order.
    struct Scene
    {
        int scale = 1;
        QRgb routeColor = 0;
        QRgb stationColor = 0;
        QRgb outlineColor = 0;
        std::vector<Route> routes;
        std::vector<Station> stations;
    };

    // Drops every tile and draws later ones from the new scene.
    void reset(Scene scene);
    const Scene &scene() const { return m_scene; }

    // Fills image with the scene's pixels whose magnified coordinates start at origin, the
    // image's top-left corner. Tiles not held yet are composed; tiles no view has shown for a
    // while are dropped, so that a few frames' worth stays.
    void paint(QImage &image, QPoint origin);

    // The same for an image that already holds the scene at from: what both origins show is
    // moved within the image, and only what the move uncovers is copied from the tiles.
    void move(QImage &image, QPoint from, QPoint to);

    // Draws the scene's pixels of the rectangle of size `image` at origin into image, from
    // scratch: what a tile holds, for any rectangle.
    void compose(QImage &image, QPoint origin) const;

    std::size_t tileCount() const { return m_tiles.size(); }

private:
    struct Tile
    {
        QImage image;
        std::uint64_t lastUse = 0;
    };
    const QImage &tile(int column, int row);
    // Copies the areas of the image (origin at its top-left) from the tiles, and keeps the tiles
    // under the whole image.
    void paintAreas(QImage &image, QPoint origin, const std::vector<QRect> &areas);
    void copyArea(QImage &image, QPoint origin, const QRect &area);
    void trim(std::size_t keep);

    Scene m_scene;
    std::unordered_map<std::uint64_t, Tile> m_tiles;
    std::uint64_t m_frame = 0;
};
