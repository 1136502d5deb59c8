#include "dlgstation.h"

#include "course.h"
#include "entrytext.h"
#include "helptopics.h"
#include "programwindows.h"
#include "publicmodule.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

qint16 itemData(const QListWidgetItem *item)
{
    return qint16(item->data(Qt::UserRole).toInt());
}

const QListWidgetItem *selectedItem(const QListWidget *list)
{
    const QList<QListWidgetItem *> items = list->selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

} // namespace

QString StopText(QStringView stopMark)
{
    if (stopMark == QStringView(u"●"))
        return QStringLiteral("(全線通過)");
    if (stopMark == QStringView(u"○"))
        return QStringLiteral("(一部路線停車)");
    return QStringLiteral("(全線停車)");
}

dlgStation::dlgStation(PublicModule &state, ProgramWindows &windows, QWidget *parent)
    : QuelbrinDialog(state, windows, parent, kHelpStationDialog, 5544, 5388),
      lbxRouteList(new QListWidget(this)), lbxTrainList(new QListWidget(this)),
      OKButton(new QPushButton(QStringLiteral("OK"), this)),
      CancelButton(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this)),
      lblRoute(new QLabel(QStringLiteral("乗り入れ路線："), this)),
      lblTrain(new QLabel(QStringLiteral("乗り入れ列車（新幹線，寝台特急，特急）："), this))
{
    setObjectName(QStringLiteral("dlgStation"));
    setWindowTitle(QStringLiteral("駅情報 - (駅名)"));
    place(lblRoute, 240, 120, 1212, 252);
    place(lbxRouteList, 360, 360, 4932, 1308);
    place(lblTrain, 240, 1920, 3252, 252);
    place(lbxTrainList, 360, 2160, 4932, 2388);
    place(OKButton, 1320, 4800, 1215, 375);
    place(CancelButton, 3000, 4800, 1212, 372);
    // The label is narrower than its text in some fonts; let it run on rather than clip.
    lblTrain->adjustSize();
    OKButton->setDefault(true);
    lblRoute->setBuddy(lbxRouteList);
    lblTrain->setBuddy(lbxTrainList);

    for (QListWidget *list : {lbxRouteList, lbxTrainList}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        connect(list, &QListWidget::itemSelectionChanged, this, [this, list] {
            if (!m_filling && !list->selectedItems().isEmpty())
                OKButton->setEnabled(true);
        });
    }
    connect(lbxRouteList, &QListWidget::itemDoubleClicked, this, &dlgStation::chooseRoute);
    connect(lbxTrainList, &QListWidget::itemDoubleClicked, this, &dlgStation::chooseTrain);
    connect(OKButton, &QPushButton::clicked, this, &dlgStation::chooseSelected);
    connect(CancelButton, &QPushButton::clicked, this, &dlgStation::dismiss);
    connect(qApp, &QApplication::focusChanged, this, &dlgStation::focusMoved);
}

dlgStation::~dlgStation()
{
    // The lists' destruction moves the focus; by then this object is no longer a dlgStation, so
    // the application must stop telling it.
    disconnect(qApp, nullptr, this, nullptr);
}

void dlgStation::showForStation(qint16 nStation)
{
    m_state.bDialogClosed = false;
    if (isVisible())
        hide();
    setTargetStation(nStation);
    exec();
}

void dlgStation::dialogShown()
{
    nTargetStation = qint16(m_tag.toInt());
    m_filling = true;
    lbxRouteList->clear();
    lbxTrainList->clear();
    m_filling = false;
    OKButton->setEnabled(false);
    if (nTargetStation < 1 || nTargetStation > m_state.nStationCount) {
        setWindowTitle(QStringLiteral("駅情報 - "));
        return;
    }
    setWindowTitle(QStringLiteral("駅情報 - ") +
                   EntryCaption(m_state, ListWindow::Station, nTargetStation));
    m_filling = true;
    fillRouteList();
    fillTrainList();
    m_filling = false;
}

void dlgStation::fillRouteList()
{
    const QString &name = m_state.StationTable[nTargetStation].strStationName;
    for (qint16 i = 1; i <= m_state.nRouteCount; ++i) {
        const RouteRecord &route = m_state.RouteTable[i];
        bool foundBefore = true;
        if (FindStationInCourse(route.strRouteCourse, name, foundBefore) == 0)
            continue;
        auto *item = new QListWidgetItem(EntryCaption(m_state, ListWindow::Route, i) + u' ');
        item->setData(Qt::UserRole, int(i));
        lbxRouteList->addItem(item);
    }
}

void dlgStation::fillTrainList()
{
    const QString &name = m_state.StationTable[nTargetStation].strStationName;
    for (qint16 j = 1; j <= m_state.nTrainCount; ++j) {
        const TrainRecord &train = m_state.TrainTable[j];
        bool foundBefore = true;
        const int position = FindStationInCourse(train.strTrainCourse, name, foundBefore);
        if (position == 0)
            continue;
        // The station's own item, whole: a long name at the end of the course keeps its mark.
        QStringView stationItem;
        for (const CourseItem &item : SplitCourse(train.strTrainCourse)) {
            if (item.position == position) {
                stationItem = item.text;
                break;
            }
        }
        auto *item = new QListWidgetItem(EntryCaption(m_state, ListWindow::Train, j) + u' ' +
                                         StopText(GetStopMark(stationItem)));
        item->setData(Qt::UserRole, int(j));
        lbxTrainList->addItem(item);
    }
}

void dlgStation::chooseRoute()
{
    chooseItem(lbxRouteList, ListWindow::Route, m_state.nRouteCount);
}

void dlgStation::chooseTrain()
{
    chooseItem(lbxTrainList, ListWindow::Train, m_state.nTrainCount);
}

void dlgStation::chooseItem(const QListWidget *list, ListWindow kind, qint16 count)
{
    const QListWidgetItem *item = selectedItem(list);
    if (!item)
        return;
    const qint16 n = itemData(item);
    if (n < 1 || n > count)
        return;
    m_windows.pickForNextDraw(kind, n);
    dismiss();
}

void dlgStation::chooseSelected()
{
    if (selectedItem(lbxRouteList))
        chooseRoute();
    else if (selectedItem(lbxTrainList))
        chooseTrain();
}

void dlgStation::focusMoved(QWidget *old, QWidget *now)
{
    // At most one list keeps a selection once the focus has gone from one list to the other;
    // moving to a button keeps both, so that OK can still choose.
    if (old == lbxRouteList && now == lbxTrainList)
        lbxRouteList->clearSelection();
    else if (old == lbxTrainList && now == lbxRouteList)
        lbxTrainList->clearSelection();
}
