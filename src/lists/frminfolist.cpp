/*
 * A station, route or train list window: a ListGrid filled from the program's entries, with a
 * header in row 0 and one entry on each row below it. Clicks, selection changes and double-clicks
 * on the grid go to the shared ProgramWindows, which holds each kind's selection. The window is
 * hidden rather than closed when the user closes it. ListSettingsAdapter saves and loads the
 * sub-window and the column widths. The free functions fit the stretching column to the window,
 * sort by a clicked header while keeping the selected entry on view, and read the entry number of
 * the selected row. setUpGrid hooks the sub-window only when the widget already sits in one.
 */
#include "frminfolist.h"

#include "entrytext.h"
#include "formsettings.h"
#include "helptopics.h"
#include "listgrid.h"
#include "logicaldpi.h"
#include "mapview.h"
#include "numbers.h"
#include "programwindows.h"
#include "publicmodule.h"
#include "windowsettingsadapter.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The settings file's view of a list: its sub-window plus the grid's column widths.
class ListSettingsAdapter : public WindowSettingsAdapter
{
public:
    // The window given is the list's sub-window, or the list itself when it has none.
    ListSettingsAdapter(frmInfoList &list, QWidget *window)
        : WindowSettingsAdapter(window, list.formName()), m_list(list)
    {
    }

    // The count comes from the list's column layout, not from the grid.
    int gridColumnCount() const override { return int(m_list.columns().size()); }
    qint64 gridColumnWidth(int column) const override
    {
        return m_list.grdInfo->columnWidth(column);
    }
    void setGridColumnWidth(int column, qint64 twips) override
    {
        const auto &columns = m_list.columns();
        if (column < 0 || column >= int(columns.size()))
            return;
        // The hidden reading column stays hidden whatever the file says.
        if (columns[column].defaultWidth == 0)
            return;
        // A width no screen could show comes from a damaged or hand-edited file.
        const QScreen *screen =
            m_list.screen() ? m_list.screen() : QGuiApplication::primaryScreen();
        // The screen's width in twips, or 1440 × 40 when there is no screen at all. Widths up to
        // ten times this are accepted.
        const qint64 screenTwips =
            screen ? PixelsToTwips(screen->geometry().width(), formLogicalDpiX()) : 1440 * 40;
        const bool usable = twips >= 0 && twips <= 10 * screenTwips;
        // A negative or oversized width falls back to the column's default.
        m_list.grdInfo->setColumnWidth(column, usable ? int(twips) : columns[column].defaultWidth);
    }

private:
    frmInfoList &m_list;
};

} // namespace

frmInfoList::frmInfoList(PublicModule &state, ProgramWindows &windows, ListWindow kind,
                         const QString &name, const QString &caption, std::vector<Column> columns,
                         QWidget *parent)
    : QWidget(parent), grdInfo(new ListGrid(this)), m_state(state), m_windows(windows),
      m_kind(kind), m_columns(std::move(columns))
{
    setObjectName(name);
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grdInfo);

    // Each press records its button in bRightButton, which grdInfo_Click reads.
    connect(grdInfo, &ListGrid::mouseDown, this, &frmInfoList::gridPressed);
    connect(grdInfo, &ListGrid::click, this, &frmInfoList::grdInfo_Click);
    connect(grdInfo, &ListGrid::dblClick, this, &frmInfoList::grdInfo_DblClick);
    connect(grdInfo, &ListGrid::selectionChanged, this, &frmInfoList::gridSelectionChanged);
}

frmInfoList::~frmInfoList() = default;

int frmInfoList::helpContextId() const
{
    switch (m_kind) {
    case ListWindow::Station:
        return kHelpStationList;
    case ListWindow::Route:
        return kHelpRouteList;
    case ListWindow::Train:
        return kHelpTrainList;
    }
    // Reached only when m_kind holds a value outside the three kinds.
    return 0;
}

QMdiSubWindow *frmInfoList::subWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

int frmInfoList::stretchColumn() const
{
    // The train list's last column is the hidden reading; the one before it stretches.
    const int count = int(m_columns.size());
    // For example, a train list of 5 columns stretches column 3, and a station list of 4 stretches
    // column 3.
    return m_kind == ListWindow::Train ? count - 2 : count - 1;
}

// A reference into ProgramWindows, where this kind's selection is shared with the other windows.
qint16 &frmInfoList::selectionIndex()
{
    return m_windows.selectionIndex(m_kind);
}

