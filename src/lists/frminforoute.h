#pragma once

#include "frminfolist.h"

// The list of all routes: "No.", name, reading, section. Selecting a route draws its course in
// the selected-route colour and marks the stations on it.
class frmInfoRoute : public frmInfoList
{
    Q_OBJECT

public:
    frmInfoRoute(PublicModule &state, ProgramWindows &windows, QWidget *parent = nullptr);

    void HighlightSelectRoute(qint16 nRouteNo, QStringView strOption);
    void HighlightSelect(qint16 n, QStringView strOption) override
    {
        HighlightSelectRoute(n, strOption);
    }

protected:
    QString cellText(int entry, int column) const override;
    int entryCount() const override;
};
