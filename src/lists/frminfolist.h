#pragma once

#include "gridcells.h"
#include "listhighlight.h"

#include <QString>
#include <QStringView>
#include <QWidget>

#include <vector>

struct PublicModule;
class ListGrid;
class ProgramWindows;
class QMdiSubWindow;

// What the three list windows share: one grid that fills the window, one row per table entry,
// sorting by a click on a column title, and a selection that becomes the program's selection
// and is highlighted on the map. Each list says its columns, its cell texts and its highlight.
class frmInfoList : public QWidget
{
    Q_OBJECT

public:
    ~frmInfoList() override;

    ListWindow kind() const { return m_kind; }
    // The window's name, also its section of the settings file.
    QString formName() const { return objectName(); }
    int helpContextId() const;
    QMdiSubWindow *subWindow() const;

    // Sets up the grid's columns, the title row's height and the default widths, then fills
    // it. Run once, right after the frame put the window into its sub-window.
    void setUpGrid();

    // Fills the grid from the table in table order, with no data row selected.
    void SetData();

    // Centres the map on the selection (a station's point, a route's or train's first station;
    // nothing while no route or train is selected) and, while no dialog is open, brings the map
    // forward and redraws it.
    void grdInfo_DblClick();

    // The window's highlight method: "Draw" in the selection colours, "Clear" in the normal
    // ones; both set the map's caption. Index 0, or one beyond the table, does nothing.
    virtual void HighlightSelect(qint16 n, QStringView strOption) = 0;

    // The window's selection index in the shared state.
    qint16 &selectionIndex();

    // Writes the window's section of the settings file: placement, visibility, state and
    // column widths. Applies it at load.
    void SaveSettings();
    void LoadSettings();

    // Set by the frame before it closes the window for good at the end of a run; until then a
    // close only hides the window.
    void setClosingForExit(bool exiting) { m_closingForExit = exiting; }

    ListGrid *grdInfo;

    // Sort state: the column last sorted by and its order (1 ascending, 2 descending); after
    // filling, the rows count as sorted ascending by "No.".
    qint16 nSortCol = 0;
    qint16 nSortOrder = 1;
    // The last press on the grid was made with the right button.
    bool bRightButton = false;

    struct Column
    {
        QString title;
        CellAlignment alignment;
        int defaultWidth; // twips
    };
    const std::vector<Column> &columns() const { return m_columns; }
    // The column that takes the width the others leave.
    int stretchColumn() const;

protected:
    frmInfoList(PublicModule &state, ProgramWindows &windows, ListWindow kind, const QString &name,
                const QString &caption, std::vector<Column> columns, QWidget *parent);

    // The text of a data cell for table entry `entry`.
    virtual QString cellText(int entry, int column) const = 0;
    virtual int entryCount() const = 0;

    virtual void gridSelectionChanged();

    // Makes the entry the program's only selection and draws it.
    void selectEntry(qint16 n);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    PublicModule &m_state;
    ProgramWindows &m_windows;

private:
    void gridPressed(Qt::MouseButton button);
    void grdInfo_Click();
    void subWindowActivated();

    ListWindow m_kind;
    std::vector<Column> m_columns;
    bool m_closingForExit = false;
};

// Routines every list uses.

// Stretches the list's stretch column to the window's width (at least 100 twips), counting only
// the columns before it that are in view. Nothing while the window is minimised.
void FitGridToWindow(frmInfoList &frm);

// A click on the title row: sorts the rows by the column under the pointer ("列車名" sorts by
// the hidden reading column), ascending unless the same column was sorted ascending last, and
// selects the row of the list's selection again, or switches the highlight off when the list
// holds none. Updates the sort state.
void SortGridByColumn(const PublicModule &state, ListWindow owner, ListGrid &grd, qint16 &nSortCol,
                      qint16 &nSortOrder);

// The table index of the grid's current row, from its "No." cell. A selection over several rows
// first shrinks to its end row alone.
qint16 GetSelectedRowNo(ListGrid &grd);

// The data row whose "No." cell holds the index, or 0.
qint16 FindGridRow(const ListGrid &grd, qint16 nNo);
