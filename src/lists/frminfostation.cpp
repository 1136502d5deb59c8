#include "frminfostation.h"

#include "frmmap.h"
#include "programwindows.h"
#include "publicmodule.h"

frmInfoStation::frmInfoStation(PublicModule &state, ProgramWindows &windows, QWidget *parent)
    : frmInfoList(state, windows, ListWindow::Station, QStringLiteral("frmInfoStation"),
                  QStringLiteral("駅一覧"),
                  {{QStringLiteral("No."), CellAlignment::Center, 500},
                   {QStringLiteral("駅名"), CellAlignment::Left, 1200},
                   {QStringLiteral("駅名（仮名）"), CellAlignment::Left, 1800},
                   {QStringLiteral("都道府県"), CellAlignment::Left, 5000}},
                  parent)
{
}

int frmInfoStation::entryCount() const
{
    return m_state.nStationCount;
}

QString frmInfoStation::cellText(int entry, int column) const
{
    const StationRecord &station = m_state.StationTable[entry];
    switch (column) {
    case 0:
        return QString::number(entry);
    case 1:
        return station.strStationName;
    case 2:
        return station.strStationKana;
    default:
        return station.strStationPref;
    }
}

void frmInfoStation::HighlightSelectStation(qint16 nStationNo, QStringView strOption)
{
    if (nStationNo <= 0 || nStationNo > m_state.nStationCount)
        return;
    if (m_windows.map) {
        if (strOption == u"Draw")
            m_windows.map->DrawMapPoint(nStationNo, m_state.lColor[lColorSelectStation]);
        else if (strOption == u"Clear")
            m_windows.map->DrawMapPoint(nStationNo, m_state.lColor[lColorNoSelectStation]);
    }
    const StationRecord &station = m_state.StationTable[nStationNo];
    m_windows.setMapCaption(station.strStationName + u'（' + station.strStationKana + u'／' +
                            station.strStationPref + u'）');
}

void frmInfoStation::grdInfo_DblClick()
{
    const qint16 n = m_state.nSelectStation;
    // Row 0 holds no station; its position (0, 0) ends at the map's corner.
    const StationRecord &station =
        m_state.StationTable[n >= 0 && n <= m_state.nStationCount ? n : 0];
    centreMap(station.nStationX, station.nStationY);
}
