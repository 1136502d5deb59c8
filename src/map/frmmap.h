#pragma once

#include "mapcanvas.h"
#include "mapview.h"

#include <QWidget>

class QMenu;
class QMdiSubWindow;

// The map window: shows the picture that DrawMap composes and handles the mouse on it (drag to
// scroll, double-click to re-centre, station tool tips, the magnification pop-up). The widget is
// its own drawing area (the picture box picMap); it lives in a sub-window of the frame's
// multiple-document area.
class frmMap : public QWidget
{
    Q_OBJECT

public:
    explicit frmMap(PublicModule &state, QWidget *parent = nullptr);

    // Initial state from the settings file, or the first station named "東京" on a first run.
    // Call once the window is in its sub-window and the frame listens to its signals.
    void loadSettings();

    // Public methods other windows call; see MapCanvas.
    void DrawMap();
    void DrawMapPoint(qint16 nPoint, ColorValue lFillColor);
    void DrawMapCourse(QStringView strName, QStringView strcourse, ColorValue lColor,
                       bool bOnTheCourse);
    void DrawMapSelectTrain(QStringView strDrawTrainCourse, ColorValue lColor);
    void DrawCourseStations(QStringView strCourse);

    MapCanvas &canvas() { return m_canvas; }
    MapView &view() { return m_view; }
    QMdiSubWindow *subWindow() const;

    // The hidden pop-up menu a right-button press opens.
    void setPopupMenu(QMenu *menu) { m_popupMenu = menu; }

    // Saves the settings as the window closes; a close by the user only hides the window.
    // The frame sets this before it closes the window for good at the end of a run.
    void setClosingForExit(bool exiting) { m_closingForExit = exiting; }
    void SaveSettingsOnClose();

    // Position of the last button press on the map, any button.
    float nDragX = 0;
    float nDragY = 0;

signals:
    // The frame shows the magnification in its caption.
    void frameCaptionChanged(const QString &caption);
    // A press on a station, for the station information dialog.
    void stationPressed(qint16 station);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void picMap_MouseDown(Qt::MouseButton button, float X, float Y, QPoint globalPos);
    void mapMouseMoved(float X, float Y);
    void mapMouseReleased();
    void centreOnDoubleClick();

    PublicModule &m_state;
    MapView m_view;
    MapCanvas m_canvas;
    QMenu *m_popupMenu = nullptr;
    bool bDragging = false;
    bool m_closingForExit = false;
    bool m_drawn = false;
    qint16 m_toolTipStation = 0; // the station whose name the tool tip shows
};
