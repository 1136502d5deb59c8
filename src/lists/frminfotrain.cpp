#include "frminfotrain.h"

#include "course.h"
#include "entrytext.h"
#include "frmmap.h"
#include "listgrid.h"
#include "programwindows.h"
#include "publicmodule.h"

frmInfoTrain::frmInfoTrain(PublicModule &state, ProgramWindows &windows, QWidget *parent)
    : frmInfoList(state, windows, ListWindow::Train, QStringLiteral("frmInfoTrain"),
                  QStringLiteral("列車一覧"),
                  {{QStringLiteral("No."), CellAlignment::Center, 500},
                   {QStringLiteral("種類"), CellAlignment::Left, 1000},
                   {QStringLiteral("列車名"), CellAlignment::Left, 1600},
                   {QStringLiteral("走行区間"), CellAlignment::Left, 2000},
                   // Zero wide: the reading is not shown, only sorted by.
                   {QStringLiteral("列車名（仮名）"), CellAlignment::Default, 0}},
                  parent)
{
}

int frmInfoTrain::entryCount() const
{
    return m_state.nTrainCount;
}

QString frmInfoTrain::cellText(int entry, int column) const
{
    const TrainRecord &train = m_state.TrainTable[entry];
    switch (column) {
    case 0:
        return QString::number(entry);
    case 1:
        return train.strTrainKind;
    case 2:
        return train.strTrainName;
    case 3:
        return CourseSectionText(train.strTrainCourse);
    default:
        return train.strTrainKana;
    }
}

void frmInfoTrain::HighlightSelectTrain(qint16 nTrainNo, QStringView strOption)
{
    if (nTrainNo <= 0 || nTrainNo > m_state.nTrainCount)
        return;
    const TrainRecord &train = m_state.TrainTable[nTrainNo];
    if (frmMap *map = m_windows.map) {
        if (strOption == u"Draw") {
            map->DrawMapSelectTrain(train.strTrainCourse, m_state.lColor[lColorSelectTrain]);
            m_windows.ResetStationPoints();
            for (qint16 i = 1; i <= m_state.nStationCount; ++i) {
                if (m_state.StationTable[i].nStationState)
                    map->DrawMapPoint(i, m_state.lColor[lColorSelectTrainStationNone]);
            }
            map->DrawCourseStations(train.strTrainCourse);
        } else if (strOption == u"Clear") {
            // The station points are repainted by the clearing that follows.
            map->DrawMapSelectTrain(train.strTrainCourse, 0x000000);
        }
    }
    m_windows.setMapCaption(EntryCaption(m_state, ListWindow::Train, nTrainNo));
}

void frmInfoTrain::gridSelectionChanged()
{
    const int row = grdInfo->mouseRow();
    const qint16 n = GetSelectedRowNo(*grdInfo);
    if (n != m_state.nSelectTrain && row != 0)
        selectEntry(GetSelectedRowNo(*grdInfo));
}
