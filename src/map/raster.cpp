#include "raster.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace raster {

namespace {

// Walks the minor coordinate of a line along its major axis: at major coordinate t the nearest
// integer to the true line, halves rounded up, i.e. floor((2 (t - a0) d1 + d0) / (2 d0)) + a1 for
// the line from (a0, a1) to (a0 + d0, a1 + d1), d0 > 0, |d1| <= d0. Kept as quotient and
// remainder so each step costs an addition instead of a division.
class MinorAxisWalk
{
public:
    MinorAxisWalk(std::int64_t a0, std::int64_t a1, std::int64_t d0, std::int64_t d1,
                  std::int64_t start)
        : m_denominator(2 * d0), m_step(2 * d1), m_base(a1)
    {
        const std::int64_t numerator = 2 * (start - a0) * d1 + d0;
        m_quotient = numerator / m_denominator;
        m_remainder = numerator % m_denominator;
        if (m_remainder < 0) {
            m_remainder += m_denominator;
            --m_quotient;
        }
    }
    std::int64_t value() const { return m_base + m_quotient; }
    void advance()
    {
        // |step| <= denominator, so one correction at most.
        m_remainder += m_step;
        if (m_remainder >= m_denominator) {
            m_remainder -= m_denominator;
            ++m_quotient;
        } else if (m_remainder < 0) {
            m_remainder += m_denominator;
            --m_quotient;
        }
    }

private:
    std::int64_t m_denominator;
    std::int64_t m_step;
    std::int64_t m_base;
    std::int64_t m_quotient = 0;
    std::int64_t m_remainder = 0;
};

// What a circle stamp holds at each pixel of its (2r+1) x (2r+1) square.
enum Cell : std::uint8_t { Outside, Fill, Outline };

// A stretch of equal cells, dx from..to inclusive, within one row of a stamp.
struct CellRun
{
    int from = 0;
    int to = 0;
    Cell cell = Outside;
};

struct CircleStamp
{
    int radius = 0;
    std::vector<Cell> cells;
    // Row dy + radius: the runs of cells other than Outside, left to right, so that drawing fills
    // spans instead of asking every pixel.
    std::vector<std::vector<CellRun>> rows;
};

CircleStamp makeStamp(int radius)
{
    CircleStamp stamp;
    stamp.radius = radius;
    const int size = 2 * radius + 1;
    auto inside = [radius](int dx, int dy) {
        // Pixel centre within radius + 0.5: dx² + dy² < r² + r + 1/4, in integers.
        return dx * dx + dy * dy <= radius * radius + radius;
    };
    stamp.cells.assign(std::size_t(size) * size, Outside);
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (!inside(dx, dy))
                continue;
            const bool edge = !inside(dx - 1, dy) || !inside(dx + 1, dy) || !inside(dx, dy - 1) ||
                              !inside(dx, dy + 1);
            stamp.cells[(dy + radius) * size + (dx + radius)] = edge ? Outline : Fill;
        }
    }
    stamp.rows.resize(std::size_t(size));
    for (int dy = -radius; dy <= radius; ++dy) {
        std::vector<CellRun> &runs = stamp.rows[std::size_t(dy + radius)];
        for (int dx = -radius; dx <= radius; ++dx) {
            const Cell cell = stamp.cells[(dy + radius) * size + (dx + radius)];
            if (cell == Outside)
                continue;
            if (!runs.empty() && runs.back().cell == cell && runs.back().to == dx - 1)
                runs.back().to = dx;
            else
                runs.push_back({dx, dx, cell});
        }
    }
    return stamp;
}

// Stamps for every radius a station can have; larger ones are made when asked for.
const CircleStamp &stampFor(int radius)
{
    static const std::array<CircleStamp, 32> stamps = [] {
        std::array<CircleStamp, 32> all;
        for (int r = 0; r < int(all.size()); ++r)
            all[r] = makeStamp(r);
        return all;
    }();
    if (radius < int(stamps.size()))
        return stamps[radius];
    thread_local CircleStamp large;
    if (large.radius != radius || large.cells.empty())
        large = makeStamp(radius);
    return large;
}

} // namespace

