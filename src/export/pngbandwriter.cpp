#include "pngbandwriter.h"

#include <QIODevice>
#include <QImage>

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace {
constexpr std::size_t kMessageSize = 256;
} // namespace

// libpng reports errors by a long jump back to the call that set it up; the functions that set
// one up below hold no object with a destructor across the calls that may jump.
struct PngBandWriter::Png
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngBandWriter *owner = nullptr;
    char message[kMessageSize] = {};
};

namespace {

void onError(png_structp png, png_const_charp message)
{
    // The error pointer is the writer's message buffer.
    std::snprintf(static_cast<char *>(png_get_error_ptr(png)), kMessageSize, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

} // namespace

PngBandWriter::PngBandWriter(QIODevice &device) : m_device(device) {}

PngBandWriter::~PngBandWriter()
{
    if (m_png)
        png_destroy_write_struct(&m_png->png, &m_png->info);
    delete m_png;
}

bool PngBandWriter::fail(const QString &reason)
{
    m_error = reason;
    m_failed = true;
    return false;
}

bool PngBandWriter::begin(int width, int height)
{
    if (m_png || width <= 0 || height <= 0) {
        return fail(QStringLiteral("bad picture size"));
    }
    m_width = width;
    m_height = height;
    m_png = new Png;
    m_png->owner = this;
    m_png->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, m_png->message, onError, onWarning);
    if (m_png->png)
        m_png->info = png_create_info_struct(m_png->png);
    if (!m_png->png || !m_png->info) {
        return fail(QStringLiteral("out of memory"));
    }
    png_structp png = m_png->png;
    png_infop info = m_png->info;
    if (setjmp(png_jmpbuf(png)))
        return fail(QString::fromLocal8Bit(m_png->message));
    png_set_write_fn(
        png, m_png,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto *state = static_cast<Png *>(png_get_io_ptr(p));
            QIODevice &device = state->owner->m_device;
            if (device.write(reinterpret_cast<const char *>(data), qint64(length)) !=
                qint64(length)) {
                {
                    const QByteArray reason = device.errorString().toLocal8Bit();
                    std::snprintf(state->message, sizeof state->message, "%s", reason.constData());
                }
                png_longjmp(p, 1);
            }
        },
        [](png_structp) {});
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A fast zlib level: the map's large even areas compress well at any level, and the whole
    // country at magnification 4 is 134 million pixels.
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    // QImage's 32-bit pixels are 0xffRRGGBB words: B, G, R, filler in memory on a
    // little-endian machine, filler, R, G, B on a big-endian one.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
#else
    png_set_filler(png, 0, PNG_FILLER_BEFORE);
#endif
    return true;
}

bool PngBandWriter::writeRows(const QImage &band)
{
    if (m_failed || !m_png)
        return false;
    if (band.width() != m_width || m_rowsWritten + band.height() > m_height ||
        (band.format() != QImage::Format_RGB32 && band.format() != QImage::Format_ARGB32)) {
        return fail(QStringLiteral("band does not fit the picture"));
    }
    png_structp png = m_png->png;
    const int rows = band.height();
    if (setjmp(png_jmpbuf(png)))
        return fail(QString::fromLocal8Bit(m_png->message));
    for (int y = 0; y < rows; ++y)
        png_write_row(png, band.constScanLine(y));
    m_rowsWritten += rows;
    return true;
}

bool PngBandWriter::finish()
{
    if (m_failed || !m_png)
        return false;
    if (m_rowsWritten != m_height) {
        return fail(QStringLiteral("picture not complete"));
    }
    png_structp png = m_png->png;
    png_infop info = m_png->info;
    if (setjmp(png_jmpbuf(png)))
        return fail(QString::fromLocal8Bit(m_png->message));
    png_write_end(png, info);
    return true;
}
