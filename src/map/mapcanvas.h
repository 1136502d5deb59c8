#pragma once

#include "listhighlight.h"
#include "maptiles.h"
#include "publicmodule.h"
#include "raster.h"

#include <QImage>
#include <QString>
#include <QStringView>

#include <array>
#include <vector>

struct MapView;

// The map as a retained picture of the drawing area: DrawMap composes it from scratch, the other
// routines draw over it in place (the list windows recolour their pick between two DrawMap
// runs). Needs no widget: the map window shows image(), the renderer saves it.
class MapCanvas
{
public:
    MapCanvas(PublicModule &state, MapView &view);

    const QImage &image() const { return m_image; }

    // Where DrawMap reports which list holds the selection on display; may be null.
    void setListHighlight(ListHighlight *lists) { m_lists = lists; }

    // Recomposes the whole picture: background, every route in view in black, every station in
    // view, then the selected route, train and station in their colours. The part before the
    // selection is the same picture of all of Japan for every view at one magnification; it is
    // kept as tiles and copied, and dropped when the tables, the colours, the size or the
    // magnification change. Drawings in between (the lists' picks) never show through.
    void DrawMap();

    // Draws station nPoint's circle in the fill colour, as far as it reaches into the picture;
    // nothing for row 0.
    void DrawMapPoint(qint16 nPoint, ColorValue lFillColor);

    // Draws a course as segments from station to station in lColor and sets the on-course flag of
    // every station of each pair to bOnTheCourse. Every segment is drawn as far as it crosses the
    // picture, whether its ends are in view or not. Lines of routes whose name ends in "新幹線"
    // are two pixels wide.
    void DrawMapCourse(QStringView strName, QStringView strcourse, ColorValue lColor,
                       bool bOnTheCourse);

    // Draws a train's running section: for each pair of consecutive stations, the stretch between
    // them of every route of the train's kind that holds both. Clears every on-course flag first
    // and marks the stations of each stretch.
    void DrawMapSelectTrain(QStringView strDrawTrainCourse, ColorValue lColor);

    // Colours each station named in a train's running section by its stop mark.
    void DrawCourseStations(QStringView strCourse);

    // How many tiles of the picture without selection are held (for tests of the cache).
    std::size_t baseTileCount() const { return m_tiles.tileCount(); }

private:
    // What the base picture (background, routes in black, station points) depends on besides
    // the station and route tables.
    struct BaseKey
    {
        qint16 scale = 0;
        int width = -1, height = -1;
        bool trainSelected = false; // routes' stop marks are dropped only with a train selected
        std::array<ColorValue, kColorSlotCount> colors{};
        bool operator==(const BaseKey &) const = default;
    };
    // The fields of a station or route row that the base is drawn from. Names and courses are
    // held, not copied, and compared by identity: a change to one detaches it.
    struct BaseStation
    {
        QString name;
        qint16 rank, x, y;
    };
    struct BaseRoute
    {
        QString name, course;
        qint16 minX, minY, maxX, maxY;
    };

    void setListMode(ListWindow list, HighlightMode mode);
    // Calls pair(p, q) for each pair of consecutive stations of a course, in order: the indices
    // of both names, 0 for a name that is no station.
    template <typename Pair>
    void walkCourse(const StationNameIndex &stations, QStringView strcourse, Pair pair) const;
    // DrawMapCourse with the station index taken once by the caller.
    void drawCourse(const StationNameIndex &stations, QStringView strName, QStringView strcourse,
                    ColorValue lColor, bool bOnTheCourse);
    // A segment between two map points, as far as it crosses the picture.
    void drawSegment(QPoint from, QPoint to, QRgb color, bool doubleWidth);
    // Calls stretchOf(route, stretch) for each stretch of a route that the selected train's
    // running section uses, in drawing order.
    template <typename Stretch>
    void walkTrainStretches(QStringView strDrawTrainCourse, Stretch stretchOf) const;
    // DrawMapSelectTrain of the selected train in DrawMap, from the pairs looked up once.
    void drawSelectedTrain(ColorValue lColor);
    bool baseDescribes(const BaseKey &key) const;
    void rebuildBase(const BaseKey &key);

    PublicModule &m_state;
    MapView &m_view;
    QImage m_image;
    ListHighlight *m_lists = nullptr;

    // The picture without selection, as tiles, and what it was made from. Composing it draws
    // every route segment in view, many times the cost of copying a frame on a full network.
    MapTiles m_tiles;
    bool m_baseValid = false;
    BaseKey m_baseKey;
    std::vector<BaseStation> m_baseStations;
    std::vector<BaseRoute> m_baseRoutes;
    // For each route row, the stations whose on-course flag drawing it in black clears.
    std::vector<std::vector<qint16>> m_routeStations;
    // Whether the picture holds the base at m_baseOrigin (magnified pixels) under what
    // m_overlay recorded: everything drawn over it since, the lists' drawings included.
    bool m_holdsBase = false;
    QPoint m_baseOrigin;
    raster::PixelLog m_overlay;

    // The station pairs of the selected train's stretches, valid while the tables, the train's
    // row and its course and kind stay the same.
    struct TrainPath
    {
        struct Pair
        {
            qint16 p = 0, q = 0;
            bool doubleWidth = false;
        };
        bool valid = false;
        qint16 train = 0;
        QString course, kind;
        std::vector<Pair> pairs;
    };
    TrainPath m_trainPath;
};

// A colour of the data store (0x00BBGGRR) as a pixel value.
QRgb PixelColor(ColorValue color);

// The largest drawing area the map draws, each way; a bigger one is a broken window size, not a
// screen, and is drawn cut to this.
inline constexpr int kMaxDrawingSide = 16384;

// The size of the picture DrawMap composes for a view's drawing area.
QSize CanvasSize(const MapView &view);
