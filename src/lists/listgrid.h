#pragma once

#include "gridcells.h"
#include "listhighlight.h"

#include <QWidget>

#include <utility>

class QAbstractButton;
class QCollator;
class QHeaderView;
class QTableView;
class ListGridModel;

// The grid of a list window: a title row (row 0) and a "No." column (column 0) that stay in
// place and are drawn like headers, data rows below. It offers the operations the lists are
// built on and nothing of the lists themselves.
//
// Selection: a current cell (currentRow, currentColumn) and a selection end (endRow, endColumn);
// the selection is the rectangle between them. Setting the current row or column moves the end
// to it. Every change of the selection, by the user or by the program, raises selectionChanged
// at once, nested inside the setter. A mouse press on a data row selects that row from column 1
// to the last column; a drag extends the selection to the row under the pointer; the arrow and
// page keys move the current row.
//
// Sizes are in twips (1/1440 inch), converted with the grid's logical DPI.
class ListGrid : public QWidget
{
    Q_OBJECT

public:
    explicit ListGrid(QWidget *parent = nullptr);
    ~ListGrid() override;

    // Empties every cell; the row and column counts stay.
    void clear();

    int rowCount() const;
    void setRowCount(int rows);
    int columnCount() const;
    void setColumnCount(int columns);

    int currentRow() const { return m_row; }
    void setCurrentRow(int row);
    int currentColumn() const { return m_column; }
    void setCurrentColumn(int column);
    int endRow() const { return m_endRow; }
    void setEndRow(int row);
    int endColumn() const { return m_endColumn; }
    void setEndColumn(int column);

    // The first data row shown below the title row.
    int topRow() const;
    void setTopRow(int row);

    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString &text);
    void setCellAlignment(int row, int column, CellAlignment alignment);
    // The same for the current cell.
    QString text() const { return cellText(m_row, m_column); }
    void setText(const QString &text) { setCellText(m_row, m_column, text); }
    void setAlignment(CellAlignment alignment) { setCellAlignment(m_row, m_column, alignment); }

    int columnWidth(int column) const;
    void setColumnWidth(int column, int twips);
    // Rows 1..last share one height; row 0 has its own.
    int rowHeight(int row) const;
    void setRowHeight(int row, int twips);
    // Whether any part of the column is inside the grid's view now.
    bool isColumnVisible(int column) const;

    // The cell under the pointer at the last mouse event on the grid; -1 outside the cells.
    int mouseRow() const { return m_mouseRow; }
    int mouseColumn() const { return m_mouseColumn; }

    HighlightMode highlightMode() const { return m_highlight; }
    void setHighlightMode(HighlightMode mode);

    // Sorts the data rows by the current column; see GridCells::sortRows.
    void sortByCurrentColumn(bool descending);

    // Where to send a mouse event to reach a cell: the widget that shows it and the cell's
    // centre in that widget's coordinates. For tests and automation.
    std::pair<QWidget *, QPoint> cellPoint(int row, int column) const;

    const GridCells &cells() const { return m_cells; }
    QTableView *view() const { return m_view; }

signals:
    void mouseDown(Qt::MouseButton button);
    void click();
    void dblClick();
    void selectionChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class ListGridModel;

    bool isSelected(int row, int column) const;
    void setSelection(int row, int column, int endRow, int endColumn);
    void refreshRows(int first, int last);
    void refreshAll();
    std::pair<int, int> cellAt(QObject *widget, QPoint pos) const;
    void applyColumnWidth(int column);
    void applyRowHeights();
    void moveCurrentRow(int row);
    int pixelsX(int twips) const;
    int pixelsY(int twips) const;
    void paintCorner(QWidget *corner);

    GridCells m_cells;
    ListGridModel *m_model;
    QTableView *m_view;
    QAbstractButton *m_corner = nullptr;
    std::vector<int> m_columnWidths; // twips
    int m_titleRowHeight = 360;      // twips
    int m_dataRowHeight = 240;       // twips
    int m_row = 0;
    int m_column = 0;
    int m_endRow = 0;
    int m_endColumn = 0;
    int m_mouseRow = 0;
    int m_mouseColumn = 0;
    bool m_dragging = false;
    bool m_pressWasDoubleClick = false;
    bool m_titlePressed = false;  // a press on a header is in progress
    bool m_columnResized = false; // ... and it has resized a column
    HighlightMode m_highlight = HighlightMode::Never;
};
