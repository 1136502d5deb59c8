#include "dlgsearch.h"

#include "entrytext.h"
#include "foldedsearchindex.h"
#include "frmmap.h"
#include "helptopics.h"
#include "profilefile.h"
#include "programwindows.h"
#include "publicmodule.h"
#include "searchfold.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr qint16 kRouteCodeBase = 10000;
constexpr qint16 kTrainCodeBase = 20000;

const QString kSection = QStringLiteral("dlgSearch");
const QString kFoldedSearchKey = QStringLiteral("bFoldedSearch");

// The client area's height as designed, and with the check box that the folded search adds
// below the buttons: the dialog grows by the check box's height and nothing else moves.
constexpr int kDesignedHeight = 4764;
constexpr int kCheckBoxHeight = 252;

SearchEntry entryOf(const PublicModule &state, ListWindow kind, qint16 n)
{
    switch (kind) {
    case ListWindow::Station:
        return {EntryCaption(state, kind, n), n};
    case ListWindow::Route:
        return {EntryCaption(state, kind, n) + u' ', qint16(kRouteCodeBase + n)};
    case ListWindow::Train:
        return {EntryCaption(state, kind, n), qint16(kTrainCodeBase + n)};
    }
    return {};
}

} // namespace

std::vector<SearchEntry> SearchEntries(const PublicModule &state, const QString &text)
{
    std::vector<SearchEntry> entries;
    for (qint16 i = 1; i <= state.nStationCount; ++i) {
        const StationRecord &station = state.StationTable[i];
        if (station.strStationKana.contains(text) || station.strStationName.contains(text))
            entries.push_back(entryOf(state, ListWindow::Station, i));
    }
    for (qint16 i = 1; i <= state.nRouteCount; ++i) {
        const RouteRecord &route = state.RouteTable[i];
        if (route.strRouteKana.contains(text) || route.strRouteName.contains(text))
            entries.push_back(entryOf(state, ListWindow::Route, i));
    }
    for (qint16 i = 1; i <= state.nTrainCount; ++i) {
        const TrainRecord &train = state.TrainTable[i];
        if (train.strTrainKana.contains(text) || train.strTrainName.contains(text))
            entries.push_back(entryOf(state, ListWindow::Train, i));
    }
    return entries;
}

std::vector<SearchEntry> FoldedSearchEntries(const PublicModule &state, const QString &text)
{
    const FoldedSearchResult found = state.FoldedSearch().find(text);
    std::vector<SearchEntry> entries;
    entries.reserve(found.stations.size() + found.routes.size() + found.trains.size());
    for (const qint16 i : found.stations)
        entries.push_back(entryOf(state, ListWindow::Station, i));
    for (const qint16 i : found.routes)
        entries.push_back(entryOf(state, ListWindow::Route, i));
    for (const qint16 i : found.trains)
        entries.push_back(entryOf(state, ListWindow::Train, i));
    return entries;
}

dlgSearch::dlgSearch(PublicModule &state, ProgramWindows &windows, QWidget *parent)
    : QuelbrinDialog(state, windows, parent, kHelpSearchDialog, 5532,
                     kDesignedHeight + kCheckBoxHeight),
      txtSearchStr(new QLineEdit(this)),
      SearchButton(new QPushButton(QStringLiteral("検索"), this)),
      lblMessage(new QLabel(QStringLiteral("メッセージを表示"), this)),
      lbxResultList(new QListWidget(this)), OKButton(new QPushButton(QStringLiteral("OK"), this)),
      CancelButton(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this)),
      chkFoldedSearch(
          new QCheckBox(QStringLiteral("かな・カナ・全角半角・ローマ字を区別しない"), this)),
      Label1(new QLabel(QStringLiteral("検索名称："), this)),
      Label2(new QLabel(QStringLiteral("駅名・路線名・列車名を入力して下さい。"), this)),
      lblResult(new QLabel(QStringLiteral("検索結果："), this)), m_typingPause(new QTimer(this))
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
    place(chkFoldedSearch, 240, kDesignedHeight - 84, 5052, kCheckBoxHeight);
    Label1->setBuddy(txtSearchStr);
    // Enter searches while the text box has the focus.
    SearchButton->setDefault(true);
    lbxResultList->setSelectionMode(QAbstractItemView::SingleSelection);
    setTabOrder(txtSearchStr, SearchButton);
    setTabOrder(SearchButton, lbxResultList);
    setTabOrder(lbxResultList, OKButton);
    setTabOrder(OKButton, CancelButton);
    setTabOrder(CancelButton, chkFoldedSearch);

    // Off unless the settings file says "True": a missing or garbled value keeps the exact
    // search.
    const QString stored =
        ProfileFile(m_state.strIniFile).readString(kSection, kFoldedSearchKey, QString(), 16);
    chkFoldedSearch->setChecked(stored.trimmed().compare(u"True", Qt::CaseInsensitive) == 0);
    m_typingPause->setSingleShot(true);
    m_typingPause->setInterval(kTypingPauseMs);
    connect(m_typingPause, &QTimer::timeout, this, &dlgSearch::runSearch);
    connect(chkFoldedSearch, &QCheckBox::clicked, this, &dlgSearch::foldedSearchToggled);

    connect(txtSearchStr, &QLineEdit::textChanged, this, &dlgSearch::searchTextChanged);
    connect(SearchButton, &QPushButton::clicked, this, &dlgSearch::search);
    connect(lbxResultList, &QListWidget::itemClicked, this, [this] { OKButton->setEnabled(true); });
    connect(lbxResultList, &QListWidget::currentRowChanged, this, [this](int row) {
        // Moving through the results with the keyboard counts as a click.
        if (row >= 0 && lbxResultList->hasFocus())
            OKButton->setEnabled(true);
    });
    connect(lbxResultList, &QListWidget::itemDoubleClicked, this, &dlgSearch::chooseEntry);
    connect(OKButton, &QPushButton::clicked, this, &dlgSearch::chooseEntry);
    connect(CancelButton, &QPushButton::clicked, this, &dlgSearch::dismiss);
}

