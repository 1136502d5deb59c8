/*
 * Drives the main MDI frame and its map child with Qt test events under GoogleTest, and checks the
 * view centre, the magnification, the window caption and what lands in the profile file. Each test
 * builds the frame through the fixture's showFrame and placeMap. It then acts through key clicks,
 * named actions or mouse events on the map widget, and reads results back from the shared state
 * object, the map's view and a fresh ProfileFile on the ini path. Looping tests remove the ini
 * file, reset state and destroy the frame between passes, so each start sees only the keys that
 * pass wrote.
 */
#include "framefixture.h"
#include "frmmainmdi.h"
#include "frmmap.h"
#include "mapcanvas.h"
#include "numbers.h"
#include "profilefile.h"
#include "publicmodule.h"
#include "startup.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace testsupport;

namespace {

class FrameTest : public FrameFixture
{
protected:
    // Passes 640 and 480 to placeMap; the pixel arithmetic in the tests below, such as 240 for the
    // vertical middle and half-widths of 320, relies on that size.
    void start()
    {
        showFrame();
        placeMap(640, 480);
    }

    // Looks the action up by its object name and fires it directly, without going through a menu
    // or shortcut.
    void trigger(const char *action) { frame->action(u8(action))->trigger(); }

    // A point of the map window with no station within reach.
    QPoint emptySpot() const
    {
        // Scans a 20-pixel grid starting 10 pixels in from the corner; HitTestStation returning 0
        // marks a point with no station. If every grid point hits a station, the default QPoint(0,
        // 0) is returned.
        for (int y = 10; y < map()->height(); y += 20)
            for (int x = 10; x < map()->width(); x += 20)
                if (HitTestStation(state, map()->view(), x, y) == 0)
                    return {x, y};
        return {};
    }
};

} // namespace

TEST_F(FrameTest, FirstRunCentresOnTokyoAndWritesEverySection)
{
    start();
    EXPECT_EQ(frame->windowTitle(), u8("Quelbrin - 等倍表示"));
    // With no saved centre, the view opens on the fixed first-run centre that the later tests
    // start from.
    EXPECT_EQ(map()->view().nViewCenterX, 1739);
    EXPECT_EQ(map()->view().nViewCenterY, 2023);
    // Starting alone already creates the profile file, with the frame's and map's sections in it.
    ProfileFile profile(ini());
    ASSERT_TRUE(profile.exists());
    EXPECT_EQ(profile.readString(u8("frmMainMDI"), u8("WindowState"), QString(), 9), u8("2"));
    EXPECT_EQ(profile.readString(u8("frmMap"), u8("Visible"), QString(), 9), u8("True"));
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), map()->subWindow());
    EXPECT_EQ(state.nSelectStation + state.nSelectRoute + state.nSelectTrain, 0);
    // The centre is the map window's to write, when it closes; a run killed now starts the next
    // time at the default centre.
    for (const char *key : {"nViewCenterX", "nViewCenterY"})
        EXPECT_EQ(ProfileFile(ini()).readString(u8("frmMap"), u8(key), u8("none"), 9), u8("none"))
            << key;
    // Closing the frame is what writes the map centre, as the two reads below confirm.
    frame->close();
    EXPECT_EQ(ProfileFile(ini()).readString(u8("frmMap"), u8("nViewCenterX"), QString(), 9),
              u8("1739"));
    EXPECT_EQ(ProfileFile(ini()).readString(u8("frmMap"), u8("nViewCenterY"), QString(), 9),
              u8("2023"));
}

