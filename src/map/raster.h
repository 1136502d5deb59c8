#pragma once

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <vector>

// The primitives the map is drawn with, written straight into a 32-bit image. They are exact and
// independent of drawing direction, so a picture can be checked pixel by pixel; given a log,
// they record every pixel they set in it.
namespace raster {

// The pixels that drawings overwrote, each with the value it had, so that the picture before
// them can be had back without composing it again. Beyond a bound it stops recording: drawings
// that cover much of the picture are cheaper to compose again than to take back.
class PixelLog
{
public:
    // Forgets what was recorded and records up to limit pixel writes from now on.
    void start(std::size_t limit);
    void record(std::uint32_t index, QRgb old)
    {
        if (m_entries.size() < m_limit)
            m_entries.push_back({index, old});
        else
            m_overflowed = true;
    }
    // Writes every recorded pixel's old value back into image, newest first, and returns true;
    // false, touching nothing, when more was drawn than the log could hold. Either way the log
    // then records nothing until it is started again.
    bool undo(QImage &image);

private:
    struct Entry
    {
        std::uint32_t index; // y * (bytes per line / 4) + x
        QRgb old;
    };
    std::vector<Entry> m_entries;
    std::size_t m_limit = 0;
    bool m_overflowed = false;
};

// A one-pixel line from a to b, both ends included. For each step along the longer axis the
// pixel nearest the true line is set (halves go towards larger coordinates). Endpoints may lie
// far outside the image; only the part inside is visited.
void drawLine(QImage &image, QPoint a, QPoint b, QRgb color, PixelLog *log = nullptr);

// A line of the map's courses: one pixel wide, or two, where every pixel is repeated to its
// right, below and diagonally (a Shinkansen). A line that misses the image is not walked at all.
void drawCourseLine(QImage &image, QPoint a, QPoint b, QRgb color, bool doubleWidth,
                    PixelLog *log = nullptr);

// A filled circle of the given radius around centre: every pixel whose centre lies within
// radius + 0.5 of it. The pixels of that disc next to a pixel outside it (left, right, above or
// below) form the one-pixel outline, drawn in outlineColor; the rest is filled with fillColor.
void drawCircle(QImage &image, QPoint centre, int radius, QRgb fillColor, QRgb outlineColor,
                PixelLog *log = nullptr);

} // namespace raster
