/*
 * Turns a PictureRequest into a picture of the map drawn by MapCanvas, either whole or in
 * horizontal bands handed to a sink one at a time. The constructor resolves the extent to a
 * rectangle of map pixels and a picture size, or records a refusal. plan then keeps a single band
 * for the exact window view, or asks planBands to cut the rectangle into bands of tiles whose
 * views respect kMaxDrawingSide and the memory budgets. renderBands draws each tile's view on its
 * own canvas and copies the tile's inner part into the band. prepareOverlays runs once, on first
 * need: it finds the legend's rows with a sentinel-coloured drawing, places the legend and scale
 * bar, and pre-draws them as images that blitOverlays lays onto each band.
 */
#include "mapexporter.h"

#include "mapcanvas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A band's drawing and its base copy together stay within this many bytes, and the assembled
// band within the second bound: a few hundred megabytes in all, whatever the picture's size.
constexpr qint64 kCanvasBudget = 256ll << 20;
constexpr qint64 kBandBudget = 64ll << 20;
// The largest station circle reaches 6 map pixels from its centre (rank 1 at magnification 1),
// a Shinkansen line one screen pixel beyond its ends.
constexpr int kPointReach = 8;
// The overlays' size grows with the picture so that they stay readable when the whole picture
// is looked at; a view-sized picture draws them at one pixel a unit.
constexpr double kPixelsPerUnit = 1500;
// The distance of the legend and the scale bar from the picture's edges, in units.
constexpr double kOverlayMargin = 8;
constexpr int kBytesPerPixel = 4;

// Colours no map picture pixel has (its palette's levels are multiples of 51): the legend finds
// out what a picture shows by drawing it once at magnification 1 in these.
constexpr quint32 kSentinelRed = 1, kSentinelGreen = 2, kSentinelBlueBase = 10;

ColorValue sentinelColour(int slot)
{
    // The value holds blue in bits 16–23, green in bits 8–15 and red in bits 0–7. The scan later
    // matches red 1 and green 2 in a drawn pixel and reads the slot back as blue less 10, so slot
    // 3 is drawn with blue 13.
    return (quint32(kSentinelBlueBase + slot) << 16) | (kSentinelGreen << 8) | kSentinelRed;
}

// Makes a view's width and height even within the map, so that a view centred on its middle
// has its edges on whole map pixels.
QRect evenView(QRect view, const QRect &japan)
{
    // An odd width grows by one column on the right, or on the left when the view already reaches
    // Japan's right edge. For example, a view 15 wide at the right edge becomes 16 wide by moving
    // its left edge out by one.
    if (view.width() % 2 != 0) {
        if (view.right() < japan.right())
            view.setRight(view.right() + 1);
        else
            view.setLeft(view.left() - 1);
    }
    if (view.height() % 2 != 0) {
        if (view.bottom() < japan.bottom())
            view.setBottom(view.bottom() + 1);
        else
            view.setTop(view.top() - 1);
    }
    return view;
}

} // namespace

MapExporter::MapExporter(const PublicModule &state, const MapView &view,
                         const PictureRequest &request)
    : m_state(state), m_view(view), m_request(request)
{
    // A drag in progress is not part of the picture the window settles on.
    m_view.nDragOffsetX = 0;
    m_view.nDragOffsetY = 0;
    // Any factor other than 1, 2, 4 or 8 is refused before anything else is computed. A refused
    // exporter keeps an empty size and draws nothing.
    if (!IsMagnification(request.magnification)) {
        m_refusal = QStringLiteral("倍率は 1, 2, 4, 8 のいずれかです。");
        return;
    }
    m_magnification = request.magnification;
    std::optional<QRect> rect;
    switch (request.extent) {
    case PictureExtent::View:
        rect = ViewExtent(m_state, m_view);
        break;
    case PictureExtent::Japan:
        rect = JapanExtent(m_view);
        break;
    case PictureExtent::Pick:
        // The pick extent needs at least one selection; index 0 in all three means nothing is
        // picked.
        if (m_state.nSelectStation == 0 && m_state.nSelectRoute == 0 && m_state.nSelectTrain == 0) {
            m_refusal = QStringLiteral("駅、路線、列車のいずれも選択されていません。");
            return;
        }
        rect = PickExtent(m_state, m_view);
        break;
    }
    // A missing or empty rectangle is refused with the same message as an empty picture size.
    if (!rect || rect->isEmpty()) {
        m_refusal = QStringLiteral("地図の範囲に描くものがありません。");
        return;
    }
    m_mapRect = *rect;
    // Outside the exact view, each map pixel becomes magnification × magnification picture pixels:
    // 300 × 200 map pixels at 4 give a picture of 1200 × 800.
    if (exactView()) {
        m_state.nMapScale = qint16(m_magnification);
        m_size = CanvasSize(m_view);
    } else {
        m_size = m_mapRect.size() * m_magnification;
    }
    if (m_size.isEmpty()) {
        m_refusal = QStringLiteral("地図の範囲に描くものがありません。");
        return;
    }
    plan();
}

