#include "frminforoute.h"

#include "course.h"
#include "entrytext.h"
#include "frmmap.h"
#include "programwindows.h"
#include "publicmodule.h"

frmInfoRoute::frmInfoRoute(PublicModule &state, ProgramWindows &windows, QWidget *parent)
    : frmInfoList(state, windows, ListWindow::Route, QStringLiteral("frmInfoRoute"),
                  QStringLiteral("路線一覧"),
                  {{QStringLiteral("No."), CellAlignment::Center, 500},
                   {QStringLiteral("路線名"), CellAlignment::Left, 1500},
                   {QStringLiteral("路線名（仮名）"), CellAlignment::Left, 2000},
                   {QStringLiteral("経路"), CellAlignment::Left, 2000}},
                  parent)
{
}

int frmInfoRoute::entryCount() const
{
    return m_state.nRouteCount;
}

QString frmInfoRoute::cellText(int entry, int column) const
{
    const RouteRecord &route = m_state.RouteTable[entry];
    switch (column) {
    case 0:
        return QString::number(entry);
    case 1:
        return route.strRouteName;
    case 2:
        return route.strRouteKana;
    default:
        return RouteSectionText(route.strRouteName, route.strRouteCourse);
    }
}

void frmInfoRoute::HighlightSelectRoute(qint16 nRouteNo, QStringView strOption)
{
    if (nRouteNo <= 0 || nRouteNo > m_state.nRouteCount)
        return;
    for (qint16 i = 1; i <= m_state.nStationCount; ++i)
        m_state.StationTable[i].nStationState = false;
    const RouteRecord &route = m_state.RouteTable[nRouteNo];
    if (frmMap *map = m_windows.map) {
        if (strOption == u"Draw")
            map->DrawMapCourse(route.strRouteName, route.strRouteCourse,
                               m_state.lColor[lColorSelectRoute], true);
        else if (strOption == u"Clear")
            map->DrawMapCourse(route.strRouteName, route.strRouteCourse, 0x000000, false);
        for (qint16 i = 1; i <= m_state.nStationCount; ++i) {
            if (m_state.StationTable[i].nStationState)
                map->DrawMapPoint(i, m_state.lColor[lColorSelectRouteStation]);
        }
    }
    m_windows.setMapCaption(EntryCaption(m_state, ListWindow::Route, nRouteNo));
}
