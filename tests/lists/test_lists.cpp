#include "framefixture.h"
#include "frminforoute.h"
#include "frminfostation.h"
#include "frminfotrain.h"
#include "frmmainmdi.h"
#include "frmmap.h"
#include "listgrid.h"
#include "mapcanvas.h"
#include "profilefile.h"
#include "publicmodule.h"
#include "startup.h"
#include "testsupport.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace testsupport;

namespace {

class ListsTest : public FrameFixture
{
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        showFrame();
        // Every slot its own colour, so that a point drawn in the wrong slot shows.
        state.lColor = kDistinctSlotColors;
        frame->mnuWindowFour_Click();
        map()->repaint();
    }

    frmInfoStation *stations() const { return frame->windows().station; }
    frmInfoRoute *routes() const { return frame->windows().route; }
    frmInfoTrain *trains() const { return frame->windows().train; }

    static void mouse(ListGrid *grid, int row, int column, Qt::MouseButton button = Qt::LeftButton)
    {
        const auto [widget, point] = grid->cellPoint(row, column);
        QTest::mouseClick(widget, button, {}, point);
    }
    static std::vector<QString> columnTexts(const ListGrid *grid, int column)
    {
        std::vector<QString> texts;
        for (int row = 1; row < grid->rowCount(); ++row)
            texts.push_back(grid->cellText(row, column));
        return texts;
    }
    static std::vector<QString> strings(std::initializer_list<const char *> texts)
    {
        std::vector<QString> result;
        for (const char *text : texts)
            result.push_back(u8(text));
        return result;
    }

    // The colour of the map picture at a station's point.
    QRgb stationPixel(qint16 station) const
    {
        const StationRecord &s = state.StationTable[station];
        return map()->canvas().image().pixel(MapToScreen(state, s.nStationX, s.nStationY));
    }
    static QRgb colour(ColorSlot slot) { return ExpectedPixel(kDistinctSlotColors[slot]); }
    void centreOn(qint16 station)
    {
        map()->view().nViewCenterX = state.StationTable[station].nStationX;
        map()->view().nViewCenterY = state.StationTable[station].nStationY;
        map()->DrawMap();
    }
};

} // namespace

TEST_F(ListsTest, ListsAreFilledInTableOrderWithTitlesSectionsAndNoSelection)
{
    const ListGrid *grid = trains()->grdInfo;
    ASSERT_EQ(grid->rowCount(), 5);
    ASSERT_EQ(grid->columnCount(), 5);
    const char *titles[] = {"No.", "種類", "列車名", "走行区間", "列車名（仮名）"};
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(grid->cellText(0, column), u8(titles[column]));
    EXPECT_EQ(columnTexts(grid, 0), strings({"1", "2", "3", "4"}));
    EXPECT_EQ(grid->cellText(1, 3), u8("東京～博多"));
    EXPECT_EQ(grid->cellText(4, 4), u8("らくらくはりま"));
    EXPECT_EQ(grid->columnWidth(4), 0);
    EXPECT_EQ(grid->cells().alignment(1, 0), CellAlignment::Center);
    EXPECT_EQ(grid->cells().alignment(1, 2), CellAlignment::Left);
    EXPECT_EQ(grid->cells().alignment(1, 4), CellAlignment::Default);
    EXPECT_EQ(grid->cells().alignment(0, 4), CellAlignment::Default);
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->endColumn(), 4);
    EXPECT_EQ(stations()->grdInfo->cellText(15, 3), u8("福岡県"));
    EXPECT_EQ(routes()->grdInfo->cellText(3, 3), u8("東京～神戸"));
}

TEST_F(ListsTest, TheTitleRowIsOneAndAHalfDataRowsRoundedHalfToEven)
{
    const std::pair<int, int> cases[] = {{250, 375}, {245, 368}, {235, 352}, {15, 22}};
    for (const auto &[dataRow, titleRow] : cases) {
        SCOPED_TRACE(dataRow);
        frmInfoTrain list(state, frame->windows());
        list.grdInfo->setRowHeight(1, dataRow);
        list.setUpGrid();
        EXPECT_EQ(list.grdInfo->rowHeight(0), titleRow);
        EXPECT_EQ(list.grdInfo->rowHeight(1), dataRow);
    }
}