bool MapExporter::exactView() const
{
    // Only the view at the window's own magnification is drawn as the window draws it, in one
    // piece. A view at another magnification goes through the banded path, like the other extents.
    return m_request.extent == PictureExtent::View && m_magnification == m_state.nMapScale;
}

void MapExporter::plan()
{
    m_bands.clear();
    if (exactView()) {
        // The exact view is one band covering every row with no tiles; render draws it with a
        // single canvas and never reads the tiles.
        m_bands.push_back({0, m_size.height(), {}});
        return;
    }
    m_bands = planBands(m_mapRect, m_magnification);
    // An empty plan means not even one row or column fits the bounds, and it is turned into a
    // refusal that gives the picture's size.
    if (m_bands.empty())
        m_refusal =
            QStringLiteral("%1 × %2 ピクセルの画像は、帯に分けても一度に描く範囲がメモリの上限を"
                           "超えるため作れません。倍率を下げるか、範囲を狭めてください。")
                .arg(m_size.width())
                .arg(m_size.height());
}

std::vector<MapExporter::Band> MapExporter::planBands(const QRect &rect, int scale) const
{
    // Bands as tall as memory allows, cut into tiles as wide as one drawing may be. A line is
    // drawn across every view it crosses wherever its stations lie, so a tile's view needs to
    // be larger than the tile only by a station's reach.
    const int s = scale;
    // side is the largest tile width in map pixels that keeps a drawing within kMaxDrawingSide at
    // scale s, after adding kPointReach on both sides and 2 more pixels for evenView's extra
    // column or row.
    const int side = kMaxDrawingSide / s - 2 * kPointReach - 2;
    int columns = std::min(rect.width(), side);
    if (m_testColumns > 0)
        columns = std::min(columns, m_testColumns);
    const qint64 viewWidth = qint64(columns + 2 * kPointReach + 2) * s;
    // rows is first the band height whose two view-sized copies (4 bytes a pixel) fit
    // kCanvasBudget, less the reach above and below. For example, s = 1 and columns = 2000 give
    // viewWidth 2018, and 268435456 / 16144 = 16627, less 18, leaves 16609 rows. The next line
    // also caps it so the assembled band fits kBandBudget.
    qint64 rows = kCanvasBudget / (2 * kBytesPerPixel * viewWidth) / s - 2 * kPointReach - 2;
    rows = std::min<qint64>(rows, kBandBudget / (kBytesPerPixel * qint64(rect.width()) * s * s));
    // Neither dimension may exceed side, and rows may not exceed the rectangle's height.
    rows = std::min<qint64>({rows, side, rect.height()});
    if (m_testRows > 0)
        rows = std::min<qint64>(rows, m_testRows);
    std::vector<Band> bands;
    // A bound below one returns no bands, which plan turns into a refusal.
    if (rows < 1 || columns < 1)
        return bands;
    // Bands step down by rows and tiles step across by columns, and the last of each is cut to
    // what remains: 1000 rows in steps of 300 give bands of 300, 300, 300 and 100.
    for (int top = rect.top(); top <= rect.bottom(); top += int(rows)) {
        Band band{top, std::min(int(rows), rect.bottom() + 1 - top), {}};
        for (int left = rect.left(); left <= rect.right(); left += columns) {
            const QRect inner(left, top, std::min(columns, rect.right() + 1 - left), band.rows);
            band.tiles.push_back({inner, viewFor(inner)});
        }
        bands.push_back(std::move(band));
    }
    return bands;
}

QRect MapExporter::viewFor(const QRect &inner) const
{
    const QRect japan = JapanExtent(m_view);
    // The tile is grown by kPointReach on every side, clipped to Japan and then made even.
    const QRect reach = inner.adjusted(-kPointReach, -kPointReach, kPointReach, kPointReach);
    return evenView(reach.intersected(japan), japan);
}