TEST_F(FrameTest, SettingsRestoreCentreAndMagnificationAndOddScalesReadAsOne)
{
    struct Case
    {
        const char *scale;
        qint16 expected;
        const char *caption;
    };
    // Only a supported scale is taken as written; 0, 3 and the non-numeric x all fall back to 1.
    // The caption pads a one-digit scale with a space.
    const Case cases[] = {{"4", 4, "Quelbrin -  4倍表示"},
                          {"0", 1, "Quelbrin - 等倍表示"},
                          {"3", 1, "Quelbrin - 等倍表示"},
                          {"x", 1, "Quelbrin - 等倍表示"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scale);
        // Removing the file first means each pass starts with only the three keys written below,
        // so nViewCenterY is always absent.
        QFile::remove(ini());
        ProfileFile profile(ini());
        profile.writeString(u8("frmMap"), u8("nViewCenterX"), u8("1200"));
        profile.writeString(u8("frmMap"), u8("nMapScale"), u8(c.scale));
        profile.writeString(u8("frmMap"), u8("Visible"), u8("True"));
        // A fresh PublicModule keeps the previous pass's nMapScale from leaking into this start.
        state = PublicModule();
        start();
        EXPECT_EQ(state.nMapScale, c.expected);
        EXPECT_EQ(frame->windowTitle(), u8(c.caption));
        EXPECT_EQ(map()->view().nViewCenterX, 1200);
        EXPECT_EQ(map()->view().nViewCenterY, 2000); // missing key: the default
        // Destroys the frame before the next pass builds a new one on the rewritten file.
        frame.reset();
    }
}

