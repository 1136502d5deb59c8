/*
 * Links the map window and the three list windows, with the shared state holding each kind's
 * selection index. The three pick methods clear the state's selection before storing the new index
 * and differ in what they redraw at once. Every window pointer is checked before use, since the
 * frame may not have made that window yet.
 */
#include "programwindows.h"

#include "entrytext.h"
#include "frminfolist.h"
#include "frminforoute.h"
#include "frminfostation.h"
#include "frminfotrain.h"
#include "frmmap.h"
#include "listgrid.h"
#include "mapview.h"
#include "publicmodule.h"
#include "selectgridrow.h"

#include <QMdiArea>
#include <QMdiSubWindow>

frmInfoList *ProgramWindows::list(ListWindow kind) const
{
    switch (kind) {
    case ListWindow::Station:
        return station;
    case ListWindow::Route:
        return route;
    case ListWindow::Train:
        return train;
    }
    return nullptr;
}

qint16 &ProgramWindows::selectionIndex(ListWindow kind)
{
    switch (kind) {
    case ListWindow::Station:
        return m_state.nSelectStation;
    case ListWindow::Route:
        return m_state.nSelectRoute;
    case ListWindow::Train:
        // Train breaks out of the switch so that every path returns a reference: any kind other
        // than Station or Route lands on nSelectTrain.
        break;
    }
    return m_state.nSelectTrain;
}

void ProgramWindows::pick(ListWindow kind, qint16 n)
{
    // The old highlight must be drawn back while the state's indices still name the old pick, so
    // this comes before ClearSelection().
    ClearSelectHighlight();
    m_state.ClearSelection();
    selectionIndex(kind) = n;
    if (frmInfoList *window = list(kind))
        window->HighlightSelect(n, u"Draw");
}

void ProgramWindows::pickAndCentre(ListWindow kind, qint16 n)
{
    m_state.ClearSelection();
    selectionIndex(kind) = n;
    // A route or train outside its table gives no point, and the map keeps its centre.
    if (const std::optional<QPoint> point = EntryMapPoint(m_state, kind, n))
        centreMap(*point);
    // Only a station is drawn at once; a route or train waits for the next full draw of the map.
    if (kind == ListWindow::Station && station)
        station->HighlightSelectStation(n, u"Draw");
    selectListRow(kind, n);
    setMapCaption(EntryCaption(m_state, kind, n));
}

void ProgramWindows::pickForNextDraw(ListWindow kind, qint16 n)
{
    m_state.ClearSelection();
    selectionIndex(kind) = n;
    selectListRow(kind, n);
    setMapCaption(EntryCaption(m_state, kind, n));
}

void ProgramWindows::selectListRow(ListWindow kind, qint16 n)
{
    frmInfoList *window = list(kind);
    if (!window)
        return;
    // A row of 0 is skipped, leaving the grid's selection as it was.
    if (const int row = FindGridRow(*window->grdInfo, n); row != 0)
        SelectGridRow(*window->grdInfo, row);
}

void ProgramWindows::centreMap(QPoint point)
{
    if (!map)
        return;
    // SetMapCenter holds the point inside the map at the current magnification.
    SetMapCenter(m_state, map->view(), qint16(point.x()), qint16(point.y()));
    // While a dialog is open only the centre is stored; bringing the map forward and redrawing it
    // wait.
    if (m_state.bDialogClosed) {
        showMapInFront();
        map->DrawMap();
    }
}

void ProgramWindows::HighlightOnly(ListWindow kind)
{
    for (ListWindow other : {ListWindow::Station, ListWindow::Route, ListWindow::Train})
        SetListHighlightMode(other, other == kind ? HighlightMode::Always : HighlightMode::Never);
}

void ProgramWindows::SetListHighlightMode(ListWindow kind, HighlightMode mode)
{
    if (frmInfoList *window = list(kind))
        window->grdInfo->setHighlightMode(mode);
}

void ProgramWindows::ClearSelectHighlight()
{
    if (m_state.nSelectStation != 0 && station)
        station->HighlightSelectStation(m_state.nSelectStation, u"Clear");
    if (m_state.nSelectRoute != 0 && route)
        route->HighlightSelectRoute(m_state.nSelectRoute, u"Clear");
    if (m_state.nSelectTrain != 0 && train)
        train->HighlightSelectTrain(m_state.nSelectTrain, u"Clear");
    ResetStationPoints();
}

void ProgramWindows::ResetStationPoints()
{
    if (!map)
        return;
    const ColorValue color = m_state.lColor[lColorNoSelectStation];
    // Index 0 holds no station, so the loop runs over 1 to nStationCount.
    for (qint16 i = 1; i <= m_state.nStationCount; ++i)
        map->DrawMapPoint(i, color);
}

void ProgramWindows::showMapInFront()
{
    if (!map)
        return;
    QMdiSubWindow *sub = map->subWindow();
    // A map window without an MDI subwindow is not shown or activated here, but still gets the
    // focus below.
    if (sub) {
        sub->show();
        if (QMdiArea *area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    }
    map->setFocus();
}

void ProgramWindows::setMapCaption(QStringView text)
{
    if (map)
        map->setWindowTitle(QStringLiteral("路線地図 - ").append(text));
}
