#pragma once

#include "listhighlight.h"
#include "quelbrindialog.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The station information dialog: the routes and trains that serve one station, each train with
// whether it stops there. Choosing one makes it the program's selection.
//
// The frame opens it from the map window's stationPressed signal with showForStation(station).
class dlgStation : public QuelbrinDialog
{
    Q_OBJECT

public:
    dlgStation(PublicModule &state, ProgramWindows &windows, QWidget *parent = nullptr);
    ~dlgStation() override;

    // What a press on a station of the map does: clears bDialogClosed, hides the dialog if it
    // is shown, makes the station the one described and shows the dialog modally. Returns once
    // the dialog has hidden itself (and the map has been redrawn when it was dismissed).
    void showForStation(qint16 nStation);

    // The station the dialog describes, read at every showing.
    qint16 targetStation() const { return nTargetStation; }
    void setTargetStation(qint16 nStation) { m_tag = QString::number(nStation); }

    QListWidget *lbxRouteList;
    QListWidget *lbxTrainList;
    QPushButton *OKButton;
    QPushButton *CancelButton;

protected:
    void dialogShown() override;

private:
    void fillRouteList();
    void fillTrainList();
    void chooseRoute();
    void chooseTrain();
    // Makes the entry of the list's selected item the pick, then closes the dialog.
    void chooseItem(const QListWidget *list, ListWindow kind, qint16 count);
    void chooseSelected();
    void focusMoved(QWidget *old, QWidget *now);

    QLabel *lblRoute;
    QLabel *lblTrain;
    // The station index as decimal text, set by the opener.
    QString m_tag;
    qint16 nTargetStation = 0;
    // True while the lists are filled or cleared by the dialog itself, not by the user.
    bool m_filling = false;
};

// The text appended to a train's entry for the stop mark of the station's item in its course.
QString StopText(QStringView stopMark);