void MapExporter::setBandLimits(int rows, int columns)
{
    m_testRows = rows;
    m_testColumns = columns;
    // The band plan is redone only for a banded picture that has a size, and only when there was
    // no refusal or the refusal came from an empty plan. Refusals about the magnification or the
    // extent stay.
    if (!m_size.isEmpty() && !exactView() && (m_refusal.isEmpty() || m_bands.empty())) {
        m_refusal.clear();
        plan();
    }
}

int MapExporter::bandCount() const
{
    // A refused exporter reports no bands, even if some were planned.
    return m_refusal.isEmpty() ? int(m_bands.size()) : 0;
}

qint64 MapExporter::bandMemory() const
{
    // The exact view counts three picture-sized 32-bit images.
    if (exactView())
        return 3 * kBytesPerPixel * qint64(m_size.width()) * m_size.height();
    const int s = m_magnification;
    qint64 most = 0;
    for (const Band &band : m_bands) {
        qint64 views = 0;
        for (const Tile &tile : band.tiles)
            views = std::max(views, qint64(tile.view.width()) * tile.view.height());
        // For each band, the count is the largest tile view taken twice at s × s pixels per map
        // pixel and 4 bytes each, plus the band's own pixels. The result is the largest of these
        // over all bands.
        most = std::max(most, 2 * views * s * s * kBytesPerPixel +
                                  qint64(m_size.width()) * band.rows * s * kBytesPerPixel);
    }
    return most;
}

bool MapExporter::renderBands(PublicModule &state, const QRect &rect, int scale,
                              const std::vector<Band> &bands, const BandSink &sink) const
{
    const int width = rect.width() * scale;
    for (const Band &plan : bands) {
        // A new band image is made for each planned band, so only one band's pixels are held here
        // at a time.
        QImage band(width, plan.rows * scale, QImage::Format_RGB32);
        for (const Tile &tile : plan.tiles) {
            // Each tile gets a fresh view with the map's size, a drawing size of its view × scale,
            // and its centre in the view's middle.
            MapView view;
            view.nMapSizeX = m_view.nMapSizeX;
            view.nMapSizeY = m_view.nMapSizeY;
            view.setDrawingSize(tile.view.width() * scale, tile.view.height() * scale);
            view.nViewCenterX = qint16(tile.view.left() + tile.view.width() / 2);
            view.nViewCenterY = qint16(tile.view.top() + tile.view.height() / 2);
            state.nMapScale = qint16(scale);
            // A canvas for each tile: whatever the map keeps between drawings stays the size of
            // one view.
            MapCanvas canvas(state, view);
            canvas.DrawMap();
            const QImage &drawn = canvas.image();
            // fromX and fromY are where the tile's inner part starts in the drawn view, and toX is
            // where it starts in the band. For example, view left 92, inner left 100 and rect left
            // 0 at scale 2 give fromX 16 and toX 200.
            const int fromX = (tile.inner.left() - tile.view.left()) * scale;
            const int fromY = (tile.inner.top() - tile.view.top()) * scale;
            const int toX = (tile.inner.left() - rect.left()) * scale;
            const std::size_t bytes = std::size_t(tile.inner.width()) * scale * sizeof(QRgb);
            // Each line copies the tile's inner width of 32-bit pixels, for the band's full
            // height, since every tile spans all of the band's rows.
            for (int y = 0; y < plan.rows * scale; ++y) {
                std::memcpy(reinterpret_cast<QRgb *>(band.scanLine(y)) + toX,
                            reinterpret_cast<const QRgb *>(drawn.constScanLine(fromY + y)) + fromX,
                            bytes);
            }
        }
        // The sink gets the band with its picture row, the map-row offset × scale. A false return
        // stops the loop before the next band is drawn.
        if (!sink(band, (plan.top - rect.top()) * scale))
            return false;
    }
    return true;
}

