#pragma once

#include "listhighlight.h"
#include "publicmodule.h"

#include <QImage>
#include <QString>
#include <QStringView>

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
    // selection is kept and reused while the view, the tables and the station colour stay the
    // same, so drawings in between (the lists' picks) never show through.
    void DrawMap();

    // Draws station nPoint's circle in the fill colour when it is in view; nothing for row 0.
    void DrawMapPoint(qint16 nPoint, ColorValue lFillColor);

    // Draws a course as segments from station to station in lColor and sets the on-course flag of
    // every station of each pair to bOnTheCourse. A segment is drawn only when one of its ends is
    // in view. Lines of routes whose name ends in "新幹線" are two pixels wide.
    void DrawMapCourse(QStringView strName, QStringView strcourse, ColorValue lColor,
                       bool bOnTheCourse);

    // Draws a train's running section: for each pair of consecutive stations, the stretch between
    // them of every route of the train's kind that holds both. Clears every on-course flag first
    // and marks the stations of each stretch.
    void DrawMapSelectTrain(QStringView strDrawTrainCourse, ColorValue lColor);

    // Colours each station named in a train's running section by its stop mark.
    void DrawCourseStations(QStringView strCourse);

private:
    // What the base picture (background, routes in black, station points) depends on besides
    // the station and route tables.
    struct BaseView
    {
        qint16 left = 0, top = 0, clipWidth = 0, clipHeight = 0; // the frame of the picture
        qint16 viewLeft = 0, viewTop = 0, viewRight = 0, viewBottom = 0;
        qint16 scale = 0;
        int width = -1, height = -1;
        bool trainSelected = false; // routes' stop marks are dropped only with a train selected
        ColorValue stationColor = 0;
        bool operator==(const BaseView &) const = default;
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

    void drawBackground(qint16 left, qint16 top, qint16 clipWidth, qint16 clipHeight);
    void setListMode(ListWindow list, HighlightMode mode);
    // DrawMapCourse with the station index taken once by the caller. Rows whose on-course flag
    // it sets are marked in `touched` when given.
    void drawCourse(const StationNameIndex &stations, QStringView strName, QStringView strcourse,
                    ColorValue lColor, bool bOnTheCourse, std::vector<char> *touched = nullptr);
    bool baseDescribes(const BaseView &view) const;
    void composeBase(const BaseView &view);
    void restoreBase();

    PublicModule &m_state;
    MapView &m_view;
    QImage m_image;
    ListHighlight *m_lists = nullptr;

    // The base picture of the last DrawMap and what it was composed from. Composing it draws every
    // route segment in view, many times the cost of copying a frame on a full network, so a
    // DrawMap with the same view, data and colour copies it and draws only the selection.
    QImage m_base;
    bool m_baseValid = false;
    BaseView m_baseView;
    std::vector<BaseStation> m_baseStations;
    std::vector<BaseRoute> m_baseRoutes;
    std::vector<qint16> m_baseOffCourse; // rows whose on-course flag the route pass clears
};

// A colour of the data store (0x00BBGGRR) as a pixel value.
QRgb PixelColor(ColorValue color);

// The largest drawing area the map draws, each way; a bigger one is a broken window size, not a
// screen, and is drawn cut to this.
inline constexpr int kMaxDrawingSide = 16384;

// The size of the picture DrawMap composes for a view's drawing area.
QSize CanvasSize(const MapView &view);
