/*
 * Tests the reload dialog, which has one row per data file (station, route, train), each with a
 * check box, a path box and a browse button. The fixture installs the log as the message sink and
 * a file picker that records where it started and returns a preset path, and writes a second train
 * file of two trains in CP932. The tests follow a read from the check boxes to the tables, lists,
 * selections, map and folded search index. They also show that a missing file ends the read with
 * the reader's message, with no redraw and no dialog-closed flag.
 */
#include "dialogfixture.h"
#include "dlgreadcsvfile.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;

namespace {

class ReloadDialog : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        dialog = std::make_unique<dlgReadCSVFile>(state, windows, area.get());
        dialog->showMessage = log.sink();
        // An empty answer stands for a cancelled file dialog.
        dialog->pickFile = [this](QWidget *, const QString &initial) {
            pickerStartedAt << initial;
            return answer;
        };
        // A header line and two trains, so a read of this file gives a count of 2 and a train grid
        // of three rows including its title row.
        writeCp932(otherTrains(), "種別,列車名,よみ,運転区間\n"
                                  "特急,はまかぜ,はまかぜ,大阪～三ノ宮～神戸～姫路●\n"
                                  "寝台特急,サンライズ,さんらいず,東京～横浜～姫路～岡山\n");
    }

    QString otherTrains() const { return dir.filePath(u8("other.csv")); }

    // Checks the boxes of the rows given, as the user does.
    void checkOnly(std::initializer_list<int> rows)
    {
        // Clicks only the boxes whose state differs, so each change goes through a real click as
        // the user's would.
        for (int i = 0; i < 3; ++i) {
            const bool wanted = std::find(rows.begin(), rows.end(), i) != rows.end();
            if (dialog->chkDataFile[i]->isChecked() != wanted)
                QTest::mouseClick(dialog->chkDataFile[i], Qt::LeftButton);
        }
    }

    std::unique_ptr<dlgReadCSVFile> dialog;
    QString answer;
    QStringList pickerStartedAt;
};

} // namespace

TEST_F(ReloadDialog, CheckBoxesEnableTheirRowAndTheReadButton)
{
    runModal(*dialog, [&] {
        // Path boxes open showing the paths in use.
        EXPECT_EQ(dialog->txtDataFileName[1]->text(), state.strRouteFile);
        checkOnly({});
        // With no box checked, the read button and every row's path box and button are disabled;
        // checking a box enables only its own row.
        EXPECT_FALSE(dialog->ReadButton->isEnabled());
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(dialog->txtDataFileName[i]->isEnabled());
            EXPECT_FALSE(dialog->btnDataFile[i]->isEnabled());
        }
        checkOnly({1});
        EXPECT_TRUE(dialog->ReadButton->isEnabled());
        EXPECT_TRUE(dialog->txtDataFileName[1]->isEnabled());
        EXPECT_TRUE(dialog->btnDataFile[1]->isEnabled());
        EXPECT_FALSE(dialog->btnDataFile[0]->isEnabled());
        QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
    });
    // The boxes keep their state for the next showing.
    runModal(*dialog, [&] {
        EXPECT_FALSE(dialog->chkDataFile[0]->isChecked());
        EXPECT_TRUE(dialog->chkDataFile[1]->isChecked());
        dialog->close();
    });
}

TEST_F(ReloadDialog, ReadingOnlyTheTrainFileRefillsItsListAndKeepsOtherSelections)
{
    // A station selected before the read must survive a read that leaves the station file alone.
    state.nSelectStation = 3;
    markStation(1);
    runModal(*dialog, [&] {
        checkOnly({2});
        answer = otherTrains();
        // The browse button writes the picker's answer into its row's path box.
        QTest::mouseClick(dialog->btnDataFile[2], Qt::LeftButton);
        EXPECT_EQ(dialog->txtDataFileName[2]->text(), otherTrains());
        QTest::mouseClick(dialog->ReadButton, Qt::LeftButton);
    });
    EXPECT_FALSE(dialog->readFailed());
    EXPECT_TRUE(state.bDialogClosed);
    EXPECT_TRUE(log.messages.empty());
    EXPECT_EQ(state.strTrainFile, otherTrains());
    EXPECT_EQ(state.nTrainCount, 2);
    // Reading the train file drops the train selection, while the station selection stays.
    EXPECT_EQ(state.nSelectTrain, 0);
    EXPECT_EQ(state.nSelectStation, 3);
    EXPECT_EQ(windows.train->grdInfo->rowCount(), 3);
    // Row 0 is the title row, so row 2 is the second train; column 2 holds its name.
    EXPECT_EQ(windows.train->grdInfo->cellText(2, 2), u8("サンライズ"));
    EXPECT_FALSE(stationMarked(1)); // redrawn
}

