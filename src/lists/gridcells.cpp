#include "gridcells.h"

#include "numbers.h"

#include <QCollator>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace {

const QString kEmpty;

} // namespace

void GridCells::clear()
{
    std::fill(m_text.begin(), m_text.end(), QString());
    std::fill(m_alignment.begin(), m_alignment.end(), CellAlignment::Default);
}

void GridCells::resize(int rows, int columns)
{
    rows = std::max(rows, 0);
    columns = std::max(columns, 0);
    if (rows == m_rows && columns == m_columns)
        return;
    std::vector<QString> text(std::size_t(rows) * std::size_t(columns));
    std::vector<CellAlignment> alignment(text.size(), CellAlignment::Default);
    for (int r = 0; r < std::min(rows, m_rows); ++r) {
        for (int c = 0; c < std::min(columns, m_columns); ++c) {
            text[std::size_t(r) * columns + c] = std::move(m_text[index(r, c)]);
            alignment[std::size_t(r) * columns + c] = m_alignment[index(r, c)];
        }
    }
    m_rows = rows;
    m_columns = columns;
    m_text = std::move(text);
    m_alignment = std::move(alignment);
}

const QString &GridCells::text(int row, int column) const
{
    return contains(row, column) ? m_text[index(row, column)] : kEmpty;
}

void GridCells::setText(int row, int column, const QString &text)
{
    if (contains(row, column))
        m_text[index(row, column)] = text;
}

CellAlignment GridCells::alignment(int row, int column) const
{
    return contains(row, column) ? m_alignment[index(row, column)] : CellAlignment::Default;
}

void GridCells::setAlignment(int row, int column, CellAlignment alignment)
{
    if (contains(row, column))
        m_alignment[index(row, column)] = alignment;
}

void GridCells::sortRows(int column, bool descending, const QCollator &collator)
{
    if (column < 0 || column >= m_columns || m_rows <= 2)
        return;

    // One key per row, made once: the collator's sort keys compare far faster than the
    // collator itself, and a sort compares each row many times.
    struct Key
    {
        bool numeric;
        double number;
        std::optional<QCollatorSortKey> text;
    };
    const int dataRows = m_rows - 1;
    std::vector<Key> keys;
    keys.reserve(dataRows);
    for (int r = 1; r < m_rows; ++r) {
        const QString &cell = m_text[index(r, column)];
        double number = 0;
        if (IsNumericCell(cell, &number))
            keys.push_back({true, number, std::nullopt});
        else
            keys.push_back({false, 0, collator.sortKey(cell)});
    }
    auto less = [&keys](int a, int b) {
        const Key &ka = keys[a];
        const Key &kb = keys[b];
        if (ka.numeric != kb.numeric)
            return ka.numeric;
        if (ka.numeric)
            return ka.number < kb.number;
        return ka.text->compare(*kb.text) < 0;
    };
    std::vector<int> order(dataRows);
    std::iota(order.begin(), order.end(), 0);
    if (descending)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(b, a); });
    else
        std::stable_sort(order.begin(), order.end(), less);

    std::vector<QString> text(m_text.size());
    std::vector<CellAlignment> alignment(m_alignment.size());
    for (int c = 0; c < m_columns; ++c) {
        text[c] = std::move(m_text[c]);
        alignment[c] = m_alignment[c];
    }
    for (int to = 0; to < dataRows; ++to) {
        const int from = order[to] + 1;
        for (int c = 0; c < m_columns; ++c) {
            text[index(to + 1, c)] = std::move(m_text[index(from, c)]);
            alignment[index(to + 1, c)] = m_alignment[index(from, c)];
        }
    }
    m_text = std::move(text);
    m_alignment = std::move(alignment);
}

int GridCells::findRowByNumber(int number) const
{
    if (m_columns == 0)
        return 0;
    for (int r = 1; r < m_rows; ++r) {
        if (CellNumber(m_text[index(r, 0)]) == number)
            return r;
    }
    return 0;
}

qint16 CellNumber(const QString &text)
{
    return roundAndClampToInt16(leadingDecimal(text));
}

bool IsNumericCell(const QString &text, double *value)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    // Digits, one optional sign at the start and one optional decimal point; nothing else, so
    // that a name starting with a digit still sorts as text.
    bool seenDigit = false;
    bool seenPoint = false;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (c >= u'0' && c <= u'9')
            seenDigit = true;
        else if (c == u'.' && !seenPoint)
            seenPoint = true;
        else if (!((c == u'-' || c == u'+') && i == 0))
            return false;
    }
    if (!seenDigit)
        return false;
    *value = trimmed.toDouble();
    return std::isfinite(*value);
}
