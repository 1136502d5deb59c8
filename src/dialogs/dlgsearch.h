#pragma once

#include "quelbrindialog.h"

#include <QString>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// One entry of a search: its text and its result code (station index, 10000 + route index or
// 20000 + train index).
struct SearchEntry
{
    QString text;
    qint16 code = 0;
};

// Every station, then every route, then every train whose name or reading contains the text
// exactly (no folding of case, width or kana), each kind in table order, each as its caption
// (a route's with a space after it).
std::vector<SearchEntry> SearchEntries(const PublicModule &state, const QString &text);

// The search dialog: finds stations, routes and trains by part of their name or reading, and
// makes the chosen one the program's selection. It keeps its text and last results between
// openings.
//
// The frame opens it with: state.bDialogClosed = false; dlg->hide(); dlg->exec();
class dlgSearch : public QuelbrinDialog
{
    Q_OBJECT

public:
    dlgSearch(PublicModule &state, ProgramWindows &windows, QWidget *parent = nullptr);

    QLineEdit *txtSearchStr;
    QPushButton *SearchButton;
    QLabel *lblMessage;
    QListWidget *lbxResultList;
    QPushButton *OKButton;
    QPushButton *CancelButton;

protected:
    void dialogShown() override;
    void dialogHidden() override;

private:
    void searchTextChanged();
    void search();
    void chooseEntry();

    QLabel *Label1;
    QLabel *Label2;
    QLabel *lblResult;
    // An entry was chosen during this opening: the map comes forward when the dialog closes.
    bool bResultChosen = false;
};