void frmInfoList::setUpGrid()
{
    grdInfo->setColumnCount(int(m_columns.size()));
    // The header row is 1.5 times a data row, rounded half to even; for example, 15 gives 22.5 and
    // so 22.
    grdInfo->setRowHeight(0, int(roundHalfEven(grdInfo->rowHeight(1) * 1.5)));
    for (int column = 0; column < int(m_columns.size()); ++column)
        grdInfo->setColumnWidth(column, m_columns[column].defaultWidth);
    SetData();
    // eventFilter needs this filter to catch the sub-window's close. Activation is detected by the
    // WindowActive flag being newly set.
    if (QMdiSubWindow *sub = subWindow()) {
        sub->installEventFilter(this);
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates oldState, Qt::WindowStates newState) {
                    if ((newState & Qt::WindowActive) && !(oldState & Qt::WindowActive))
                        subWindowActivated();
                });
    }
}

void frmInfoList::SetData()
{
    // Rows 1 to count hold the entries, and row 0 holds the column titles.
    const int count = entryCount();
    grdInfo->clear();
    grdInfo->setRowCount(count + 1);
    for (int column = 0; column < int(m_columns.size()); ++column) {
        const Column &columnLayout = m_columns[column];
        grdInfo->setCellText(0, column, columnLayout.title);
        // The hidden reading column keeps the grid's own alignment.
        const bool aligned = columnLayout.defaultWidth != 0;
        if (aligned)
            grdInfo->setCellAlignment(0, column, CellAlignment::Center);
        for (int row = 1; row <= count; ++row) {
            grdInfo->setCellText(row, column, cellText(row, column));
            if (aligned)
                grdInfo->setCellAlignment(row, column, columnLayout.alignment);
        }
    }
    // The grid selects the header row from column 1 to the last column.
    grdInfo->setCurrentRow(0);
    grdInfo->setCurrentColumn(1);
    grdInfo->setEndColumn(grdInfo->columnCount() - 1);
    if (count > 0)
        grdInfo->setTopRow(1);
    // With the sort state reset, a first header click on column 0 toggles to order 2, and a click
    // on any other column starts at order 1.
    nSortCol = 0;
    nSortOrder = 1;
}

void frmInfoList::SaveSettings()
{
    // The adapter is built the same way as in LoadSettings, so both work on the same window.
    ListSettingsAdapter settings(*this, subWindow() ? static_cast<QWidget *>(subWindow()) : this);
    SaveFormSettings(m_state, settings);
}

void frmInfoList::LoadSettings()
{
    ListSettingsAdapter settings(*this, subWindow() ? static_cast<QWidget *>(subWindow()) : this);
    LoadFormSettings(m_state, settings);
}

void frmInfoList::subWindowActivated()
{
    // The highlight shows only while this kind of entry has a selection.
    grdInfo->setHighlightMode(selectionIndex() != 0 ? HighlightMode::Always : HighlightMode::Never);
}

bool frmInfoList::eventFilter(QObject *watched, QEvent *event)
{
    // A close from the user hides the sub-window and is ignored, and returning true stops it. A
    // close for exit is let through after the settings are saved.
    if (watched == subWindow() && event->type() == QEvent::Close) {
        if (!m_closingForExit) {
            // Closed by the user: only hidden, with its rows and sort state kept.
            grdInfo->setHighlightMode(HighlightMode::Never);
            subWindow()->hide();
            event->ignore();
        }
        // Hidden first, so that a list the user closed stays closed at the next start.
        SaveSettings();
        return !m_closingForExit;
    }
    return QWidget::eventFilter(watched, event);
}

void frmInfoList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The stretching column is refitted after every resize.
    FitGridToWindow(*this);
}

void frmInfoList::gridPressed(Qt::MouseButton button)
{
    bRightButton = button == Qt::RightButton;
}

void frmInfoList::grdInfo_Click()
{
    // A right-button click neither sorts nor selects.
    if (bRightButton)
        return;
    const int row = grdInfo->mouseRow();
    m_windows.HighlightOnly(m_kind);
    // A click on the header row sorts by the clicked column.
    if (row == 0) {
        SortGridByColumn(m_state, m_kind, *grdInfo, nSortCol, nSortOrder);
        return;
    }
    // A click on a row of a list that holds no selection selects it even when the grid's own
    // selection did not change.
    if (selectionIndex() == 0)
        selectEntry(GetSelectedRowNo(*grdInfo));
}

