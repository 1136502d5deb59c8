/*
 * Tests the search dialog in its two modes. The exact mode lists the stations, routes and trains
 * whose name or reading contains the typed text, kind by kind and in table order, matching case,
 * width and kana as typed; it runs on the button or Enter. The folded mode, off by default and
 * kept in the settings file, searches after a pause in typing, ignores the differences its check
 * box names, and ranks stronger matches first. Choosing a result by OK or a double click selects
 * it in the state and its list, retitles and centres the map and brings it forward; Cancel only
 * redraws.
 */
#include "dialogfixture.h"
#include "dlgsearch.h"
#include "profilefile.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;

namespace {

class SearchDialog : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        dialog = std::make_unique<dlgSearch>(state, windows, area.get());
    }

    // Sets the text and clicks the button, the exact mode's way from text to results.
    void search(const char *text)
    {
        dialog->txtSearchStr->setText(u8(text));
        QTest::mouseClick(dialog->SearchButton, Qt::LeftButton);
    }

    std::unique_ptr<dlgSearch> dialog;
};

// Renders each entry as its list text, "=" and its code, so one string list pins both the wording
// and the record found.
QStringList entryTexts(const std::vector<SearchEntry> &entries)
{
    QStringList texts;
    for (const SearchEntry &entry : entries)
        texts << entry.text + u'=' + QString::number(entry.code);
    return texts;
}

} // namespace

