#include "maptiles.h"

#include "mappicture.h"
#include "raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Division rounding towards minus infinity: magnified coordinates left of or above the map are
// negative, and their tile and map pixel are the ones below them.
int floorDiv(int value, int divisor)
{
    const int quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// Moves the picture's pixels so that (x, y) takes what (x + shift) held, for every pixel whose
// source lies in the picture; the others keep what they had. |shift| is less than the size.
void shiftPixels(QImage &image, QPoint shift)
{
    const int columns = image.width() - std::abs(shift.x());
    const int toX = std::max(0, -shift.x());
    const int fromX = std::max(0, shift.x());
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    auto moveRow = [&](int y) {
        std::memmove(reinterpret_cast<QRgb *>(bits + y * stride) + toX,
                     reinterpret_cast<const QRgb *>(bits + (y + shift.y()) * stride) + fromX,
                     sizeof(QRgb) * std::size_t(columns));
    };
    // Each row is read before it is written over: downwards when rows come from below.
    const int height = image.height();
    if (shift.y() >= 0) {
        for (int y = 0; y + shift.y() < height; ++y)
            moveRow(y);
    } else {
        for (int y = height - 1; y + shift.y() >= 0; --y)
            moveRow(y);
    }
}

std::uint64_t tileKey(int column, int row)
{
    return (std::uint64_t(std::uint32_t(column)) << 32) | std::uint32_t(row);
}

} // namespace

void MapTiles::reset(Scene scene)
{
    m_scene = std::move(scene);
    if (m_scene.scale < 1)
        m_scene.scale = 1;
    m_tiles.clear();
}

void MapTiles::compose(QImage &image, QPoint origin) const
{
    const int width = image.width();
    const int height = image.height();
    if (width <= 0 || height <= 0)
        return;
    const int s = m_scene.scale;
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();

    // The picture magnified: map pixel (x, y) covers magnified pixels x s .. x s + s - 1; beyond
    // the picture lies sea.
    const QImage &picture = MapPicture::instance().expanded();
    const int pictureWidth = picture.width();
    const int pictureHeight = picture.height();
    int previousMapY = 0;
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(bits + y * stride);
        const int mapY = floorDiv(origin.y() + y, s);
        if (y > 0 && mapY == previousMapY) {
            std::memcpy(line, bits + (y - 1) * stride, sizeof(QRgb) * std::size_t(width));
            continue;
        }
        previousMapY = mapY;
        if (mapY < 0 || mapY >= pictureHeight) {
            std::fill(line, line + width, MapPicture::kSeaColor);
            continue;
        }
        const auto *source = reinterpret_cast<const QRgb *>(picture.constScanLine(mapY));
        int mapX = floorDiv(origin.x(), s);
        if (s == 1 && mapX >= 0 && mapX + width <= pictureWidth) {
            std::memcpy(line, source + mapX, sizeof(QRgb) * std::size_t(width));
            continue;
        }
        int x = 0;
        int run = (mapX + 1) * s - origin.x(); // the first map pixel may be cut by the edge
        while (x < width) {
            run = std::min(run, width - x);
            const QRgb pixel =
                (mapX >= 0 && mapX < pictureWidth) ? source[mapX] : MapPicture::kSeaColor;
            std::fill(line + x, line + x + run, pixel);
            x += run;
            run = s;
            ++mapX;
        }
    }

    // Every route, then every station, in table order, as far as they reach into the rectangle.
    const int right = origin.x() + width - 1;
    const int bottom = origin.y() + height - 1;
    for (const Route &route : m_scene.routes) {
        if (route.maxX < route.minX || route.minX * s > right || route.maxX * s + 1 < origin.x() ||
            route.minY * s > bottom || route.maxY * s + 1 < origin.y())
            continue;
        for (const Segment &segment : route.segments) {
            raster::drawCourseLine(image, segment.from * s - origin, segment.to * s - origin,
                                   m_scene.routeColor, segment.doubleWidth);
        }
    }
    for (const Station &station : m_scene.stations) {
        const QPoint centre = station.position * s - origin;
        const int r = station.radius;
        if (centre.x() + r < 0 || centre.x() - r >= width || centre.y() + r < 0 ||
            centre.y() - r >= height)
            continue;
        raster::drawCircle(image, centre, r, m_scene.stationColor, m_scene.outlineColor);
    }
}

const QImage &MapTiles::tile(int column, int row)
{
    Tile &entry = m_tiles[tileKey(column, row)];
    if (entry.image.isNull()) {
        entry.image = QImage(kTileSide, kTileSide, QImage::Format_RGB32);
        compose(entry.image, QPoint(column * kTileSide, row * kTileSide));
    }
    entry.lastUse = m_frame;
    return entry.image;
}