void PixelLog::start(std::size_t limit)
{
    m_entries.clear();
    m_limit = limit;
    m_overflowed = false;
}

bool PixelLog::undo(QImage &image)
{
    const bool complete = !m_overflowed;
    if (complete && !m_entries.empty()) {
        auto *const pixels = reinterpret_cast<QRgb *>(image.bits());
        for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry)
            pixels[entry->index] = entry->old;
    }
    start(0);
    return complete;
}

void drawLine(QImage &image, QPoint a, QPoint b, QRgb color, PixelLog *log)
{
    const int width = image.width();
    const int height = image.height();
    if (width == 0 || height == 0)
        return;
    // Row addresses straight from the buffer: scanLine() would check for sharing at every pixel.
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    auto plot = [&](std::int64_t x, std::int64_t y) {
        if (x < 0 || x >= width || y < 0 || y >= height)
            return;
        QRgb &pixel = reinterpret_cast<QRgb *>(bits + y * stride)[x];
        if (log)
            log->record(std::uint32_t(y * (stride / 4) + x), pixel);
        pixel = color;
    };
    const std::int64_t dx = std::int64_t(b.x()) - a.x();
    const std::int64_t dy = std::int64_t(b.y()) - a.y();
    if (dx == 0 && dy == 0) {
        plot(a.x(), a.y());
        return;
    }
    if (std::llabs(dx) >= std::llabs(dy)) {
        if (dx < 0)
            std::swap(a, b);
        const std::int64_t from = std::max<std::int64_t>(a.x(), 0);
        const std::int64_t to = std::min<std::int64_t>(b.x(), width - 1);
        MinorAxisWalk y(a.x(), a.y(), b.x() - a.x(), b.y() - a.y(), from);
        for (std::int64_t x = from; x <= to; ++x, y.advance())
            plot(x, y.value());
    } else {
        if (dy < 0)
            std::swap(a, b);
        const std::int64_t from = std::max<std::int64_t>(a.y(), 0);
        const std::int64_t to = std::min<std::int64_t>(b.y(), height - 1);
        MinorAxisWalk x(a.y(), a.x(), b.y() - a.y(), b.x() - a.x(), from);
        for (std::int64_t y = from; y <= to; ++y, x.advance())
            plot(x.value(), y);
    }
}

void drawCourseLine(QImage &image, QPoint a, QPoint b, QRgb color, bool doubleWidth, PixelLog *log)
{
    const int extra = doubleWidth ? 1 : 0;
    if (std::max(a.x(), b.x()) + extra < 0 || std::min(a.x(), b.x()) >= image.width() ||
        std::max(a.y(), b.y()) + extra < 0 || std::min(a.y(), b.y()) >= image.height())
        return;
    drawLine(image, a, b, color, log);
    if (doubleWidth) {
        for (const QPoint shift : {QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
            drawLine(image, a + shift, b + shift, color, log);
    }
}

void drawCircle(QImage &image, QPoint centre, int radius, QRgb fillColor, QRgb outlineColor,
                PixelLog *log)
{
    if (radius < 0)
        return;
    const CircleStamp &stamp = stampFor(radius);
    const int top = std::max(centre.y() - radius, 0);
    const int bottom = std::min(centre.y() + radius, image.height() - 1);
    const int left = std::max(centre.x() - radius, 0);
    const int right = std::min(centre.x() + radius, image.width() - 1);
    if (top > bottom || left > right)
        return;
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = top; y <= bottom; ++y) {
        auto *line = reinterpret_cast<QRgb *>(bits + y * stride);
        for (const CellRun &run : stamp.rows[std::size_t(y - centre.y() + radius)]) {
            const int from = std::max(centre.x() + run.from, left);
            const int to = std::min(centre.x() + run.to, right);
            if (from > to)
                continue;
            if (log) {
                const auto index = std::uint32_t(y * (stride / 4));
                for (int x = from; x <= to; ++x)
                    log->record(index + std::uint32_t(x), line[x]);
            }
            std::fill(line + from, line + to + 1, run.cell == Fill ? fillColor : outlineColor);
        }
    }
}

} // namespace raster