void dlgSearch::dialogShown()
{
    lblMessage->clear();
    SearchButton->setEnabled(!txtSearchStr->text().isEmpty());
    lbxResultList->clearSelection();
    lbxResultList->setCurrentRow(-1);
    OKButton->setEnabled(false);
    txtSearchStr->setFocus();
    bResultChosen = false;
    if (chkFoldedSearch->isChecked())
        prepareFoldedSearch();
}

void dlgSearch::prepareFoldedSearch()
{
    // Romanising every reading takes some tens of milliseconds: better while the dialog opens
    // than at the first Latin letter typed.
    m_state.FoldedSearch().romanise();
}

void dlgSearch::searchTextChanged()
{
    lblMessage->clear();
    SearchButton->setEnabled(!txtSearchStr->text().isEmpty());
    if (chkFoldedSearch->isChecked())
        m_typingPause->start(); // each keystroke restarts the pause
}

void dlgSearch::search()
{
    // Enter reaches a disabled default button too on some styles; an empty text finds nothing.
    if (txtSearchStr->text().isEmpty())
        return;
    runSearch();
}

void dlgSearch::foldedSearchToggled(bool checked)
{
    ProfileFile(m_state.strIniFile)
        .writeString(kSection, kFoldedSearchKey,
                     checked ? QStringLiteral("True") : QStringLiteral("False"));
    if (checked)
        prepareFoldedSearch();
    if (checked && !txtSearchStr->text().isEmpty())
        m_typingPause->start();
    else
        m_typingPause->stop();
}

void dlgSearch::runSearch()
{
    m_typingPause->stop();
    const QString text = txtSearchStr->text();
    const bool folded = chkFoldedSearch->isChecked();
    lbxResultList->clear();
    if (folded) {
        lblMessage->clear(); // a search the check box started may follow a miss
        // A blank text, one kana or one Latin letter waits for more: it is no miss.
        const QString query = FoldForSearch(text).trimmed();
        if (query.isEmpty() || IsTooShortForFoldedSearch(query))
            return;
    } else if (text.isEmpty()) {
        return;
    }
    for (const SearchEntry &entry :
         folded ? FoldedSearchEntries(m_state, text) : SearchEntries(m_state, text)) {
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
    if (code >= 1 && code <= m_state.nStationCount)
        m_windows.pickAndCentre(ListWindow::Station, qint16(code));
    else if (code > kRouteCodeBase && code <= kRouteCodeBase + m_state.nRouteCount)
        m_windows.pickAndCentre(ListWindow::Route, qint16(code - kRouteCodeBase));
    else if (code > kTrainCodeBase && code <= kTrainCodeBase + m_state.nTrainCount)
        m_windows.pickAndCentre(ListWindow::Train, qint16(code - kTrainCodeBase));
    else
        m_state.ClearSelection();
    bResultChosen = true;
    dismiss();
}

void dlgSearch::dialogHidden()
{
    if (bResultChosen && m_windows.map) {
        if (QMdiSubWindow *sub = m_windows.map->subWindow(); sub && sub->isMinimized())
            sub->showNormal();
        m_windows.showMapInFront();
    }
    QuelbrinDialog::dialogHidden();
}