TEST_F(ListsTest, RouteSectionColumnShowsTheFixedTextOrTheCoursesEnds)
{
    struct Case
    {
        const char *name;
        const char *course;
        const char *section;
    };
    const Case cases[] = {
        {"上越線", "高崎～長岡", "長岡～高崎"},
        {"上越線 ", "高崎～長岡", "高崎～長岡"}, // a trailing blank is another name
        {"予讃線", "高松～宇和島", "宇和島～高松"},
        {"室蘭本線", "長万部～東室蘭～岩見沢", "長万部～岩見沢"},
        {"小野田線", "", "宇部新川～小野田"},
        {"短い線", "東京", "東京～東京"},
        {"空の線", "", "～"},
        {"印付き", "東京●～品川○", "東京～品川"},
    };
    for (const Case &c : cases) {
        state.RouteTable[1].strRouteName = u8(c.name);
        state.RouteTable[1].strRouteCourse = u8(c.course);
        routes()->SetData();
        EXPECT_EQ(routes()->grdInfo->cellText(1, 3), u8(c.section)) << c.name;
    }
}

TEST_F(ListsTest, PickingAStationARouteThenATrainRedrawsTheMapAndCaptions)
{
    centreOn(5); // 名古屋, on both Shinkansen and the main line
    mouse(stations()->grdInfo, 5, 1);
    EXPECT_EQ(state.nSelectStation, 5);
    EXPECT_EQ(map()->windowTitle(), u8("路線地図 - 名古屋（なごや／愛知県）"));
    EXPECT_EQ(stationPixel(5), colour(lColorSelectStation));
    EXPECT_EQ(stations()->grdInfo->highlightMode(), HighlightMode::Always);

    mouse(routes()->grdInfo, 1, 1); // 東海道新幹線
    EXPECT_EQ(state.nSelectStation, 0);
    EXPECT_EQ(state.nSelectRoute, 1);
    EXPECT_EQ(map()->windowTitle(), u8("路線地図 - 東海道新幹線［東京～新大阪］"));
    EXPECT_EQ(stationPixel(5), colour(lColorSelectRouteStation));
    EXPECT_EQ(stations()->grdInfo->highlightMode(), HighlightMode::Never);
    // A station off the course is back in the unselected colour.
    centreOn(6);
    mouse(routes()->grdInfo, 2, 1); // 山陽新幹線: 京都 is not on it
    EXPECT_EQ(stationPixel(6), colour(lColorNoSelectStation));
    EXPECT_EQ(stationPixel(7), colour(lColorSelectRouteStation)); // 新大阪

    centreOn(12); // 姫路: the のぞみ passes it on the Sanyo Shinkansen
    mouse(trains()->grdInfo, 1, 2);
    EXPECT_EQ(state.nSelectRoute, 0);
    EXPECT_EQ(state.nSelectTrain, 1);
    EXPECT_EQ(map()->windowTitle(), u8("路線地図 - 新幹線 のぞみ［東京～博多］"));
    EXPECT_EQ(stationPixel(12), colour(lColorSelectTrainStationNone)); // passes
    EXPECT_EQ(stationPixel(9), colour(lColorSelectTrainStationPart));  // 新神戸○
    EXPECT_EQ(stationPixel(13), colour(lColorSelectTrainStationAll));  // 岡山

    // The same picture comes back from a full redraw.
    const QImage shown = map()->canvas().image();
    map()->DrawMap();
    EXPECT_EQ(map()->canvas().image(), shown);
}

