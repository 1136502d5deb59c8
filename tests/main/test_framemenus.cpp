/*
 * Tests the frame's menus and the placement of its four MDI children: the station, route and train
 * lists and the map. It also covers help topics, modal dialog commands, the outcome of a CSV
 * reload, and the pure geometry helpers ArrangementRects, KeepReachable and DefaultNormalGeometry.
 * Fixture-based tests show the frame, act through actions, shortcuts and sub-window calls, then
 * check geometry, the active sub-window and profile sections. restart closes and destroys the
 * frame, so the next show reads back what the close wrote. Two plain TESTs call the geometry
 * functions directly with fixed rectangles and screen lists.
 */
#include "dlgreadcsvfile.h"
#include "framegeometry.h"
#include "frminforoute.h"
#include "frminfostation.h"
#include "frminfotrain.h"
#include "frmmainmdi.h"
#include "frmmap.h"
#include "helpviewer.h"
#include "listgrid.h"
#include "profilefile.h"
#include "publicmodule.h"
#include "startup.h"
#include "framefixture.h"
#include "testsupport.h"
#include "windowarrangement.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace testsupport;

namespace {

class FrameMenusTest : public FrameFixture
{
protected:
    void start() { showFrame(); }
    void restart()
    {
        // Closing before the reset lets the windows write their sections; the next start then
        // restores from them.
        frame->close();
        frame.reset();
        start();
    }

    // Each list lives in an MDI sub-window; visibility, geometry and activation are checked on
    // that wrapper.
    QMdiSubWindow *sub(frmInfoList *list) const { return list->subWindow(); }
    frmInfoStation *stations() const { return frame->windows().station; }
    frmInfoRoute *routes() const { return frame->windows().route; }
    frmInfoTrain *trains() const { return frame->windows().train; }
    QMdiSubWindow *active() const { return frame->mdiArea()->activeSubWindow(); }
};

} // namespace

TEST_F(FrameMenusTest, MenusHoldEveryItemWithItsCaptionAndShortcut)
{
    start();
    struct Item
    {
        const char *menu;
        const char *name;
        const char *caption;
        const char *shortcut;
    };
    const Item items[] = {
        {"mnuFile", "mnuFileReadCSVFile", "データファイルの再読込（CSV形式）(&O)...", ""},
        {"mnuFile", "mnuConfig", "設定(&C)...", "Ctrl+S"},
        {"mnuFile", "mnuFileExit", "終了(&X)", ""},
        {"mnuInfo", "mnuInfoMap", "路線地図(&M)", "Ctrl+V"},
        {"mnuInfo", "mnuInfoStation", "駅一覧(&S)", "Ctrl+Z"},
        {"mnuInfo", "mnuInfoRoute", "路線一覧(&R)", "Ctrl+X"},
        {"mnuInfo", "mnuInfoTrain", "列車一覧(&T)", "Ctrl+C"},
        {"mnuInfo", "mnuSearch", "検索(&S)...", "Ctrl+F"},
        {"mnuWindow", "mnuWindowStandard", "標準配置(&S)", ""},
        {"mnuWindow", "mnuWindowCascade", "重ねて表示(&C)", ""},
        {"mnuWindow", "mnuWindowFour", "４分割表示(&F)", ""},
        {"mnuWindow", "mnuMapExpand", "地図拡大(&E)", "Ctrl+E"},
        {"mnuWindow", "mnuMapReduce", "地図縮小(&R)", "Ctrl+R"},
        {"mnuHelp", "mnuHelpFirst", "はじめに(&F)", ""},
        {"mnuHelp", "mnuHelpTopic", "トピックの検索（&H)", ""},
        {"mnuHelp", "mnuHelpVersion", "バージョン情報(&A)...", ""},
    };
    // Each item must be found by name, sit in its own menu and carry the listed caption and
    // shortcut. An empty shortcut string gives an empty QKeySequence, so an item listed without
    // one must have no shortcut at all.
    for (const Item &item : items) {
        SCOPED_TRACE(item.name);
        auto *menu = frame->menuBar()->findChild<QMenu *>(u8(item.menu));
        ASSERT_NE(menu, nullptr);
        QAction *action = frame->action(u8(item.name));
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(menu->actions().contains(action));
        EXPECT_EQ(action->text(), u8(item.caption));
        EXPECT_EQ(action->shortcut(), QKeySequence(u8(item.shortcut)));
        EXPECT_TRUE(action->isEnabled());
    }
    const QStringList titles = {u8("ファイル(&F)"), u8("情報(&I)"), u8("ウィンドウ(&W)"),
                                u8("ヘルプ(&H)")};
    QStringList shown;
    // Top-level menus must appear in exactly this order, with no extra entries.
    for (QAction *menu : frame->menuBar()->actions())
        shown << menu->text();
    EXPECT_EQ(shown, titles);
}

