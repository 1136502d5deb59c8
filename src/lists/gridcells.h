#pragma once

#include <QString>

#include <vector>

class QCollator;

// How a cell's text sits in its cell. Default is the grid's own alignment, which only the train
// list's hidden reading column keeps.
enum class CellAlignment : quint8 { Default, Left, Center };

// The cells of a list grid without any widget: rows x columns of text with an alignment each.
// Row 0 is the title row and column 0 the "No." column; sorting moves data rows only.
class GridCells
{
public:
    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }

    // Empties every cell and keeps the size.
    void clear();
    // New cells are empty; cells of the rows or columns kept keep their text.
    void resize(int rows, int columns);

    // Out-of-range cells read as empty and ignore writes.
    const QString &text(int row, int column) const;
    void setText(int row, int column, const QString &text);
    CellAlignment alignment(int row, int column) const;
    void setAlignment(int row, int column, CellAlignment alignment);

    // Sorts rows 1..last by the column: ascending or descending, rows with equal keys in their
    // present order. Two numbers compare by value, a number comes before a text, and two texts
    // compare by the collator.
    void sortRows(int column, bool descending, const QCollator &collator);

    // The first data row whose column 0 reads as the number, or 0 when none does.
    int findRowByNumber(int number) const;

private:
    int index(int row, int column) const { return row * m_columns + column; }
    bool contains(int row, int column) const
    {
        return row >= 0 && row < m_rows && column >= 0 && column < m_columns;
    }

    int m_rows = 0;
    int m_columns = 0;
    std::vector<QString> m_text;
    std::vector<CellAlignment> m_alignment;
};

// The number a cell's text stands for, read like the table index in the "No." column: leading
// blanks skipped, the leading decimal number taken, text without one reads 0. Rounded half to
// even and held to 16 bits.
qint16 CellNumber(const QString &text);

// Whether the whole text is a decimal number (blanks around it allowed), so that it sorts by
// value; the number in *value.
bool IsNumericCell(const QString &text, double *value);