TEST_F(ReloadDialog, AMissingFileShowsTheReadersMessageAndEndsTheRun)
{
    const QString trainsBefore = state.strTrainFile;
    markStation(1);
    runModal(*dialog, [&] {
        // The boxes keep their opening state: the route row gets a missing file, the train row the
        // new one.
        dialog->txtDataFileName[1]->setText(dir.filePath(u8("なし.csv")));
        dialog->txtDataFileName[2]->setText(otherTrains());
        QTest::mouseClick(dialog->ReadButton, Qt::LeftButton);
    });
    EXPECT_TRUE(dialog->readFailed());
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_TRUE(log.lastText().contains(u8("なし.csv")));
    // A failed read does not count as a closed dialog.
    EXPECT_FALSE(state.bDialogClosed);
    EXPECT_TRUE(stationMarked(1)); // the half-read tables are not drawn
    // The station file was read again; the train file after the failed one was not.
    EXPECT_EQ(state.strTrainFile, trainsBefore);
    // Four is the sample data's train count, so the train table from start-up is still in place.
    EXPECT_EQ(state.nTrainCount, 4);
}

// An emptied or relative path box starts the file dialog in the folder the data came from, not
// in whatever the working folder is.
TEST_F(ReloadDialog, FileDialogStartsInTheDataFolderForAnEmptyOrRelativePath)
{
    runModal(*dialog, [&] {
        answer.clear();
        dialog->txtDataFileName[1]->clear();
        QTest::mouseClick(dialog->btnDataFile[1], Qt::LeftButton);
        dialog->txtDataFileName[2]->setText(u8("other.csv"));
        QTest::mouseClick(dialog->btnDataFile[2], Qt::LeftButton);
        // The emptied box starts the picker at the data folder with a trailing slash, and the
        // relative "other.csv" is resolved against that folder.
        EXPECT_EQ(pickerStartedAt, QStringList({dir.path() + u8("/"), otherTrains()}));
        // A cancelled picker leaves the emptied box empty.
        EXPECT_EQ(dialog->txtDataFileName[1]->text(), QString());
        QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
    });
}

TEST_F(ReloadDialog, CancelReadsNothingAndThePathsInUseComeBack)
{
    runModal(*dialog, [&] {
        answer.clear(); // the file dialog cancelled: the text stays
        dialog->txtDataFileName[0]->setText(otherTrains());
        QTest::mouseClick(dialog->btnDataFile[0], Qt::LeftButton);
        EXPECT_EQ(pickerStartedAt, QStringList({otherTrains()}));
        EXPECT_EQ(dialog->txtDataFileName[0]->text(), otherTrains());
        QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
    });
    EXPECT_TRUE(log.messages.empty());
    EXPECT_TRUE(state.bDialogClosed);
    // The edited path never reached the state.
    EXPECT_NE(state.strStationFile, otherTrains());
    runModal(*dialog, [&] {
        // Reopening refills the path box from the state, dropping the cancelled edit.
        EXPECT_EQ(dialog->txtDataFileName[0]->text(), state.strStationFile);
        dialog->close();
    });
}

TEST(ReloadDialogFilter, OffersCsvAndAllFiles)
{
    // Two filters separated by ";;", the separator Qt file dialogs use between filters.
    EXPECT_EQ(dlgReadCSVFile::fileFilter(), u8("CSVファイル(*.csv);;すべてのファイル(*.*)"));
}

