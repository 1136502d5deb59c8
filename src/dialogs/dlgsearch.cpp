#include "dlgsearch.h"

#include "dlgstation.h"
#include "frminforoute.h"
#include "frminfostation.h"
#include "frminfotrain.h"
#include "frmmap.h"
#include "listgrid.h"
#include "mapview.h"
#include "programwindows.h"
#include "publicmodule.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

constexpr qint16 kRouteCodeBase = 10000;
constexpr qint16 kTrainCodeBase = 20000;

QString gridSection(const frmInfoList *list, qint16 n)
{
    if (!list)
        return QString();
    const int row = FindGridRow(*list->grdInfo, n);
    return row != 0 ? list->grdInfo->cellText(row, 3) : QString();
}

} // namespace

std::vector<SearchEntry> SearchEntries(const PublicModule &state, const ProgramWindows &windows,
                                       const QString &text)
{
    std::vector<SearchEntry> entries;
    for (qint16 i = 1; i <= state.nStationCount; ++i) {
        const StationRecord &station = state.StationTable[i];
        if (station.strStationKana.contains(text) || station.strStationName.contains(text))
            entries.push_back({station.strStationName + u'（' + station.strStationKana + u'／' +
                                   station.strStationPref + u'）',
                               i});
    }
    for (qint16 i = 1; i <= state.nRouteCount; ++i) {
        const RouteRecord &route = state.RouteTable[i];
        if (route.strRouteKana.contains(text) || route.strRouteName.contains(text))
            entries.push_back({route.strRouteName + u'［' + gridSection(windows.route, i) +
                                   QStringLiteral("］ "),
                               qint16(kRouteCodeBase + i)});
    }
    for (qint16 i = 1; i <= state.nTrainCount; ++i) {
        const TrainRecord &train = state.TrainTable[i];
        if (train.strTrainKana.contains(text) || train.strTrainName.contains(text))
            entries.push_back({train.strTrainKind + u' ' + train.strTrainName + u'［' +
                                   gridSection(windows.train, i) + u'］',
                               qint16(kTrainCodeBase + i)});
    }
    return entries;
}

dlgSearch::dlgSearch(PublicModule &state, ProgramWindows &windows, QWidget *parent)
    : QuelbrinDialog(state, windows, parent, 22, 5532, 4764),
      txtSearchStr(new QLineEdit(this)),
      SearchButton(new QPushButton(QStringLiteral("検索"), this)),
      lblMessage(new QLabel(QStringLiteral("メッセージを表示"), this)),
      lbxResultList(new QListWidget(this)),
      OKButton(new QPushButton(QStringLiteral("OK"), this)),
      CancelButton(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this)),
      Label1(new QLabel(QStringLiteral("検索名称："), this)),
      Label2(new QLabel(QStringLiteral("駅名・路線名・列車名を入力して下さい。"), this)),
      lblResult(new QLabel(QStringLiteral("検索結果："), this))
{
    setObjectName(QStringLiteral("dlgSearch"));
    setWindowTitle(QStringLiteral("検索"));
    place(Label2, 240, 120, 4092, 252);
    place(Label1, 240, 720, 852, 252);
    place(txtSearchStr, 1200, 660, 2652, 264);
    place(SearchButton, 4080, 600, 1212, 372);
    place(lblResult, 240, 1200, 852, 252);
    place(lblMessage, 1200, 1200, 3972, 252);
    place(lbxResultList, 360, 1440, 4932, 2388);
    place(OKButton, 1320, 4200, 1215, 375);
    place(CancelButton, 3000, 4200, 1215, 375);
    Label1->setBuddy(txtSearchStr);
    // Enter searches while the text box has the focus.
    SearchButton->setDefault(true);
    lbxResultList->setSelectionMode(QAbstractItemView::SingleSelection);
    setTabOrder(txtSearchStr, SearchButton);
    setTabOrder(SearchButton, lbxResultList);
    setTabOrder(lbxResultList, OKButton);
    setTabOrder(OKButton, CancelButton);

    connect(txtSearchStr, &QLineEdit::textChanged, this, &dlgSearch::txtSearchStr_Change);
    connect(SearchButton, &QPushButton::clicked, this, &dlgSearch::SearchButton_Click);
    connect(lbxResultList, &QListWidget::itemClicked, this,
            [this] { OKButton->setEnabled(true); });
    connect(lbxResultList, &QListWidget::currentRowChanged, this, [this](int row) {
        // Moving through the results with the keyboard counts as a click.
        if (row >= 0 && lbxResultList->hasFocus())
            OKButton->setEnabled(true);
    });
    connect(lbxResultList, &QListWidget::itemDoubleClicked, this, &dlgSearch::chooseEntry);
    connect(OKButton, &QPushButton::clicked, this, &dlgSearch::chooseEntry);
    connect(CancelButton, &QPushButton::clicked, this, &dlgSearch::dismiss);
}

