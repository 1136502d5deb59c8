#include "gridcells.h"
#include "testsupport.h"

#include <QCollator>
#include <QLocale>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// A one-column-of-keys grid: column 0 numbers the rows, column 1 holds the keys.
GridCells gridOf(const std::vector<const char *> &keys)
{
    GridCells cells;
    cells.resize(int(keys.size()) + 1, 2);
    cells.setText(0, 0, u8("No."));
    cells.setText(0, 1, u8("key"));
    for (int i = 0; i < int(keys.size()); ++i) {
        cells.setText(i + 1, 0, QString::number(i + 1));
        cells.setText(i + 1, 1, u8(keys[i]));
    }
    return cells;
}

std::vector<QString> column(const GridCells &cells, int c)
{
    std::vector<QString> texts;
    for (int r = 1; r < cells.rowCount(); ++r)
        texts.push_back(cells.text(r, c));
    return texts;
}

std::vector<QString> strings(std::initializer_list<const char *> texts)
{
    std::vector<QString> result;
    for (const char *text : texts)
        result.push_back(u8(text));
    return result;
}

const QCollator &japanese()
{
    static const QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    return collator;
}

} // namespace

TEST(GridCellsTest, SortsNumbersByValueTextByCollationAndKeepsTiesInOrder)
{
    struct Case
    {
        const char *name;
        std::vector<const char *> keys;
        bool descending;
        std::vector<QString> expected;
    };
    const Case cases[] = {
        {"numbers by value", {"10", "9", "100", "-1", "2.5"}, false,
         strings({"-1", "2.5", "9", "10", "100"})},
        {"numbers descending", {"10", "9", "100"}, true, strings({"100", "10", "9"})},
        {"kana in gojuon order", {"はかた", "あおもり", "なごや", "かごしま"}, false,
         strings({"あおもり", "かごしま", "なごや", "はかた"})},
        {"numbers before text", {"b", "3", "a", "1"}, false, strings({"1", "3", "a", "b"})},
        {"a name that starts with a digit is text", {"2nd", "10"}, false,
         strings({"10", "2nd"})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GridCells cells = gridOf(c.keys);
        cells.sortRows(1, c.descending, japanese());
        EXPECT_EQ(column(cells, 1), c.expected);
    }

    // Equal keys keep their order both ways; rows move whole, the title row stays.
    GridCells cells = gridOf({"特急", "新幹線", "特急", "新幹線"});
    cells.sortRows(1, false, japanese());
    EXPECT_EQ(column(cells, 0), strings({"2", "4", "1", "3"}));
    cells.sortRows(1, true, japanese());
    EXPECT_EQ(column(cells, 0), strings({"1", "3", "2", "4"}));
    EXPECT_EQ(cells.text(0, 1), u8("key"));
}

TEST(GridCellsTest, FindsRowsByTheirNumberAfterSorting)
{
    GridCells cells = gridOf({"c", "a", "b"});
    cells.sortRows(1, false, japanese());
    EXPECT_EQ(cells.findRowByNumber(2), 1);
    EXPECT_EQ(cells.findRowByNumber(3), 2);
    EXPECT_EQ(cells.findRowByNumber(1), 3);
    EXPECT_EQ(cells.findRowByNumber(0), 0); // row 0 is never examined
    EXPECT_EQ(cells.findRowByNumber(4), 0);
    EXPECT_EQ(GridCells().findRowByNumber(1), 0);
}

TEST(GridCellsTest, CellNumbersReadLikeTheNoColumn)
{
    EXPECT_EQ(CellNumber(u8("42")), 42);
    EXPECT_EQ(CellNumber(u8(" 7 ")), 7);
    EXPECT_EQ(CellNumber(u8("No.")), 0);
    EXPECT_EQ(CellNumber(u8("")), 0);
    EXPECT_EQ(CellNumber(u8("99999")), 32767);
}

TEST(GridCellsTest, ResizeKeepsCellsAndOutOfRangeIsHarmless)
{
    GridCells cells = gridOf({"a", "b"});
    cells.resize(5, 3);
    EXPECT_EQ(cells.text(2, 1), u8("b"));
    EXPECT_TRUE(cells.text(4, 2).isEmpty());
    cells.setText(9, 9, u8("x"));
    EXPECT_TRUE(cells.text(9, 9).isEmpty());
    cells.resize(2, 1);
    EXPECT_EQ(cells.text(1, 0), u8("1"));
    EXPECT_TRUE(cells.text(1, 1).isEmpty());
}