void MapExporter::prepareOverlays()
{
    // The flag is set before the work, so later calls keep what this first pass produced, and an
    // overlay unit set afterwards has no effect.
    if (m_overlaysReady)
        return;
    m_overlaysReady = true;
    const int width = m_size.width();
    const int height = m_size.height();
    // The unit is the picture's shorter side divided by kPixelsPerUnit, and never below 1: a 6000
    // × 3000 picture draws its overlays at 2 pixels a unit.
    m_unit = m_unitOverride > 0 ? m_unitOverride
                                : std::max(1.0, std::min(width, height) / kPixelsPerUnit);
    // The margin is rounded to whole pixels, so the boxes start on pixel boundaries.
    const double margin = std::round(kOverlayMargin * m_unit);

    if (m_request.legend) {
        // Draw the picture once at magnification 1 with every highlight colour replaced by a
        // colour of its own, and list what shows.
        PublicModule marked = m_state;
        // Every colour slot is replaced in a copy of the state, so the state used for the real
        // picture keeps its colours.
        for (int slot = 0; slot < kColorSlotCount; ++slot)
            marked.lColor[std::size_t(slot)] = sentinelColour(slot);
        std::array<bool, kColorSlotCount> seen{};
        auto scan = [&seen](const QImage &band, int) {
            for (int y = 0; y < band.height(); ++y) {
                const auto *line = reinterpret_cast<const QRgb *>(band.constScanLine(y));
                for (int x = 0; x < band.width(); ++x) {
                    const QRgb pixel = line[x];
                    // A pixel counts only when its red is 1 and its green is 2. Its blue less
                    // kSentinelBlueBase names the slot, and values outside the slot range are
                    // ignored.
                    if (((pixel >> 8) & 0xFFFF) == ((kSentinelRed << 8) | kSentinelGreen)) {
                        const int slot = int(pixel & 0xFF) - int(kSentinelBlueBase);
                        if (slot >= 0 && slot < kColorSlotCount)
                            seen[std::size_t(slot)] = true;
                    }
                }
            }
            return true;
        };
        if (exactView()) {
            MapView view = m_view;
            MapCanvas canvas(marked, view);
            canvas.DrawMap();
            scan(canvas.image(), 0);
        } else {
            // The sentinel pass uses a band plan of its own for scale 1, whatever the requested
            // magnification. scan always returns true, so every band is drawn.
            renderBands(marked, m_mapRect, 1, planBands(m_mapRect, 1), scan);
        }
        LegendItems shown;
        auto show = [&shown](LegendItem item, bool on) {
            if (on)
                shown.set(std::size_t(item));
        };
        show(LegendItem::TrainSection, seen[lColorSelectTrain]);
        show(LegendItem::TrainStopAll, seen[lColorSelectTrainStationAll]);
        show(LegendItem::TrainStopSome, seen[lColorSelectTrainStationPart]);
        show(LegendItem::TrainPasses, seen[lColorSelectTrainStationNone]);
        show(LegendItem::Route, seen[lColorSelectRoute]);
        show(LegendItem::RouteStation, seen[lColorSelectRouteStation]);
        show(LegendItem::SelectedStation, seen[lColorSelectStation]);
        show(LegendItem::Station, seen[lColorNoSelectStation]);
        // The plain line row is shown when a route other than the selected one has a bounding box
        // that meets the picture's rectangle, grown by one pixel to the right and below. The loop
        // starts at index 1 and stops at the first such route.
        bool otherLine = false;
        for (qint16 j = 1; j <= m_state.nRouteCount && !otherLine; ++j) {
            const RouteRecord &route = m_state.RouteTable[std::size_t(j)];
            otherLine =
                j != m_state.nSelectRoute && QRect(QPoint(route.nRouteMinX, route.nRouteMinY),
                                                   QPoint(route.nRouteMaxX, route.nRouteMaxY))
                                                 .intersects(m_mapRect.adjusted(0, 0, 1, 1));
        }
        show(LegendItem::Line, otherLine);
        m_legend = LegendEntries(m_state, shown);
        // Texts are shortened to the picture's width less both margins. A box is placed at the
        // top-left margin only when some row remains.
        FitLegendEntries(m_legend, m_unit, width - 2 * margin);
        const QSizeF size = LegendBoxSize(m_legend, m_unit);
        if (!m_legend.empty())
            m_legendBox = QRectF(QPointF(margin, margin), size);
    }

    if (m_request.scaleBar) {
        const double centreY = m_mapRect.top() + m_mapRect.height() / 2.0;
        // The scale bar is chosen for the kilometres per picture pixel along the map rectangle's
        // middle row, and may take up to a quarter of the picture's width. When ChooseScaleBar
        // gives none, no box is placed.
        m_scaleBar = ChooseScaleBar(KilometresPerPixelX(centreY, m_magnification), width / 4);
        if (m_scaleBar) {
            const QSizeF size = ScaleBarBoxSize(*m_scaleBar, m_unit);
            // The box goes in the bottom-right corner, a margin from both edges, rounded to whole
            // pixels.
            m_scaleBarBox = QRectF(QPointF(std::round(width - margin - size.width()),
                                           std::round(height - margin - size.height())),
                                   size);
        }
    }

    // Each box drawn once into an image of its own, laid onto the bands it crosses.
    auto boxImage = [this](const QRectF &box, const std::function<void(QPainter &)> &draw) {
        // The image covers the box's aligned rectangle plus one pixel on each side, so a pen
        // straddling the box's edge stays inside. The painter is shifted so the box is drawn at
        // its picture coordinates.
        const QRect cover = box.toAlignedRect().adjusted(-1, -1, 1, 1);
        QImage image(cover.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(-cover.topLeft());
        draw(painter);
        return image;
    };
    if (!m_legendBox.isEmpty())
        m_legendImage = boxImage(m_legendBox, [this](QPainter &painter) {
            DrawLegend(painter, m_legend, m_legendBox.topLeft(), m_unit);
        });
    if (!m_scaleBarBox.isEmpty())
        m_scaleBarImage = boxImage(m_scaleBarBox, [this](QPainter &painter) {
            DrawScaleBar(painter, *m_scaleBar, m_scaleBarBox.topLeft(), m_unit);
        });
}

const std::vector<LegendEntry> &MapExporter::legendEntries()
{
    // Both of these accessors run prepareOverlays first, so the legend is worked out on demand,
    // even before any rendering.
    prepareOverlays();
    return m_legend;
}

QRectF MapExporter::legendBox()
{
    prepareOverlays();
    return m_legendBox;
}

void MapExporter::blitOverlays(QImage &band, int top) const
{
    // Each box is paired with its pre-drawn image. An empty box, whether not asked for or not
    // placed, is skipped.
    const std::pair<const QRectF *, const QImage *> boxes[] = {{&m_legendBox, &m_legendImage},
                                                               {&m_scaleBarBox, &m_scaleBarImage}};
    for (const auto &[box, image] : boxes) {
        if (box->isEmpty())
            continue;
        const QRect cover = box->toAlignedRect().adjusted(-1, -1, 1, 1);
        // Only a box whose covered rows meet the band's rows is painted, shifted up by the band's
        // top. A box that crosses two bands is drawn partly into each, with the painter clipping
        // the rest.
        if (cover.bottom() < top || cover.top() >= top + band.height())
            continue;
        QPainter painter(&band);
        painter.drawImage(cover.topLeft() - QPoint(0, top), *image);
    }
}

void MapExporter::drawOverlays(QPainter &painter)
{
    prepareOverlays();
    // Draws straight onto the caller's painter instead of using the pre-drawn images.
    if (!m_legendBox.isEmpty())
        DrawLegend(painter, m_legend, m_legendBox.topLeft(), m_unit);
    if (m_scaleBar && !m_scaleBarBox.isEmpty())
        DrawScaleBar(painter, *m_scaleBar, m_scaleBarBox.topLeft(), m_unit);
}

bool MapExporter::render(const BandSink &sink, bool withOverlays)
{
    if (!m_refusal.isEmpty())
        return false;
    prepareOverlays();
    // deliver copies the band only when overlays are added, so the drawn band itself is left
    // unchanged.
    auto deliver = [&](const QImage &drawn, int top) {
        if (!withOverlays)
            return sink(drawn, top);
        QImage band = drawn;
        blitOverlays(band, top);
        return sink(band, top);
    };
    // The exact view is a single canvas drawing of the window's view, delivered as one band at row
    // 0.
    if (exactView()) {
        MapView view = m_view;
        MapCanvas canvas(m_state, view);
        canvas.DrawMap();
        return deliver(canvas.image(), 0);
    }
    return renderBands(m_state, m_mapRect, m_magnification, m_bands, deliver);
}

QImage MapExporter::image(bool withOverlays)
{
    if (!m_refusal.isEmpty())
        return {};
    // The whole picture is allocated at once. If the allocation fails, the image is null and an
    // empty image is returned without rendering.
    QImage picture(m_size, QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    // render's result is not needed here: this sink never stops, and the refusal was checked
    // above.
    render(
        [&picture](const QImage &band, int top) {
            // Each band row is copied whole into picture row top + y. Bands are as wide as the
            // picture and use the same 32-bit format, so bytesPerLine matches.
            for (int y = 0; y < band.height(); ++y)
                std::memcpy(picture.scanLine(top + y), band.constScanLine(y),
                            std::size_t(band.bytesPerLine()));
            return true;
        },
        withOverlays);
    return picture;
}