TEST_F(FrameMenusTest, FirstRunCascadesAllFourAndLaterRunsRestoreThem)
{
    start();
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(active(), frame->mapSubWindow());
    const QSize client = frame->mdiArea()->viewport()->size();
    // The cascade: equal windows stepped by 300 twips (20 pixels at 96 dpi), map in front.
    const QRect map = frame->mapSubWindow()->geometry();
    // The cascade steps in the order station, route, train, map. So the route list sits at 20, the
    // train list at 40 and the map at 60.
    EXPECT_EQ(sub(stations())->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(sub(trains())->geometry().topLeft(), QPoint(40, 40));
    EXPECT_EQ(map.topLeft(), QPoint(60, 60));
    // Cascaded children take two thirds of the client width and three quarters of its height, the
    // shares that ArrangementRects gives.
    EXPECT_NEAR(map.width(), client.width() * 2 / 3.0, 1);
    EXPECT_NEAR(map.height(), client.height() * 3 / 4.0, 1);
    ProfileFile profile(ini());
    for (const char *section :
         {"frmMainMDI", "frmMap", "frmInfoStation", "frmInfoRoute", "frmInfoTrain"})
        EXPECT_EQ(profile.readString(u8(section), u8("Visible"), QString(), 9), u8("True"))
            << section;
    // On first run the frame starts maximized, saved as WindowState 2.
    EXPECT_EQ(profile.readInt(u8("frmMainMDI"), u8("WindowState"), -1), 2);

    // A list closed by the user stays closed, and the rest comes back where it was.
    sub(routes())->close();
    sub(trains())->setGeometry(10, 20, 300, 200);
    restart();
    EXPECT_TRUE(sub(routes())->isHidden());
    EXPECT_FALSE(sub(stations())->isHidden());
    EXPECT_EQ(sub(trains())->geometry(), QRect(10, 20, 300, 200));
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(active(), frame->mapSubWindow());
    // Restoring windows leaves no station, route or train selected.
    EXPECT_EQ(state.nSelectStation + state.nSelectRoute + state.nSelectTrain, 0);
}

TEST_F(FrameMenusTest, ListCommandsToggleTheFrontListAndBringForwardOneBehind)
{
    start();
    frame->mdiArea()->setActiveSubWindow(sub(stations()));
    // Setting the highlight to Always lets the check below see that hiding a list switches it to
    // Never.
    stations()->grdInfo->setHighlightMode(HighlightMode::Always);
    QTest::keyClick(frame.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(sub(stations())->isHidden());
    EXPECT_EQ(stations()->grdInfo->highlightMode(), HighlightMode::Never);
    // The same shortcut shows the list again and makes it the active sub-window.
    QTest::keyClick(frame.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(sub(stations())->isHidden());
    EXPECT_EQ(active(), sub(stations()));

    frame->mdiArea()->setActiveSubWindow(frame->mapSubWindow());
    QTest::keyClick(frame.get(), Qt::Key_X, Qt::ControlModifier); // behind the map: forward
    EXPECT_FALSE(sub(routes())->isHidden());
    EXPECT_EQ(active(), sub(routes()));
    // Ctrl+C on a list that is visible but behind brings it forward rather than hiding it.
    QTest::keyClick(frame.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(active(), sub(trains()));
}

TEST_F(FrameMenusTest, ArrangementsPlaceTheFourChildrenAtTheirFixedShares)
{
    start();
    // A client area of 600 x 480 pixels, 9000 x 7200 twips at 96 dpi.
    frame->showNormal();
    // Leaving the maximized state is asynchronous on some window systems, so the test waits for
    // it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->isMaximized(); }));
    QCoreApplication::processEvents();
    const QSize wanted(600, 480);
    auto viewport = [&] { return frame->mdiArea()->viewport()->size(); };
    // The window system may still apply the restored placement: resize until it holds.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        if (viewport() != wanted)
            frame->resize(frame->size() + wanted - viewport());
        return viewport() == wanted;
    }));
    // The expected pixel rectangles are the twip shares divided by 15, which holds only at 96 dpi.
    ASSERT_EQ(frame->logicalDpiX(), 96);
    ASSERT_EQ(frame->logicalDpiY(), 96);

    // With the route list closed and the train list maximized, each arrangement must show and
    // unmaximize every child.
    sub(routes())->close();
    sub(trains())->showMaximized();
    struct Case
    {
        const char *command;
        QRect station, route, train, map; // pixels
    };
    const Case cases[] = {
        {"mnuWindowStandard",
         {0, 0, 200, 160}, {0, 160, 200, 160}, {0, 320, 200, 160}, {200, 0, 400, 480}},
        {"mnuWindowCascade",
         {0, 0, 400, 360}, {20, 20, 400, 360}, {40, 40, 400, 360}, {60, 60, 400, 360}},
        {"mnuWindowFour",
         {0, 0, 300, 240}, {0, 240, 300, 240}, {300, 0, 300, 240}, {300, 240, 300, 240}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        frame->action(u8(c.command))->trigger();
        const QMdiSubWindow *children[] = {sub(stations()), sub(routes()), sub(trains()),
                                           frame->mapSubWindow()};
        const QRect expected[] = {c.station, c.route, c.train, c.map};
        for (int i = 0; i < 4; ++i) {
            EXPECT_FALSE(children[i]->isHidden()) << i;
            EXPECT_FALSE(children[i]->isMaximized()) << i;
            EXPECT_EQ(children[i]->geometry(), expected[i]) << i;
        }
        // After each arrangement the map is the active sub-window.
        EXPECT_EQ(active(), frame->mapSubWindow());
    }
}

TEST(ArrangementRectsTest, EachLayoutDividesTheClientAreaInTwips)
{
    struct Case
    {
        const char *name;
        WindowArrangement arrangement;
        float W, H;
        std::array<QRectF, 4> rects; // station, route, train, map
    };
    // Standard gives the lists a third of the width, stacked in equal thirds, and the map the
    // rest. Cascade gives each window two thirds by three quarters, stepped by 300. Four splits
    // into quarters: station top-left, route bottom-left, train top-right, map bottom-right.
    const Case cases[] = {
        {"standard 9000 x 6000", WindowArrangement::Standard, 9000, 6000,
         {QRectF(0, 0, 3000, 2000), QRectF(0, 2000, 3000, 2000), QRectF(0, 4000, 3000, 2000),
          QRectF(3000, 0, 6000, 6000)}},
        {"cascade 9000 x 6000", WindowArrangement::Cascade, 9000, 6000,
         {QRectF(0, 0, 6000, 4500), QRectF(300, 300, 6000, 4500), QRectF(600, 600, 6000, 4500),
          QRectF(900, 900, 6000, 4500)}},
        {"four 9000 x 6000", WindowArrangement::Four, 9000, 6000,
         {QRectF(0, 0, 4500, 3000), QRectF(0, 3000, 4500, 3000), QRectF(4500, 0, 4500, 3000),
          QRectF(4500, 3000, 4500, 3000)}},
        {"standard 12000 x 4800", WindowArrangement::Standard, 12000, 4800,
         {QRectF(0, 0, 4000, 1600), QRectF(0, 1600, 4000, 1600), QRectF(0, 3200, 4000, 1600),
          QRectF(4000, 0, 8000, 4800)}},
        {"cascade 12000 x 4800", WindowArrangement::Cascade, 12000, 4800,
         {QRectF(0, 0, 8000, 3600), QRectF(300, 300, 8000, 3600), QRectF(600, 600, 8000, 3600),
          QRectF(900, 900, 8000, 3600)}},
        {"four 12000 x 4800", WindowArrangement::Four, 12000, 4800,
         {QRectF(0, 0, 6000, 2400), QRectF(0, 2400, 6000, 2400), QRectF(6000, 0, 6000, 2400),
          QRectF(6000, 2400, 6000, 2400)}},
        // Widths that do not divide stay unrounded, in single precision.
        {"standard 10000 x 7000", WindowArrangement::Standard, 10000, 7000,
         {QRectF(0, 0, 3333.3333f, 2333.3333f), QRectF(0, 2333.3333f, 3333.3333f, 2333.3333f),
          QRectF(0, 4666.6665f, 3333.3333f, 2333.3333f),
          QRectF(3333.3333f, 0, 6666.6665f, 7000)}},
        {"cascade 10000 x 7000", WindowArrangement::Cascade, 10000, 7000,
         {QRectF(0, 0, 6666.6665f, 5250), QRectF(300, 300, 6666.6665f, 5250),
          QRectF(600, 600, 6666.6665f, 5250), QRectF(900, 900, 6666.6665f, 5250)}},
        {"four 10001 x 7001", WindowArrangement::Four, 10001, 7001,
         {QRectF(0, 0, 5000.5f, 3500.5f), QRectF(0, 3500.5f, 5000.5f, 3500.5f),
          QRectF(5000.5f, 0, 5000.5f, 3500.5f), QRectF(5000.5f, 3500.5f, 5000.5f, 3500.5f)}},
    };
    const char *names[] = {"station", "route", "train", "map"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto rects = ArrangementRects(c.arrangement, c.W, c.H);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(names[i]);
            // EXPECT_FLOAT_EQ allows a difference of up to four units in the last place, which
            // absorbs rounding in the single-precision thirds.
            EXPECT_FLOAT_EQ(float(rects[i].x()), float(c.rects[i].x()));
            EXPECT_FLOAT_EQ(float(rects[i].y()), float(c.rects[i].y()));
            EXPECT_FLOAT_EQ(float(rects[i].width()), float(c.rects[i].width()));
            EXPECT_FLOAT_EQ(float(rects[i].height()), float(c.rects[i].height()));
        }
    }
}

TEST_F(FrameMenusTest, ExitClosesEveryWindowAndEachSavesItsSection)
{
    start();
    frame->mdiArea()->setActiveSubWindow(sub(stations()));
    // The station list is hidden before exit, so its saved Visible must read False while the
    // others read True.
    QTest::keyClick(frame.get(), Qt::Key_Z, Qt::ControlModifier); // hidden at the end
    // Removing the file makes every value read below come from the exit alone.
    QFile::remove(ini());
    frame->action(u8("mnuFileExit"))->trigger();
    EXPECT_FALSE(frame->isVisible());
    ProfileFile profile(ini());
    EXPECT_EQ(profile.readString(u8("frmInfoStation"), u8("Visible"), QString(), 9), u8("False"));
    for (const char *section : {"frmMainMDI", "frmMap", "frmInfoRoute", "frmInfoTrain"})
        EXPECT_EQ(profile.readString(u8(section), u8("Visible"), QString(), 9), u8("True"))
            << section;
    // The train list's grid column widths are among the values its window writes on exit.
    EXPECT_EQ(profile.readInt(u8("frmInfoTrain"), u8("grdInfo.ColWidth(2)"), 0), 1600);
}

TEST_F(FrameMenusTest, HelpOpensTheIntroductionTheFinderAndTheActiveWindowsTopic)
{
    start();
    frame->action(u8("mnuHelpFirst"))->trigger();
    HelpViewer *help = frame->helpViewer();
    EXPECT_TRUE(help->isVisible());
    // mnuHelpFirst opens the viewer on topic 1.
    EXPECT_EQ(help->currentTopic(), 1);

    struct Case
    {
        QMdiSubWindow *window;
        int topic;
    };
    const Case cases[] = {{frame->mapSubWindow(), 16},
                          {sub(stations()), 17},
                          {sub(routes()), 18},
                          {sub(trains()), 19}};
    for (const Case &c : cases) {
        // The frame is activated first, so the context-help action sees the sub-window set just
        // below as the active one.
        frame->activateWindow();
        frame->mdiArea()->setActiveSubWindow(c.window);
        frame->action(u8("helpContext"))->trigger();
        EXPECT_EQ(help->currentTopic(), c.topic);
    }

    // F1 on a highlighted menu item shows that item's topic.
    auto *window = frame->menuBar()->findChild<QMenu *>(u8("mnuWindow"));
    // Pops the Window menu and highlights one item, so F1 goes to that item rather than to the
    // active window.
    window->popup(QPoint(0, 0));
    window->setActiveAction(frame->action(u8("mnuWindowFour")));
    QTest::keyClick(window, Qt::Key_F1);
    EXPECT_EQ(help->currentTopic(), 14);
    // Asking for an item's help also closes the menu.
    EXPECT_FALSE(window->isVisible());

    frame->action(u8("mnuHelpTopic"))->trigger();
    // Topic 0 marks the finder with no topic chosen.
    EXPECT_EQ(help->currentTopic(), 0); // the finder, no topic chosen
}

TEST_F(FrameMenusTest, DialogCommandsRunTheirDialogModallyAndClearBDialogClosed)
{
    start();
    for (const char *name : {"mnuSearch", "mnuConfig", "mnuHelpVersion", "mnuFileReadCSVFile"}) {
        SCOPED_TRACE(name);
        bool sawOpen = false;
        // Runs inside the dialog's modal loop: bDialogClosed must be false while the dialog is
        // open, and the dialog is then closed so that trigger returns.
        QTimer::singleShot(0, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            sawOpen = dialog && !state.bDialogClosed;
            if (dialog)
                dialog->close();
        });
        frame->action(u8(name))->trigger();
        EXPECT_TRUE(sawOpen);
        // Once the dialog has closed, bDialogClosed is true again.
        EXPECT_TRUE(state.bDialogClosed);
        EXPECT_TRUE(frame->isVisible());
    }
}

