#include "dialogfixture.h"
#include "dlgstation.h"

#include <QPushButton>

using namespace testsupport;

namespace {

class StationDialog : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        dialog = std::make_unique<dlgStation>(state, windows, area.get());
    }

    // Opens the dialog as a press on the station does.
    void openFor(const char *station, const std::function<void()> &act)
    {
        const qint16 n = stationNo(station);
        ASSERT_NE(n, 0);
        runModal(*dialog, act, [&] { dialog->showForStation(n); });
    }

    std::unique_ptr<dlgStation> dialog;
};

} // namespace

TEST_F(StationDialog, ListsRoutesAndTrainsInTableOrderWithGridSectionsAndStopTexts)
{
    // A route with a fixed section text, and a train that passes the station once and stops
    // at it further on: the first occurrence counts.
    state.RouteTable[3].strRouteName = u8("上越線");
    windows.route->SetData();
    state.TrainTable[3].strTrainCourse = u8("東京～品川～名古屋●～京都～名古屋～新大阪");
    windows.train->SetData();
    // The list windows' own order does not matter.
    windows.route->grdInfo->setCurrentColumn(0);
    windows.route->grdInfo->sortByCurrentColumn(true);

    openFor("名古屋", [&] {
        EXPECT_EQ(dialog->windowTitle(), u8("駅情報 - 名古屋（なごや／愛知県）"));
        EXPECT_EQ(itemTexts(dialog->lbxRouteList),
                  QStringList({u8("東海道新幹線［東京～新大阪］ "), u8("上越線［長岡～高崎］ ")}));
        EXPECT_EQ(itemTexts(dialog->lbxTrainList),
                  QStringList({u8("新幹線 のぞみ［東京～博多］ (全線停車)"),
                               u8("新幹線 ひかり［東京～岡山］ (一部路線停車)"),
                               u8("新幹線 こだま［東京～新大阪］ (全線通過)")}));
        EXPECT_FALSE(dialog->OKButton->isEnabled());
        QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
    });
}

TEST_F(StationDialog, StationOnNoCourseGivesEmptyListsAndOkDoesNothing)
{
    state.StationTable[4].strStationName = u8("横浜X"); // on no course any more
    state.RebuildStationIndex();
    openFor("横浜X", [&] {
        EXPECT_EQ(dialog->lbxRouteList->count(), 0);
        EXPECT_EQ(dialog->lbxTrainList->count(), 0);
        EXPECT_FALSE(dialog->OKButton->isEnabled());
        dialog->OKButton->setEnabled(true); // even enabled, OK with nothing selected stays
        QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(state.bDialogClosed);
        QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
    });
    EXPECT_TRUE(state.bDialogClosed);
}

TEST_F(StationDialog, ClickInTheOtherListDropsTheFirstSelectionAndOkChoosesTheTrain)
{
    state.nSelectStation = 2;
    const qint16 himeji = stationNo("姫路");
    SetMapCenter(state, map->view(), state.StationTable[himeji].nStationX,
                 state.StationTable[himeji].nStationY);
    map->DrawMap();
    markStation(himeji);
    openFor("姫路", [&] {
        clickItem(dialog->lbxRouteList, 0);
        EXPECT_TRUE(dialog->OKButton->isEnabled());
        clickItem(dialog->lbxTrainList, 1); // らくラクはりま
        EXPECT_TRUE(dialog->lbxRouteList->selectedItems().isEmpty());
        EXPECT_EQ(dialog->lbxTrainList->selectedItems().size(), 1);
        QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
    });
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(state.bDialogClosed);
    EXPECT_EQ(state.nSelectStation, 0);
    EXPECT_EQ(state.nSelectRoute, 0);
    EXPECT_EQ(state.nSelectTrain, 4);
    const ListGrid &grid = *windows.train->grdInfo;
    EXPECT_EQ(grid.currentRow(), 4); // the list is in table order
    EXPECT_EQ(grid.endRow(), 4);
    EXPECT_EQ(grid.currentColumn(), 1);
    EXPECT_EQ(grid.endColumn(), 4);
    EXPECT_EQ(map->windowTitle(), u8("路線地図 - 特急 らくラクはりま［京都～姫路］"));
    // The map was redrawn after the dialog closed: the marker is gone and the train's section
    // shows its stops.
    EXPECT_EQ(stationPixel(himeji), PixelColor(state.lColor[lColorSelectTrainStationAll]));
}

TEST_F(StationDialog, FocusOnAButtonKeepsTheSelectionForOk)
{
    openFor("姫路", [&] {
        clickItem(dialog->lbxRouteList, 1); // 山陽本線
        dialog->CancelButton->setFocus();   // the focus leaves for a button
        EXPECT_EQ(dialog->lbxRouteList->selectedItems().size(), 1);
        QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
    });
    EXPECT_EQ(state.nSelectRoute, 4);
    EXPECT_EQ(map->windowTitle(), u8("路線地図 - 山陽本線［神戸～広島］"));
}

TEST_F(StationDialog, DoubleClickOnARouteSelectsItsRowAtTheTopOfTheList)
{
    // A sorted list: the row is found by its "No." cell, not by the table index.
    windows.route->grdInfo->setCurrentColumn(0);
    windows.route->grdInfo->sortByCurrentColumn(true);
    windows.route->subWindow()->resize(500, 90); // room for about one row: the list scrolls
    openFor("京都", [&] { doubleClickItem(dialog->lbxRouteList, 0); });
    EXPECT_EQ(state.nSelectRoute, 1);
    const ListGrid &grid = *windows.route->grdInfo;
    EXPECT_EQ(grid.cellText(4, 0), u8("1"));
    EXPECT_EQ(grid.currentRow(), 4);
    EXPECT_EQ(grid.topRow(), 4);
    EXPECT_EQ(map->windowTitle(), u8("路線地図 - 東海道新幹線［東京～新大阪］"));
}

TEST_F(StationDialog, CancelAndCloseBoxOnlyRedrawTheMap)
{
    state.nSelectStation = 3;
    for (int path = 0; path < 2; ++path) {
        SCOPED_TRACE(path);
        markStation(1);
        openFor("京都", [&] {
            clickItem(dialog->lbxRouteList, 0);
            if (path == 0)
                QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
            else
                dialog->close();
        });
        EXPECT_TRUE(state.bDialogClosed);
        EXPECT_EQ(state.nSelectStation, 3);
        EXPECT_EQ(state.nSelectRoute, 0);
        EXPECT_FALSE(stationMarked(1));
    }
}

// The map's press reaching this entry is the frame's wiring, tested with the frame.
TEST_F(StationDialog, ShowForStationRunsModallyCaptionedWithThePressedStation)
{
    QString caption;
    bool closedWhileOpen = true;
    QTimer::singleShot(0, dialog.get(), [&] {
        caption = dialog->windowTitle();
        closedWhileOpen = state.bDialogClosed;
        dialog->close();
    });
    dialog->showForStation(stationNo("京都"));
    EXPECT_EQ(caption, u8("駅情報 - 京都（きょうと／京都府）"));
    EXPECT_FALSE(closedWhileOpen);
    EXPECT_TRUE(state.bDialogClosed);
    EXPECT_EQ(dialog->targetStation(), stationNo("京都"));
}