void MapTiles::paint(QImage &image, QPoint origin)
{
    paintAreas(image, origin, {image.rect()});
}

void MapTiles::move(QImage &image, QPoint from, QPoint to)
{
    const int width = image.width();
    const int height = image.height();
    const QPoint shift = to - from;
    if (std::abs(shift.x()) >= width || std::abs(shift.y()) >= height) {
        paint(image, to);
        return;
    }
    shiftPixels(image, shift);
    // Pixel (x, y) now shows what (x + shift) showed; outside these bounds the move uncovered
    // new ground: whole rows above or below, and columns beside the rows kept.
    const int keptTop = std::max(0, -shift.y());
    const int keptBottom = std::min(height, height - shift.y());
    const int keptLeft = std::max(0, -shift.x());
    const int keptRight = std::min(width, width - shift.x());
    std::vector<QRect> uncovered;
    if (keptTop > 0)
        uncovered.emplace_back(0, 0, width, keptTop);
    if (keptBottom < height)
        uncovered.emplace_back(0, keptBottom, width, height - keptBottom);
    if (keptLeft > 0)
        uncovered.emplace_back(0, keptTop, keptLeft, keptBottom - keptTop);
    if (keptRight < width)
        uncovered.emplace_back(keptRight, keptTop, width - keptRight, keptBottom - keptTop);
    paintAreas(image, to, uncovered);
}

void MapTiles::paintAreas(QImage &image, QPoint origin, const std::vector<QRect> &areas)
{
    const int width = image.width();
    const int height = image.height();
    if (width <= 0 || height <= 0)
        return;
    ++m_frame;
    const int firstColumn = floorDiv(origin.x(), kTileSide);
    const int lastColumn = floorDiv(origin.x() + width - 1, kTileSide);
    const int firstRow = floorDiv(origin.y(), kTileSide);
    const int lastRow = floorDiv(origin.y() + height - 1, kTileSide);
    // Every tile under the picture is in use, copied now or not, so that trimming keeps it.
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            if (const auto held = m_tiles.find(tileKey(column, row)); held != m_tiles.end())
                held->second.lastUse = m_frame;
        }
    }
    for (const QRect &area : areas)
        copyArea(image, origin, area.intersected(image.rect()));
    // Twice a frame's tiles: a drag back and forth finds its tiles again.
    trim(std::size_t(2 * (lastColumn - firstColumn + 1) * (lastRow - firstRow + 1) + 16));
}

void MapTiles::copyArea(QImage &image, QPoint origin, const QRect &area)
{
    if (area.isEmpty())
        return;
    const int firstColumn = floorDiv(origin.x() + area.left(), kTileSide);
    const int lastColumn = floorDiv(origin.x() + area.right(), kTileSide);
    const int firstRow = floorDiv(origin.y() + area.top(), kTileSide);
    const int lastRow = floorDiv(origin.y() + area.bottom(), kTileSide);
    const int columns = lastColumn - firstColumn + 1;

    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    std::vector<const QImage *> rowTiles(std::size_t(columns), nullptr);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int c = 0; c < columns; ++c)
            rowTiles[std::size_t(c)] = &tile(firstColumn + c, row);
        // Row by row of the image, so that the copies write the frame in order.
        const int yFrom = std::max(row * kTileSide - origin.y(), area.top());
        const int yTo = std::min((row + 1) * kTileSide - origin.y(), area.bottom() + 1);
        for (int y = yFrom; y < yTo; ++y) {
            auto *line = reinterpret_cast<QRgb *>(bits + y * stride);
            const int tileY = origin.y() + y - row * kTileSide;
            for (int c = 0; c < columns; ++c) {
                const int column = firstColumn + c;
                const int xFrom = std::max(column * kTileSide - origin.x(), area.left());
                const int xTo = std::min((column + 1) * kTileSide - origin.x(), area.right() + 1);
                const auto *source =
                    reinterpret_cast<const QRgb *>(rowTiles[std::size_t(c)]->constScanLine(tileY));
                std::memcpy(line + xFrom, source + (origin.x() + xFrom - column * kTileSide),
                            sizeof(QRgb) * std::size_t(xTo - xFrom));
            }
        }
    }
}

void MapTiles::trim(std::size_t keep)
{
    if (m_tiles.size() <= keep)
        return;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> byAge; // last use, key
    byAge.reserve(m_tiles.size());
    for (const auto &[key, entry] : m_tiles)
        byAge.emplace_back(entry.lastUse, key);
    const std::size_t drop = m_tiles.size() - keep;
    std::nth_element(byAge.begin(), byAge.begin() + std::ptrdiff_t(drop), byAge.end());
    for (std::size_t i = 0; i < drop; ++i)
        m_tiles.erase(byAge[i].second);
}