TEST_F(FrameMenusTest, AReloadThatFailsEndsTheRunWithTheSettingsSavedAndOneThatSucceedsDoesNot)
{
    start();
    auto reload = [this](const QString &routeFile) {
        dlgReadCSVFile *dialog = frame->readCSVFileDialog();
        // A no-op showMessage keeps the reload's message boxes from blocking the test.
        dialog->showMessage = [](const QString &, const QString &) {};
        // Inside the dialog's loop, ticks the second data file, points it at routeFile and presses
        // Read.
        QTimer::singleShot(0, [dialog, routeFile] {
            dialog->chkDataFile[1]->click();
            dialog->txtDataFileName[1]->setText(routeFile);
            dialog->ReadButton->click();
        });
        frame->action(u8("mnuFileReadCSVFile"))->trigger();
    };

    // Reloading the route file that is already loaded succeeds, so the run goes on.
    reload(state.strRouteFile);
    EXPECT_FALSE(frame->bExitFlag);
    EXPECT_TRUE(frame->isVisible());

    // The ini file is removed and the train list hidden, so values found afterwards show that the
    // failed reload saved settings at the current state.
    QFile::remove(ini());
    frame->windows().train->subWindow()->hide();
    // A file name that does not exist in the test directory makes the reload fail, which sets
    // bExitFlag and closes the frame.
    reload(dir.filePath(u8("無い.csv")));
    EXPECT_TRUE(frame->bExitFlag);
    EXPECT_FALSE(frame->isVisible());
    ProfileFile profile(ini());
    EXPECT_EQ(profile.readString(u8("frmInfoTrain"), u8("Visible"), QString(), 9), u8("False"));
    EXPECT_EQ(profile.readString(u8("frmMainMDI"), u8("Visible"), QString(), 9), u8("True"));
}