TEST_F(SearchDialog, EntriesFollowKindThenTableOrderWithExactMatchingOfCaseAndWidth)
{
    // A Latin "JR" goes into one name of each kind, half-width in the station and route,
    // full-width in the train, to test case and width.
    state.StationTable[4].strStationName = u8("横浜JR");
    state.RouteTable[3].strRouteName = u8("JR東海道本線");
    state.TrainTable[3].strTrainName = u8("こだまＪＲ");
    // The route list sorted in reverse: the search still follows the table.
    windows.route->grdInfo->setCurrentColumn(0);
    windows.route->grdInfo->sortByCurrentColumn(true);
    struct Case
    {
        const char *text;
        QStringList expected;
    };
    // The expected codes show a station's number as is, a route's number plus 10000 and a train's
    // plus 20000; route texts end with a space after the bracket, train texts begin with the kind.
    const Case cases[] = {
        {"新",
         {u8("新横浜（しんよこはま／神奈川県）=3"), u8("新大阪（しんおおさか／大阪府）=7"),
          u8("新神戸（しんこうべ／兵庫県）=9"), u8("東海道新幹線［東京～新大阪］ =10001"),
          u8("山陽新幹線［新大阪～博多］ =10002")}},
        // Readings are searched too, names and readings each once.
        {"ひかり", {u8("新幹線 ひかり［東京～岡山］=20002")}},
        {"らくら", {u8("特急 らくラクはりま［京都～姫路］=20004")}},
        // No folding of kana, no trimming.
        {"ヒカリ", {}},
        {"ひかり ", {}},
        // Course, kind and prefecture are not searched.
        {"兵庫県", {}},
        {"新幹線",
         {u8("東海道新幹線［東京～新大阪］ =10001"), u8("山陽新幹線［新大阪～博多］ =10002")}},
        // Latin letters keep their case and their width: a half-width "JR" finds only the
        // station and the route spelt so, the full-width "ＪＲ" only the train.
        {"JR", {u8("横浜JR（よこはま／神奈川県）=4"), u8("JR東海道本線［東京～神戸］ =10003")}},
        {"jr", {}},
        {"Jr", {}},
        {"ＪＲ", {u8("新幹線 こだまＪＲ［東京～新大阪］=20003")}},
        {"ｊｒ", {}},
        {"R東", {u8("JR東海道本線［東京～神戸］ =10003")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Calls the search function directly, so the order and codes are checked apart from the
        // list box.
        EXPECT_EQ(entryTexts(SearchEntries(state, u8(c.text))), c.expected);
    }
}

TEST_F(SearchDialog, SearchButtonFollowsTheTextAndAMissShowsTheMessage)
{
    runModal(*dialog, [&] {
        // The button starts disabled, and insert() stands for text committed by an input method,
        // which must enable it as typing does.
        EXPECT_FALSE(dialog->SearchButton->isEnabled());
        dialog->txtSearchStr->insert(u8("名古")); // as an input method types it
        EXPECT_TRUE(dialog->SearchButton->isEnabled());
        QTest::keyClick(dialog->txtSearchStr, Qt::Key_Return); // Enter searches
        EXPECT_EQ(itemTexts(dialog->lbxResultList), QStringList({u8("名古屋（なごや／愛知県）")}));

        dialog->txtSearchStr->setText(u8("札幌"));
        QTest::keyClick(dialog->txtSearchStr, Qt::Key_Return);
        EXPECT_EQ(dialog->lbxResultList->count(), 0);
        // A miss leaves the list empty, shows the message and keeps the focus in the box for
        // another try.
        EXPECT_EQ(dialog->lblMessage->text(), u8("入力文字列は登録されていません。"));
        EXPECT_TRUE(dialog->txtSearchStr->hasFocus());

        dialog->txtSearchStr->selectAll();
        // Emptying the box disables the button again and clears the message.
        QTest::keyClick(dialog->txtSearchStr, Qt::Key_Backspace);
        EXPECT_FALSE(dialog->SearchButton->isEnabled());
        EXPECT_TRUE(dialog->lblMessage->text().isEmpty());
        QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
    });
}

TEST_F(SearchDialog, ChoosingARouteSelectsItEverywhereAndBringsTheMapForward)
{
    // A station and a train picked before: choosing a route drops both.
    state.nSelectStation = 5;
    // The map is minimised and the train list made active, so bringing the map forward is visible.
    state.nSelectTrain = 2;
    mapSub->showMinimized();
    area->setActiveSubWindow(windows.train->subWindow());
    runModal(*dialog, [&] {
        search("山陽");
        ASSERT_EQ(dialog->lbxResultList->count(), 2);
        // Item 0 is the route 山陽新幹線, as the selected route number 2 shows.
        doubleClickItem(dialog->lbxResultList, 0);
    });
    EXPECT_EQ(state.nSelectStation, 0);
    EXPECT_EQ(state.nSelectRoute, 2);
    EXPECT_EQ(state.nSelectTrain, 0);
    EXPECT_TRUE(state.bDialogClosed);
    const ListGrid &grid = *windows.route->grdInfo;
    // The route grid moves to the chosen route's row, here row 2.
    EXPECT_EQ(grid.currentRow(), 2);
    EXPECT_EQ(grid.endColumn(), 3);
    EXPECT_EQ(map->windowTitle(), u8("路線地図 - 山陽新幹線［新大阪～博多］"));
    EXPECT_FALSE(mapSub->isMinimized());
    EXPECT_EQ(area->activeSubWindow(), mapSub);
    // Centred on the route's first station and redrawn with the route in its colour.
    const StationRecord &shinOsaka = state.StationTable[stationNo("新大阪")];
    EXPECT_EQ(map->view().nViewCenterX, shinOsaka.nStationX);
    EXPECT_EQ(map->view().nViewCenterY, shinOsaka.nStationY);
    // 岡山 is on the chosen route, so its point takes the selected route's station colour.
    EXPECT_EQ(stationPixel(stationNo("岡山")), PixelColor(state.lColor[lColorSelectRouteStation]));
}

TEST_F(SearchDialog, OkOnAStationCentresTheMapAndDrawsItsPoint)
{
    runModal(*dialog, [&] {
        search("姫路");
        clickItem(dialog->lbxResultList, 0);
        // A single click enables OK, and OK then chooses the clicked entry as a double click does.
        EXPECT_TRUE(dialog->OKButton->isEnabled());
        QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
    });
    const qint16 himeji = stationNo("姫路");
    EXPECT_EQ(state.nSelectStation, himeji);
    EXPECT_EQ(map->view().nViewCenterX, state.StationTable[himeji].nStationX);
    EXPECT_EQ(map->windowTitle(), u8("路線地図 - 姫路（ひめじ／兵庫県）"));
    EXPECT_EQ(stationPixel(himeji), PixelColor(state.lColor[lColorSelectStation]));
    EXPECT_EQ(windows.station->grdInfo->currentRow(), 12); // the list is in table order
}

TEST_F(SearchDialog, ChoosingATrainNamesItInTheCaption)
{
    runModal(*dialog, [&] {
        search("こだま");
        doubleClickItem(dialog->lbxResultList, 0);
    });
    EXPECT_EQ(state.nSelectTrain, 3);
    EXPECT_EQ(map->windowTitle(), u8("路線地図 - 新幹線 こだま［東京～新大阪］"));
    EXPECT_EQ(windows.train->grdInfo->currentRow(), 3);
}

TEST_F(SearchDialog, CancelRedrawsWithoutBringingTheMapForward)
{
    state.nSelectTrain = 2;
    area->setActiveSubWindow(windows.route->subWindow());
    markStation(1);
    runModal(*dialog, [&] {
        search("東京");
        clickItem(dialog->lbxResultList, 0);
        QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
    });
    // Cancel keeps the earlier train selection and the active sub-window, yet the redraw still
    // paints over the marker.
    EXPECT_EQ(state.nSelectTrain, 2);
    EXPECT_EQ(state.nSelectStation, 0);
    EXPECT_FALSE(stationMarked(1));
    EXPECT_EQ(area->activeSubWindow(), windows.route->subWindow());
}

TEST_F(SearchDialog, ReopeningKeepsTextAndResultsButNoSelection)
{
    runModal(*dialog, [&] {
        search("京");
        clickItem(dialog->lbxResultList, 1);
        search("札幌"); // a message, and OK stays enabled from the click
        search("京");
        EXPECT_TRUE(dialog->OKButton->isEnabled());
        // A new search clears the selection but not OK's enabled state, so OK with nothing
        // selected must leave the dialog open.
        EXPECT_TRUE(dialog->lbxResultList->selectedItems().isEmpty());
        QTest::mouseClick(dialog->OKButton, Qt::LeftButton); // nothing selected: stays open
        EXPECT_TRUE(dialog->isVisible());
        dialog->close();
    });
    // Results survive the close and are compared on the next showing.
    const QStringList before = itemTexts(dialog->lbxResultList);
    EXPECT_EQ(before,
              QStringList({u8("東京（とうきょう／東京都）"), u8("京都（きょうと／京都府）")}));
    runModal(*dialog, [&] {
        EXPECT_EQ(dialog->txtSearchStr->text(), u8("京"));
        EXPECT_EQ(itemTexts(dialog->lbxResultList), before);
        EXPECT_TRUE(dialog->lbxResultList->selectedItems().isEmpty());
        // Reopening keeps text and results but drops the selection, disables OK and clears the
        // message.
        EXPECT_FALSE(dialog->OKButton->isEnabled());
        EXPECT_TRUE(dialog->lblMessage->text().isEmpty());
        EXPECT_TRUE(dialog->SearchButton->isEnabled());
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
    });
    EXPECT_TRUE(state.bDialogClosed);
    // Esc chooses nothing, so all three selections stay at zero.
    EXPECT_EQ(state.nSelectStation + state.nSelectRoute + state.nSelectTrain, 0);
}

namespace {

// Types into the text box as the user does, ASCII key by key and other text as an input method
// commits it, and lets the typing pause run out.
void typeAndPause(dlgSearch &dialog, const char *text)
{
    dialog.txtSearchStr->clear();
    const QString typed = u8(text);
    for (const QChar c : typed) {
        if (c.unicode() < 0x80)
            QTest::keyClick(dialog.txtSearchStr, c.toLatin1());
        else
            dialog.txtSearchStr->insert(QString(c));
    }
    // Twice the pause, so the delayed search has run before the results are read.
    QTest::qWait(dlgSearch::kTypingPauseMs * 2);
}

} // namespace

TEST_F(SearchDialog, FoldedSearchIsOffByDefaultAndAddsOnlyARowBelowTheButtons)
{
    EXPECT_FALSE(dialog->chkFoldedSearch->isChecked());
    EXPECT_EQ(dialog->chkFoldedSearch->text(), u8("かな・カナ・全角半角・ローマ字を区別しない"));
    const double dpiY = dialog->logicalDpiY();
    // At 1440 twips per inch, 4764 + 252 = 5016 twips is 334.4 pixels at 96 dpi; OK and the list
    // keep the positions they have without the row.
    EXPECT_EQ(dialog->height(), qRound((4764 + 252) * dpiY / 1440));
    EXPECT_EQ(dialog->OKButton->y(), qRound(4200 * dpiY / 1440));
    EXPECT_EQ(dialog->lbxResultList->height(), qRound(2388 * dpiY / 1440));
    EXPECT_GT(dialog->chkFoldedSearch->y(), dialog->OKButton->y() + dialog->OKButton->height());
    EXPECT_LE(dialog->chkFoldedSearch->y() + dialog->chkFoldedSearch->height(), dialog->height());

    // Off: typing alone searches nothing, as before.
    runModal(*dialog, [&] {
        typeAndPause(*dialog, "kyo");
        EXPECT_EQ(dialog->lbxResultList->count(), 0);
        EXPECT_TRUE(dialog->lblMessage->text().isEmpty());
        dialog->close();
    });
}

TEST_F(SearchDialog, FoldedSearchSettingIsKeptInTheDialogsSection)
{
    // A click saves the setting at once, as "True" or "False" in the dialog's own section, and a
    // new dialog reads it back.
    QTest::mouseClick(dialog->chkFoldedSearch, Qt::LeftButton);
    EXPECT_TRUE(dialog->chkFoldedSearch->isChecked());
    ProfileFile profile(state.strIniFile);
    EXPECT_EQ(profile.readString(u8("dlgSearch"), u8("bFoldedSearch"), QString(), 100), u8("True"));
    EXPECT_TRUE(dlgSearch(state, windows, area.get()).chkFoldedSearch->isChecked());

    QTest::mouseClick(dialog->chkFoldedSearch, Qt::LeftButton);
    EXPECT_EQ(profile.readString(u8("dlgSearch"), u8("bFoldedSearch"), QString(), 100),
              u8("False"));
    EXPECT_FALSE(dlgSearch(state, windows, area.get()).chkFoldedSearch->isChecked());

    // A hand-edited value that is not "True" keeps the exact search.
    profile.writeString(u8("dlgSearch"), u8("bFoldedSearch"), u8("yes"));
    EXPECT_FALSE(dlgSearch(state, windows, area.get()).chkFoldedSearch->isChecked());
}

TEST_F(SearchDialog, FoldedSearchListsRankedGroupsAsTheUserTypes)
{
    dialog->chkFoldedSearch->setChecked(true);
    struct Case
    {
        const char *typed;
        QStringList expected;
        bool miss;
    };
    const Case cases[] = {
        // 京都 starts with "kyo", 東京 only contains it: 京都 comes first.
        {"kyo", {u8("京都（きょうと／京都府）"), u8("東京（とうきょう／東京都）")}, false},
        {"ﾄｳｷｮｳ", {u8("東京（とうきょう／東京都）")}, false},
        {"Tōkyō", {u8("東京（とうきょう／東京都）")}, false},
        // Equal before contains, although 新大阪 comes first in the table.
        {"オオサカ", {u8("大阪（おおさか／大阪府）"), u8("新大阪（しんおおさか／大阪府）")}, false},
        // Stations, then routes, then trains; 品川 is "shinagawa".
        {"SHIN",
         {u8("品川（しながわ／東京都）"), u8("新横浜（しんよこはま／神奈川県）"),
          u8("新大阪（しんおおさか／大阪府）"), u8("新神戸（しんこうべ／兵庫県）"),
          u8("東海道新幹線［東京～新大阪］ "), u8("山陽新幹線［新大阪～博多］ ")},
         false},
        {"nozomi", {u8("新幹線 のぞみ［東京～博多］")}, false},
        {"ひよういん", {}, true},
        // One kana or one letter waits for a second character, without the message.
        {"し", {}, false},
        {"s", {}, false},
        {" ", {}, false},
    };
    // All cases share one showing; typeAndPause clears the box first, so each case starts from
    // empty text.
    runModal(*dialog, [&] {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.typed);
            typeAndPause(*dialog, c.typed);
            EXPECT_EQ(itemTexts(dialog->lbxResultList), c.expected);
            // The miss flag is matched against the message's presence, so a one-character query
            // must show neither results nor the message.
            EXPECT_EQ(dialog->lblMessage->text().isEmpty(), !c.miss);
        }
        dialog->close();
    });
}

TEST_F(SearchDialog, ChoosingAFoldedResultPicksItAsTheExactSearchDoes)
{
    dialog->chkFoldedSearch->setChecked(true);
    runModal(*dialog, [&] {
        // The folded list shows names only, so the chosen train is checked by its number and the
        // map caption.
        typeAndPause(*dialog, "kodama");
        ASSERT_EQ(dialog->lbxResultList->count(), 1);
        doubleClickItem(dialog->lbxResultList, 0);
    });
    EXPECT_EQ(state.nSelectTrain, 3);
    EXPECT_EQ(map->windowTitle(), u8("路線地図 - 新幹線 こだま［東京～新大阪］"));
    // The grid row is looked up by train number rather than fixed.
    EXPECT_EQ(windows.train->grdInfo->currentRow(), FindGridRow(*windows.train->grdInfo, 3));
}
