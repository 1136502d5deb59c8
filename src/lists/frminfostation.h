#pragma once

#include "frminfolist.h"

// The list of all stations: "No.", name, reading, prefecture. Selecting a station fills its point
// on the map in the selected-station colour.
class frmInfoStation : public frmInfoList
{
    Q_OBJECT

public:
    frmInfoStation(PublicModule &state, ProgramWindows &windows, QWidget *parent = nullptr);

    void HighlightSelectStation(qint16 nStationNo, QStringView strOption);
    void HighlightSelect(qint16 n, QStringView strOption) override
    {
        HighlightSelectStation(n, strOption);
    }

protected:
    QString cellText(int entry, int column) const override;
    int entryCount() const override;
};
