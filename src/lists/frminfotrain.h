#pragma once

#include "frminfolist.h"

// The list of all named trains: "No.", kind, name, running section and a hidden reading column
// that the name's title sorts by. Selecting a train draws its running section and colours each
// station along it by whether the train stops there.
class frmInfoTrain : public frmInfoList
{
    Q_OBJECT

public:
    frmInfoTrain(PublicModule &state, ProgramWindows &windows, QWidget *parent = nullptr);

    void HighlightSelectTrain(qint16 nTrainNo, QStringView strOption);
    void HighlightSelect(qint16 n, QStringView strOption) override
    {
        HighlightSelectTrain(n, strOption);
    }

protected:
    QString cellText(int entry, int column) const override;
    int entryCount() const override;
    // Re-selecting the train already selected redraws nothing.
    void gridSelectionChanged() override;
};