TEST_F(ReloadDialog, ReadingAListTheUserClickedKeepsTheOtherListsSelection)
{
    ListGrid &trains = *windows.train->grdInfo;
    // A cell of the train list is clicked first, then one of the station list, so a station
    // selection exists when only the train file is read.
    const auto [widget, at] = trains.cellPoint(2, 2);
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    ASSERT_NE(state.nSelectTrain, 0);
    ListGrid &stations = *windows.station->grdInfo;
    const auto [stationWidget, stationAt] = stations.cellPoint(3, 1);
    QTest::mouseClick(stationWidget, Qt::LeftButton, {}, stationAt);
    const qint16 station = state.nSelectStation;
    ASSERT_NE(station, 0);
    runModal(*dialog, [&] {
        checkOnly({2});
        QTest::mouseClick(dialog->ReadButton, Qt::LeftButton);
    });
    EXPECT_EQ(state.nSelectStation, station);
}

TEST_F(ReloadDialog, ReadingOnlyTheTrainFileDropsTheSelectedTrainFromTheMap)
{
    // こだま, picked in its list: 東京 and 品川 are drawn as its stops.
    ListGrid &trains = *windows.train->grdInfo;
    const auto [widget, at] = trains.cellPoint(3, 2);
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    // Row 3, column 2 holds こだま in table order, and its train number is 3.
    ASSERT_EQ(state.nSelectTrain, 3);
    // Then the list sorted by name: the last press was on a title, which picks nothing when
    // the list is refilled.
    const auto [title, titleAt] = trains.cellPoint(0, 2);
    QTest::mouseClick(title, Qt::LeftButton, {}, titleAt);
    ASSERT_EQ(trains.cellText(1, 2), u8("こだま"));
    ASSERT_EQ(state.nSelectTrain, 3);
    const qint16 tokyo = stationNo("東京"), shinagawa = stationNo("品川");
    // Both stops show the colour slot for a selected train's stations.
    ASSERT_EQ(stationPixel(tokyo), ExpectedPixel(kDistinctSlotColors[lColorSelectTrainStationAll]));
    ASSERT_EQ(stationPixel(shinagawa),
              ExpectedPixel(kDistinctSlotColors[lColorSelectTrainStationAll]));

    // The same train file again: the train is still in it, but no longer selected.
    runModal(*dialog, [&] {
        checkOnly({2});
        QTest::mouseClick(dialog->ReadButton, Qt::LeftButton);
    });
    EXPECT_FALSE(dialog->readFailed());
    EXPECT_EQ(state.nTrainCount, 4);
    // The same file gives the same four trains, yet the selection is reset, the stops fall back to
    // the unselected colour, and the list's current row goes to the title row 0.
    EXPECT_EQ(state.nSelectTrain, 0);
    EXPECT_EQ(stationPixel(tokyo), ExpectedPixel(kDistinctSlotColors[lColorNoSelectStation]));
    EXPECT_EQ(stationPixel(shinagawa), ExpectedPixel(kDistinctSlotColors[lColorNoSelectStation]));
    EXPECT_EQ(trains.currentRow(), 0);
}

TEST_F(ReloadDialog, AReloadBuildsTheFoldedSearchOfTheNewTrainsAtOnce)
{
    // The accessor is called before the reload, so an index for the old tables exists and would
    // answer "nozomi" with train 1 if it were not rebuilt.
    EXPECT_EQ(state.FoldedSearch().find(u8("nozomi")).trains, (std::vector<qint16>{1}));
    runModal(*dialog, [&] {
        checkOnly({2});
        dialog->txtDataFileName[2]->setText(otherTrains());
        QTest::mouseClick(dialog->ReadButton, Qt::LeftButton);
    });
    // The field is read directly, without the accessor, so the read itself must have rebuilt the
    // index for the new tables.
    EXPECT_TRUE(state.foldedSearch.describes(state));
    EXPECT_TRUE(state.foldedSearch.find(u8("nozomi")).empty());
    EXPECT_EQ(state.foldedSearch.find(u8("サンライズ")).trains, (std::vector<qint16>{2}));
}