TEST_F(FrameMenusTest, AStaleOrHandEditedPlacementStillOpensWhereTheUserCanReachIt)
{
    ProfileFile profile(ini());
    // Stores a normal-state placement far off screen, far too wide and very short, as a
    // hand-edited file might.
    profile.writeStrings(u8("frmMainMDI"), {{u8("WindowState"), u8("0")},
                                            {u8("Visible"), u8("True")},
                                            {u8("Left"), u8("-900000")},
                                            {u8("Top"), u8("400000")},
                                            {u8("Width"), u8("99999999")},
                                            {u8("Height"), u8("120")}});
    start();
    const QRect available = frame->screen()->availableGeometry();
    // The frame's top-left must land inside the screen's available area, and its width must fit
    // that area.
    EXPECT_TRUE(available.contains(frame->frameGeometry().topLeft()));
    EXPECT_LE(frame->frameGeometry().width(), available.width());
    EXPECT_GE(frame->height(), 100);
}

TEST(FrameGeometryTest, KeepReachableHoldsTheTitleBarOnAScreen)
{
    // Two screens side by side: 1600 x 1000 at the origin, then 1280 x 1024 starting at x 1600.
    const QList<QRect> screens = {QRect(0, 0, 1600, 1000), QRect(1600, 0, 1280, 1024)};
    struct Case
    {
        const char *name;
        QRect in;
        QRect out;
    };
    // A rectangle straddling both screens moves onto the one it overlaps more. Placed at 1400, it
    // has 200 pixels on the first and 600 on the second, so it aligns to 1600. Placed at 1000, it
    // has 600 on the first, so its right edge is pulled back to 1600 and x becomes 800. One that
    // is off every screen moves onto the first.
    const Case cases[] = {
        {"inside stays", {100, 100, 800, 600}, {100, 100, 800, 600}},
        {"on the second screen stays", {1700, 50, 800, 600}, {1700, 50, 800, 600}},
        {"above the screen comes down", {100, -300, 800, 600}, {100, 0, 800, 600}},
        {"too large shrinks", {0, 0, 5000, 4000}, {0, 0, 1600, 1000}},
        {"on a screen no longer there", {-3000, 200, 800, 600}, {0, 200, 800, 600}},
        {"mostly on the second screen", {1400, 100, 800, 600}, {1600, 100, 800, 600}},
        {"mostly on the first screen", {1000, 100, 800, 600}, {800, 100, 800, 600}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KeepReachable(c.in, screens), c.out) << c.name;
    // With no screens, the rectangle is returned unchanged.
    EXPECT_EQ(KeepReachable(QRect(5, 5, 10, 10), {}), QRect(5, 5, 10, 10));
    // The default normal placement is three quarters of the screen, centred: 1200 x 750 at offsets
    // 200 and 125.
    EXPECT_EQ(DefaultNormalGeometry(QRect(0, 0, 1600, 1000)), QRect(200, 125, 1200, 750));
}
