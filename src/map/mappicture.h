#pragma once

#include <QImage>

// The map picture of Japan (what the picture clip picClipMap holds), 2800 x 3000 pixels with a
// 256-colour palette, compiled into the program. It never changes while the program runs, so it is
// expanded once to 32-bit pixels and shared: the drawing then copies rows instead of looking every
// pixel up in the palette.
class MapPicture
{
public:
    static const MapPicture &instance();

    const QImage &indexed() const { return m_indexed; }
    const QImage &expanded() const { return m_expanded; }
    int width() const { return m_expanded.width(); }
    int height() const { return m_expanded.height(); }

    // The sea's main colour, also shown where the drawing area reaches past the picture.
    static constexpr QRgb kSeaColor = 0xFF663333;

private:
    MapPicture();

    QImage m_indexed;
    QImage m_expanded;
};
