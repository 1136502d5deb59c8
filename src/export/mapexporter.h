#pragma once

#include "legend.h"
#include "mapscale.h"
#include "mapview.h"
#include "pictureextent.h"
#include "publicmodule.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

// What to draw: the extent, the magnification and the two additions.
struct PictureRequest
{
    PictureExtent extent = PictureExtent::View;
    int magnification = 1;
    bool legend = true;
    bool scaleBar = true;
};

// Makes a picture of the map as the map window draws it, of any size, in bands of rows so that
// memory stays bounded: a band is drawn by the map's own DrawMap on views that hold it with a
// station's reach around it, and handed on before the next one is drawn.
//
// The view at the window's magnification is the window's picture, pixel for pixel. Every other
// picture is the one the map would draw of the whole of Japan at that magnification, cut to the
// extent.
//
// The exporter works on its own copy of the state and the view, so it may run on another thread
// while the window goes on drawing.
class MapExporter
{
public:
    MapExporter(const PublicModule &state, const MapView &view, const PictureRequest &request);

    // Why the picture cannot be made (a sentence to show), or empty when it can.
    QString refusal() const { return m_refusal; }

    QSize size() const { return m_size; }
    // The map rectangle the picture shows, in map pixels.
    QRect mapRect() const { return m_mapRect; }
    int magnification() const { return m_magnification; }
    int bandCount() const;

    // Receives each band (a 32-bit RGB image as wide as the picture) and the picture row of its
    // top; returns false to stop.
    using BandSink = std::function<bool(const QImage &band, int top)>;

    // Draws the picture top to bottom into the sink, the legend and scale bar included unless
    // withOverlays is false (a vector output draws them itself with drawOverlays). False when the
    // sink stopped it or the picture cannot be made.
    bool render(const BandSink &sink, bool withOverlays = true);

    // The whole picture in one image, for pictures that fit in memory (the view, a page).
    QImage image(bool withOverlays = true);

    // Draws the legend and the scale bar at this many picture pixels a unit instead of the
    // picture's own (one unit a pixel, more for large pictures): a page sizes them for the
    // paper. Takes effect before the picture or its overlays are first drawn.
    void setOverlayUnit(double unit) { m_unitOverride = unit; }

    // Draws the legend and the scale bar that were asked for, in picture coordinates.
    void drawOverlays(QPainter &painter);

    // The legend's rows and the scale bar as they are drawn; empty when not asked for or when
    // nothing fits.
    const std::vector<LegendEntry> &legendEntries();
    std::optional<ScaleBar> scaleBar() const { return m_scaleBar; }
    // Where the two boxes lie in the picture; empty when not drawn.
    QRectF legendBox();
    QRectF scaleBarBox() const { return m_scaleBarBox; }

    // Bounds for the size of a band and a tile in map pixels, below the ones memory allows:
    // tests use them to cut a small picture into many bands.
    void setBandLimits(int rows, int columns);

    // The memory a band needs at most, in bytes: the map's drawing of it and the band itself.
    qint64 bandMemory() const;

private:
    // A part of a band and the view (map pixels) that draws it.
    struct Tile
    {
        QRect inner;
        QRect view;
    };
    struct Band
    {
        int top = 0; // map row
        int rows = 0;
        std::vector<Tile> tiles;
    };

    bool exactView() const;
    void plan();
    std::vector<Band> planBands(const QRect &rect, int scale) const;
    QRect viewFor(const QRect &inner) const;
    void prepareOverlays();
    bool renderBands(PublicModule &state, const QRect &rect, int scale,
                     const std::vector<Band> &bands, const BandSink &sink) const;
    void blitOverlays(QImage &band, int top) const;

    PublicModule m_state;
    MapView m_view;
    PictureRequest m_request;
    int m_magnification = 1;
    QRect m_mapRect;
    QSize m_size;
    std::vector<Band> m_bands;
    QString m_refusal;
    int m_testRows = 0, m_testColumns = 0;

    bool m_overlaysReady = false;
    double m_unit = 1;
    double m_unitOverride = 0;
    std::vector<LegendEntry> m_legend;
    QRectF m_legendBox;
    std::optional<ScaleBar> m_scaleBar;
    QRectF m_scaleBarBox;
    QImage m_legendImage;
    QImage m_scaleBarImage;
};