TEST_F(ListsTest, ReselectingTheSelectedTrainOrClickingWithTheRightButtonDrawsNothing)
{
    ListGrid *grid = trains()->grdInfo;
    mouse(grid, 2, 1);
    ASSERT_EQ(state.nSelectTrain, 2);
    // A right click on a title neither sorts nor selects; with the pointer last on the title
    // row, an arrow key moves the grid to the next row without picking its train.
    mouse(grid, 0, 1, Qt::RightButton);
    EXPECT_EQ(grid->cellText(1, 2), u8("のぞみ"));
    grid->view()->setFocus();
    QTest::keyClick(grid->view(), Qt::Key_Down);
    ASSERT_EQ(grid->currentRow(), 3);
    ASSERT_EQ(state.nSelectTrain, 2);

    // Back on the selected train's row: the selection changes, but it is the same train, so
    // nothing is drawn and the caption stays.
    map()->setWindowTitle(u8("marker"));
    const QImage before = map()->canvas().image();
    mouse(grid, 2, 3);
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(state.nSelectTrain, 2);
    EXPECT_EQ(map()->windowTitle(), u8("marker"));
    EXPECT_EQ(map()->canvas().image(), before);
}

TEST_F(ListsTest, TitleClicksSortBothWaysAndKeepTheSelectedRow)
{
    ListGrid *grid = stations()->grdInfo;
    mouse(grid, 0, 0); // "No." counts as sorted ascending after filling
    EXPECT_EQ(grid->cellText(1, 0), u8("15"));
    mouse(grid, 0, 0);
    EXPECT_EQ(grid->cellText(1, 0), u8("1"));

    mouse(grid, 3, 1); // 新横浜
    ASSERT_EQ(state.nSelectStation, 3);
    mouse(grid, 0, 2); // by reading, ascending
    EXPECT_EQ(grid->cellText(1, 2), u8("おおさか"));
    EXPECT_EQ(grid->cellText(grid->currentRow(), 1), u8("新横浜"));
    EXPECT_EQ(grid->currentColumn(), 1);
    EXPECT_EQ(grid->endColumn(), 3);
    EXPECT_EQ(grid->highlightMode(), HighlightMode::Always);
    EXPECT_EQ(state.nSelectStation, 3); // the sort's own selection selects nothing new
    mouse(grid, 0, 2);                  // descending
    EXPECT_EQ(grid->cellText(1, 2), u8("よこはま"));
    EXPECT_EQ(grid->cellText(grid->currentRow(), 1), u8("新横浜"));
    EXPECT_EQ(grid->topRow(), 1);

    // A list without a selection of its own shows none after sorting.
    ListGrid *trainGrid = trains()->grdInfo;
    mouse(trainGrid, 0, 2); // "列車名" sorts by the hidden reading
    EXPECT_EQ(columnTexts(trainGrid, 2), strings({"こだま", "のぞみ", "ひかり", "らくラクはりま"}));
    EXPECT_EQ(trains()->nSortCol, 4);
    EXPECT_EQ(trainGrid->highlightMode(), HighlightMode::Never);
    mouse(trainGrid, 0, 2);
    EXPECT_EQ(trainGrid->cellText(1, 2), u8("らくラクはりま"));
    mouse(trainGrid, 0, 1); // "種類" groups the kinds
    EXPECT_EQ(columnTexts(trainGrid, 1), strings({"新幹線", "新幹線", "新幹線", "特急"}));
}

TEST_F(ListsTest, DragOverRowsEndsWithTheLastRowAloneSelected)
{
    ListGrid *grid = stations()->grdInfo;
    const auto [widget, from] = grid->cellPoint(2, 1);
    const QPoint to = grid->cellPoint(6, 1).second;
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    for (int row = 3; row <= 6; ++row)
        QTest::mouseMove(widget, grid->cellPoint(row, 1).second);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
    EXPECT_EQ(grid->currentRow(), 6);
    EXPECT_EQ(grid->endRow(), 6);
    EXPECT_EQ(state.nSelectStation, 6);
    EXPECT_EQ(map()->windowTitle(), u8("路線地図 - 京都（きょうと／京都府）"));
}

