#pragma once

#include "quelbrindialog.h"

class QLabel;
class QPushButton;

// The version dialog: the application's title, version and copyright notice, all three from
// the build.
//
// The frame opens it with: state.bDialogClosed = false; dlg->hide(); dlg->exec();
class dlgVersion : public QuelbrinDialog
{
    Q_OBJECT

public:
    dlgVersion(PublicModule &state, ProgramWindows &windows, QWidget *parent = nullptr);

    QLabel *lbrTitleVersion;
    QLabel *lbrCopyright;
    QPushButton *OKButton;
};

// The build's copyright notice.
QString BuildCopyrightText();
