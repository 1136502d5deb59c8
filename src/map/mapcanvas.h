#pragma once

#include "listhighlight.h"
#include "publicmodule.h"

#include <QImage>
#include <QStringView>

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
    // view, then the selected route, train and station in their colours.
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
    void drawBackground(qint16 left, qint16 top, qint16 clipWidth, qint16 clipHeight);
    void setListMode(ListWindow list, HighlightMode mode);
    // DrawMapCourse with the station index taken once by the caller.
    void drawCourse(const StationNameIndex &stations, QStringView strName, QStringView strcourse,
                    ColorValue lColor, bool bOnTheCourse);

    PublicModule &m_state;
    MapView &m_view;
    QImage m_image;
    ListHighlight *m_lists = nullptr;
};

// A colour of the data store (0x00BBGGRR) as a pixel value.
QRgb PixelColor(ColorValue color);