TEST_F(FrameTest, ZoomCommandsStopAtEightAndOne)
{
    start();
    // Ctrl+R at scale 1 is already at the lower limit, so the scale stays 1.
    QTest::keyClick(frame.get(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(state.nMapScale, 1);
    EXPECT_EQ(frame->windowTitle(), u8("Quelbrin - 等倍表示"));

    QTest::keyClick(frame.get(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(state.nMapScale, 2);
    EXPECT_EQ(frame->windowTitle(), u8("Quelbrin -  2倍表示"));
    // Each expand doubles the scale: 2 becomes 4, then 8.
    trigger("mnuMapExpand");
    trigger("mnuMapExpand");
    EXPECT_EQ(state.nMapScale, 8);
    // The marker title shows whether an expand at the limit still rewrites the caption.
    frame->setWindowTitle(u8("marker"));
    trigger("mnuMapExpand");
    EXPECT_EQ(state.nMapScale, 8);
    EXPECT_EQ(frame->windowTitle(), u8("marker")); // caption untouched at the limit

    trigger("mnuMapReduce");
    EXPECT_EQ(state.nMapScale, 4);
    // Clearing bDialogClosed makes the frame behave as if a dialog were open.
    state.bDialogClosed = false;
    trigger("mnuMapReduce"); // with a dialog open: scale and caption change, no redraw
    EXPECT_EQ(state.nMapScale, 2);
    EXPECT_EQ(frame->windowTitle(), u8("Quelbrin -  2倍表示"));
}

TEST_F(FrameTest, DragMovesThePictureAndReleaseRecentres)
{
    start();
    const qint16 x = map()->view().nViewCenterX, y = map()->view().nViewCenterY;
    const QImage before = map()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint from = emptySpot();
    QTest::mousePress(map(), Qt::LeftButton, {}, from);
    QTest::mouseMove(map(), from + QPoint(100, 40));
    EXPECT_EQ(map()->view().nViewCenterX, x); // the centre waits for the release
    // While dragging, nViewLeft follows the pointer: centre minus half the width minus the drag.
    // From the first-run centre 1739 this is 1739 - 320 - 100 = 1319, rounded half to even.
    EXPECT_EQ(state.nViewLeft, qint16(roundHalfEven(x - map()->width() / 2.0 - 100)));
    QTest::mouseRelease(map(), Qt::LeftButton, {}, from + QPoint(100, 40));
    // On release the centre moves opposite to the pointer, by the full drag distance on each axis.
    EXPECT_EQ(map()->view().nViewCenterX, x - 100);
    EXPECT_EQ(map()->view().nViewCenterY, y - 40);
    // The float drag offset is reset to zero once the drag has been folded into the centre.
    EXPECT_EQ(map()->view().nDragOffsetX, 0.0f);

    // The picture on screen is the map composed for the new view, pixel for pixel, and no longer
    // the one of the view before the drag.
    const QImage shown = map()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Builds a reference canvas from the same state and view, so the comparison below is against a
    // fresh composition of the new view.
    MapCanvas expected(state, map()->view());
    expected.DrawMap();
    ASSERT_EQ(shown.size(), expected.image().size());
    EXPECT_TRUE(shown == expected.image());
    EXPECT_FALSE(shown == before);
}

TEST_F(FrameTest, DragPastTheEdgeStopsThePictureAndCentresOnTheEdgeView)
{
    start();
    // Centre 400 with a 640-wide window puts the left edge at 80. A 300-pixel drag would take it
    // to -220, so it is held at 0.
    map()->view().nViewCenterX = 400;
    map()->DrawMap();
    const QPoint from = emptySpot();
    QTest::mousePress(map(), Qt::LeftButton, {}, from);
    QTest::mouseMove(map(), from + QPoint(300, 0));
    EXPECT_EQ(state.nViewLeft, 0);
    QTest::mouseRelease(map(), Qt::LeftButton, {}, from + QPoint(300, 0));
    // After the clamp, the centre becomes half the window width, 320 here, which is the view whose
    // left edge is 0.
    EXPECT_EQ(map()->view().nViewCenterX, qint16(roundHalfEven(map()->width() / 2.0)));
}

TEST_F(FrameTest, RightClickOpensThePopupAndItsScaleRecentresOnThePoint)
{
    start();
    // x is 320 - 100 = 220, so the popup's scale command should move the centre 100 map units left
    // of the old one.
    const QPoint click(map()->width() / 2 - 100, 240); // 100 pixels left of the middle
    const qint16 x = map()->view().nViewCenterX;
    QTest::mousePress(map(), Qt::RightButton, {}, click);
    EXPECT_TRUE(frame->mnuPopup()->isVisible());
    // The press point is kept in nDragX and nDragY, so a popup command fired later can recentre on
    // it.
    EXPECT_EQ(map()->nDragX, float(click.x()));
    EXPECT_EQ(map()->nDragY, 240.0f);
    // The popup is hidden by hand because the scale action is triggered directly rather than
    // through the menu.
    frame->mnuPopup()->hide();
    trigger("mnuPopupScale(4)");
    EXPECT_EQ(state.nMapScale, 4);
    EXPECT_EQ(map()->view().nViewCenterX,
              qint16(roundHalfEven(x - map()->width() / 2.0 + click.x())));
    EXPECT_EQ(frame->windowTitle(), u8("Quelbrin -  4倍表示"));
}

TEST_F(FrameTest, PressOnAStationIsStrictAndStartsNoDrag)
{
    start();
    QSignalSpy pressed(map(), &frmMap::stationPressed);
    // Entry 1 of the station table is the station whose number stationPressed reports below.
    const StationRecord &tokyo = state.StationTable[1];
    const QPoint centre = MapToScreen(state, tokyo.nStationX, tokyo.nStationY);
    const int r = StationRadius(tokyo.nStationRank, state.nMapScale);
    // Straight above Tokyo: other stations lie south and west of it.
    QTest::mousePress(map(), Qt::LeftButton, {}, centre - QPoint(0, r));
    QTest::mouseMove(map(), centre - QPoint(0, r) + QPoint(0, -30));
    EXPECT_EQ(pressed.count(), 0);
    // nViewTop moving away from centre minus 240 shows the picture is being dragged.
    EXPECT_NE(state.nViewTop, qint16(map()->view().nViewCenterY - 240)); // dragging
    QTest::mouseRelease(map(), Qt::LeftButton, {}, centre - QPoint(0, r) + QPoint(0, -30));

    // The station's screen position is taken again because the drag above moved the view.
    const QPoint tokyoNow = MapToScreen(state, tokyo.nStationX, tokyo.nStationY);
    // The press opens the station information dialog, which runs modally until closed.
    QString dialogTitle;
    // A zero-delay timer runs inside the dialog's modal loop, records its title and closes it so
    // that mousePress can return.
    QTimer::singleShot(0, [&dialogTitle] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            dialogTitle = dialog->windowTitle();
            dialog->close();
        }
    });
    // r - 1 pixels from the centre is inside the radius, so this press hits the station.
    QTest::mousePress(map(), Qt::LeftButton, {}, tokyoNow - QPoint(0, r - 1));
    EXPECT_EQ(dialogTitle, u8("駅情報 - 東京（とうきょう／東京都）"));
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0).at(0).value<qint16>(), 1);
    const qint16 top = state.nViewTop;
    QTest::mouseMove(map(), tokyoNow + QPoint(0, 50));
    // A press that hit a station does not start a drag, so moving the mouse leaves nViewTop
    // unchanged.
    EXPECT_EQ(state.nViewTop, top); // no drag from a station
    QTest::mouseRelease(map(), Qt::LeftButton, {}, tokyoNow + QPoint(0, 50));
}