void frmInfoList::gridSelectionChanged()
{
    // A selection change that comes from a header press is left to the sort.
    if (grdInfo->mouseRow() == 0)
        return;
    selectEntry(GetSelectedRowNo(*grdInfo));
}

void frmInfoList::selectEntry(qint16 n)
{
    m_windows.pick(m_kind, n);
}

void frmInfoList::grdInfo_DblClick()
{
    if (const std::optional<QPoint> point = EntryMapPoint(m_state, m_kind, selectionIndex()))
        m_windows.centreMap(*point);
}

void FitGridToWindow(frmInfoList &frm)
{
    // A minimized sub-window is skipped, so its tiny size does not shrink the column.
    if (const QMdiSubWindow *sub = frm.subWindow(); sub && sub->isMinimized())
        return;
    ListGrid &grid = *frm.grdInfo;
    const int stretch = frm.stretchColumn();
    if (stretch < 0 || stretch >= grid.columnCount())
        return;
    // The stretching column gets what the window's width leaves after the visible columns before
    // it. For example, 9000 twips wide with 7000 used gives 2000, and with 8950 used gives 50,
    // which is raised to 100.
    const qint64 clientWidth = PixelsToTwips(frm.width(), LogicalDpiX(frm));
    qint64 used = 0;
    for (int column = 0; column < stretch; ++column) {
        if (grid.isColumnVisible(column))
            used += grid.columnWidth(column);
    }
    const qint64 rest = clientWidth - used;
    // At least 100 twips, and clamped to INT_MAX, since the column width is an int.
    grid.setColumnWidth(stretch, rest < 100 ? 100 : int(std::min<qint64>(rest, INT_MAX)));
}

void SortGridByColumn(const PublicModule &state, ListWindow owner, ListGrid &grd, qint16 &nSortCol,
                      qint16 &nSortOrder)
{
    int k = grd.mouseColumn();
    if (k < 0 || k >= grd.columnCount())
        return;
    // A click on the column titled 列車名 sorts by the grid's last column instead.
    if (grd.cellText(0, k) == u"列車名")
        k = grd.columnCount() - 1;
    grd.setCurrentColumn(k);
    // A new column starts at order 1, and a repeated click toggles between 1 and 2; order 2 passes
    // true to sortByCurrentColumn.
    if (k != nSortCol)
        nSortOrder = 1;
    else
        nSortOrder = nSortOrder == 1 ? 2 : 1;

    qint16 nKeep = 0;
    // When this list's own kind has no selection, the highlight is turned off and no row is kept.
    // Otherwise nKeep takes the first non-zero selection, in the order station, route, train.
    const bool noneOfItsOwn = (owner == ListWindow::Station && state.nSelectStation == 0) ||
                              (owner == ListWindow::Route && state.nSelectRoute == 0) ||
                              (owner == ListWindow::Train && state.nSelectTrain == 0);
    if (noneOfItsOwn) {
        grd.setHighlightMode(HighlightMode::Never);
    } else {
        nKeep = state.nSelectStation != 0 ? state.nSelectStation
                : state.nSelectRoute != 0 ? state.nSelectRoute
                                          : state.nSelectTrain;
    }

    grd.sortByCurrentColumn(nSortOrder == 2);

    // After the sort, the kept entry's row is found by its number and selected again. Row 0, the
    // header, means it was not found.
    if (const qint16 row = FindGridRow(grd, nKeep); row != 0 && nKeep != 0) {
        grd.setCurrentRow(row);
        grd.setEndRow(row);
    }
    grd.setCurrentColumn(1);
    grd.setEndColumn(grd.columnCount() - 1);
    if (grd.rowCount() > 1)
        grd.setTopRow(1);
    // Stored after the sort, so the next click on the same column toggles the order.
    nSortCol = qint16(k);
}

qint16 GetSelectedRowNo(ListGrid &grd)
{
    // When the selection spans several rows, it collapses to its end row across the full width.
    if (grd.endRow() != grd.currentRow()) {
        grd.setCurrentRow(grd.endRow());
        grd.setCurrentColumn(1);
        grd.setEndColumn(grd.columnCount() - 1);
    }
    // The entry's number is read from column 0 of the current row.
    return CellNumber(grd.cellText(grd.currentRow(), 0));
}

qint16 FindGridRow(const ListGrid &grd, qint16 nNo)
{
    // Narrowed to qint16 like the entry numbers; callers treat 0 as no row, since row 0 is the
    // header.
    return qint16(grd.cells().findRowByNumber(nNo));
}
