#include "frminfostation.h"

#include "entrytext.h"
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
    m_windows.setMapCaption(EntryCaption(m_state, ListWindow::Station, nStationNo));
}