TEST_F(ListsTest, ArrowKeysMoveTheSelection)
{
    ListGrid *grid = routes()->grdInfo;
    mouse(grid, 1, 1);
    grid->view()->setFocus();
    QTest::keyClick(grid->view(), Qt::Key_Down);
    EXPECT_EQ(state.nSelectRoute, 2);
    QTest::keyClick(grid->view(), Qt::Key_End);
    EXPECT_EQ(state.nSelectRoute, 4);
    QTest::keyClick(grid->view(), Qt::Key_Up);
    EXPECT_EQ(state.nSelectRoute, 3);
}

TEST_F(ListsTest, DoubleClicksCentreTheMapOnTheSelectionOrDoNothingWithoutOne)
{
    ListGrid *grid = trains()->grdInfo;
    const auto [widget, point] = grid->cellPoint(3, 1);
    // What a double-click delivers: press, release, double-click, release.
    QTest::mouseClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, point);
    ASSERT_EQ(state.nSelectTrain, 3);
    EXPECT_EQ(map()->view().nViewCenterX, state.StationTable[1].nStationX); // こだま: 東京
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), map()->subWindow());

    // The route list holds no selection: nothing moves.
    map()->view().nViewCenterX = 1234;
    routes()->grdInfo_DblClick();
    EXPECT_EQ(map()->view().nViewCenterX, 1234);

    // With a dialog open only the centre moves; the map is not brought forward.
    frame->mdiArea()->setActiveSubWindow(stations()->subWindow());
    mouse(stations()->grdInfo, 15, 1); // 博多
    state.bDialogClosed = false;
    stations()->grdInfo_DblClick();
    EXPECT_NE(map()->view().nViewCenterX, 1234);
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), stations()->subWindow());
}

TEST_F(ListsTest, TheStretchedColumnFillsTheWindowAndNeverGoesBelowOneHundredTwips)
{
    QMdiSubWindow *sub = trains()->subWindow();
    sub->resize(600, 300);
    const ListGrid *grid = trains()->grdInfo;
    const int clientTwips = trains()->width() * 15; // 96 dpi offscreen
    EXPECT_EQ(grid->columnWidth(3), clientTwips - 500 - 1000 - 1600);
    EXPECT_EQ(grid->columnWidth(4), 0);
    sub->resize(120, 300);
    EXPECT_EQ(grid->columnWidth(3), 100);

    const int before = grid->columnWidth(3);
    sub->showMinimized();
    EXPECT_EQ(grid->columnWidth(3), before);
}

TEST_F(ListsTest, ClosingAListHidesItAndStoresItsColumnsWhichLoadSafely)
{
    mouse(stations()->grdInfo, 2, 1);
    stations()->grdInfo->setColumnWidth(1, 1440);
    stations()->subWindow()->close();
    EXPECT_TRUE(stations()->subWindow()->isHidden());
    EXPECT_EQ(stations()->grdInfo->highlightMode(), HighlightMode::Never);
    EXPECT_EQ(stations()->grdInfo->rowCount(), 16); // still loaded

    ProfileFile profile(ini());
    EXPECT_EQ(profile.readString(u8("frmInfoStation"), u8("Visible"), QString(), 9), u8("False"));
    EXPECT_EQ(profile.readInt(u8("frmInfoStation"), u8("grdInfo.ColWidth(1)"), 0), 1440);

    // Hand-edited widths: negative or absurd ones fall back, the reading column stays hidden.
    profile.writeString(u8("frmInfoTrain"), u8("grdInfo.ColWidth(1)"), u8("-5"));
    profile.writeString(u8("frmInfoTrain"), u8("grdInfo.ColWidth(2)"), u8("999999999"));
    profile.writeString(u8("frmInfoTrain"), u8("grdInfo.ColWidth(0)"), u8("700"));
    profile.writeString(u8("frmInfoTrain"), u8("grdInfo.ColWidth(4)"), u8("3000"));
    trains()->LoadSettings();
    const ListGrid *grid = trains()->grdInfo;
    EXPECT_EQ(grid->columnWidth(0), 700);
    EXPECT_EQ(grid->columnWidth(1), 1000);
    EXPECT_EQ(grid->columnWidth(2), 1600);
    EXPECT_EQ(grid->columnWidth(4), 0);
}