void dlgSearch::Form_Activate()
{
    lblMessage->clear();
    SearchButton->setEnabled(!txtSearchStr->text().isEmpty());
    lbxResultList->clearSelection();
    lbxResultList->setCurrentRow(-1);
    OKButton->setEnabled(false);
    txtSearchStr->setFocus();
    bResultChosen = false;
}

void dlgSearch::txtSearchStr_Change()
{
    lblMessage->clear();
    SearchButton->setEnabled(!txtSearchStr->text().isEmpty());
}

void dlgSearch::SearchButton_Click()
{
    const QString text = txtSearchStr->text();
    // Enter reaches a disabled default button too on some styles; an empty text finds nothing.
    if (text.isEmpty())
        return;
    lbxResultList->clear();
    for (const SearchEntry &entry : SearchEntries(m_state, m_windows, text)) {
        auto *item = new QListWidgetItem(entry.text);
        item->setData(Qt::UserRole, int(entry.code));
        lbxResultList->addItem(item);
    }
    if (lbxResultList->count() == 0) {
        lblMessage->setText(QStringLiteral("入力文字列は登録されていません。"));
        txtSearchStr->setFocus();
    }
}

void dlgSearch::chooseEntry()
{
    const QList<QListWidgetItem *> selected = lbxResultList->selectedItems();
    if (selected.isEmpty())
        return;
    const int code = selected.first()->data(Qt::UserRole).toInt();
    m_state.nSelectStation = 0;
    m_state.nSelectRoute = 0;
    m_state.nSelectTrain = 0;
    if (code >= 1 && code <= m_state.nStationCount) {
        const qint16 n = qint16(code);
        const StationRecord &station = m_state.StationTable[n];
        m_state.nSelectStation = n;
        if (m_windows.map)
            SetMapCenter(m_state, m_windows.map->view(), station.nStationX, station.nStationY);
        if (m_windows.station)
            m_windows.station->HighlightSelectStation(n, u"Draw");
        selectListRow(ListWindow::Station, n);
    } else if (code > kRouteCodeBase && code <= kRouteCodeBase + m_state.nRouteCount) {
        const qint16 n = qint16(code - kRouteCodeBase);
        const RouteRecord &route = m_state.RouteTable[n];
        m_state.nSelectRoute = n;
        if (m_windows.route)
            m_windows.route->grdInfo_DblClick();
        selectListRow(ListWindow::Route, n);
        m_windows.setMapCaption(
            QString(route.strRouteName + u'［' + gridSection(m_windows.route, n) + u'］'));
    } else if (code > kTrainCodeBase && code <= kTrainCodeBase + m_state.nTrainCount) {
        const qint16 n = qint16(code - kTrainCodeBase);
        const TrainRecord &train = m_state.TrainTable[n];
        m_state.nSelectTrain = n;
        if (m_windows.train)
            m_windows.train->grdInfo_DblClick();
        selectListRow(ListWindow::Train, n);
        m_windows.setMapCaption(QString(train.strTrainKind + u' ' + train.strTrainName + u'［' +
                                        gridSection(m_windows.train, n) + u'］'));
    }
    bResultChosen = true;
    dismiss();
}

void dlgSearch::selectListRow(ListWindow kind, qint16 n)
{
    frmInfoList *list = m_windows.list(kind);
    if (!list)
        return;
    if (const int row = FindGridRow(*list->grdInfo, n); row != 0)
        SelectGridRow(*list->grdInfo, row);
}

void dlgSearch::Form_Deactivate()
{
    if (bResultChosen && m_windows.map) {
        if (QMdiSubWindow *sub = m_windows.map->subWindow(); sub && sub->isMinimized())
            sub->showNormal();
        m_windows.showMapInFront();
    }
    QuelbrinDialog::Form_Deactivate();
}