TEST_F(FrameTest, ToolTipNamesTheStationUnderTheCursor)
{
    start();
    const StationRecord &tokyo = state.StationTable[1];
    QTest::mouseMove(map(), MapToScreen(state, tokyo.nStationX, tokyo.nStationY));
    EXPECT_EQ(map()->toolTip(), u8("東京"));
    QTest::mouseMove(map(), emptySpot());
    // Over a spot with no station, the tooltip is cleared rather than left at the last name.
    EXPECT_TRUE(map()->toolTip().isEmpty());
}

TEST_F(FrameTest, DoubleClickOnEmptyMapRecentres)
{
    start();
    const QPoint spot = emptySpot();
    // The target is converted before clicking, because recentring changes the mapping from screen
    // to map.
    const MapPoint target = ScreenToMap(state, map()->view(), spot.x(), spot.y());
    // What Qt delivers for a double-click: press, release, double-click (in place of the second
    // press), release. QTest::mouseDClick on a widget sends the double-click event alone.
    QTest::mouseClick(map(), Qt::LeftButton, {}, spot);
    QTest::mouseDClick(map(), Qt::LeftButton, {}, spot);
    QTest::mouseRelease(map(), Qt::LeftButton, {}, spot);
    EXPECT_EQ(map()->view().nViewCenterX, target.x);
    EXPECT_EQ(map()->view().nViewCenterY, target.y);
}

TEST_F(FrameTest, MapCommandHidesShowsAndClosingOnlyHides)
{
    start();
    QMdiSubWindow *sub = map()->subWindow();
    // mnuInfoMap toggles the map's sub-window, and Ctrl+V shows it again.
    trigger("mnuInfoMap");
    EXPECT_TRUE(sub->isHidden());
    QTest::keyClick(frame.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_FALSE(sub->isHidden());

    map()->view().nViewCenterX = 1234;
    // Closing the map sub-window only hides it, and still writes its section, including the centre
    // and Visible False.
    sub->close();
    EXPECT_TRUE(sub->isHidden());
    EXPECT_NE(frame->mdiArea()->subWindowList().indexOf(sub), -1); // hidden, not destroyed
    ProfileFile profile(ini());
    EXPECT_EQ(profile.readInt(u8("frmMap"), u8("nViewCenterX"), 0), 1234);
    EXPECT_EQ(profile.readString(u8("frmMap"), u8("Visible"), QString(), 9), u8("False"));
}

TEST_F(FrameTest, ClosingTheFrameSavesTheMapCentreAndScale)
{
    start();
    // One expand from scale 1 gives the saved scale of 2 checked below.
    trigger("mnuMapExpand");
    map()->view().nViewCenterX = 1500;
    frame->close();
    ProfileFile profile(ini());
    EXPECT_EQ(profile.readInt(u8("frmMap"), u8("nViewCenterX"), 0), 1500);
    EXPECT_EQ(profile.readInt(u8("frmMap"), u8("nMapScale"), 0), 2);
    EXPECT_EQ(profile.readString(u8("frmMap"), u8("Visible"), QString(), 9), u8("True"));
}
