#include "framefixture.h"
#include "frminfostation.h"
#include "frminfotrain.h"
#include "frmmainmdi.h"
#include "frmmap.h"
#include "listgrid.h"
#include "mapcanvas.h"
#include "mapview.h"
#include "numbers.h"
#include "profilefile.h"
#include "publicmodule.h"
#include "startup.h"
#include "testsupport.h"
#include "viewoptions.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace testsupport;

// The frame's map commands and the frame's own placement, driven through the frame's public
// commands. No test presses on a station: that opens a modal dialog.
namespace {

class MapCommandTest : public FrameFixture
{
protected:
    void start()
    {
        showFrame();
        placeMap(640, 480);
    }

    QImage shown() const { return map()->grab().toImage(); }
};

} // namespace

TEST_F(MapCommandTest, FrameTakesTheWindowStateOfTheSettingsFile)
{
    struct Case
    {
        const char *windowState;
        bool maximized;
    };
    // 1 (minimised) is not tried: a minimised frame is never exposed offscreen.
    for (const Case c : {Case{"2", true}, Case{"0", false}}) {
        SCOPED_TRACE(c.windowState);
        QFile::remove(ini());
        ProfileFile profile(ini());
        // A small placement in twips, well inside any screen.
        profile.writeString(u8("frmMainMDI"), u8("Left"), u8("1500"));
        profile.writeString(u8("frmMainMDI"), u8("Top"), u8("1500"));
        profile.writeString(u8("frmMainMDI"), u8("Width"), u8("9000"));
        profile.writeString(u8("frmMainMDI"), u8("Height"), u8("7500"));
        profile.writeString(u8("frmMainMDI"), u8("WindowState"), u8(c.windowState));
        profile.writeString(u8("frmMap"), u8("Visible"), u8("True"));
        state = PublicModule();
        start();
        EXPECT_EQ(frame->isMaximized(), c.maximized);
        frame.reset();
    }
}

TEST_F(MapCommandTest, PopupScaleClampsThePointForTheMagnificationBeforeTheChange)
{
    start();
    // The view near the map's left edge, and a right-click close to the window's left side:
    // at magnification 1 the centre cannot come closer to the edge than half the window; at 4
    // the point clicked itself would do.
    map()->view().nViewCenterX = 400;
    map()->DrawMap();
    const int halfWidth = int(roundHalfEven(map()->width() / 2.0));
    ASSERT_GT(halfWidth, 200);
    map()->nDragX = 10;
    map()->nDragY = 240;
    const MapPoint clicked = ScreenToMap(state, map()->view(), 10, 240);
    ASSERT_LT(clicked.x, halfWidth);
    ASSERT_GT(clicked.x, halfWidth / 4);

    frame->mnuPopupScale_Click(4);
    EXPECT_EQ(state.nMapScale, 4);
    EXPECT_EQ(map()->view().nViewCenterX, halfWidth);
    EXPECT_EQ(map()->view().nViewCenterY, clicked.y);
    EXPECT_EQ(frame->windowTitle(), u8("Quelbrin -  4倍表示"));
}

TEST_F(MapCommandTest, EnlargingWithADialogOpenChangesTheScaleButNotThePicture)
{
    start();
    const QImage before = shown();
    state.bDialogClosed = false;
    frame->mnuMapExpand_Click();
    EXPECT_EQ(state.nMapScale, 2);
    EXPECT_EQ(frame->windowTitle(), u8("Quelbrin -  2倍表示"));
    EXPECT_TRUE(shown() == before);

    // The map hidden meanwhile stays hidden until the dialog closes.
    map()->subWindow()->hide();
    frame->mnuMapExpand_Click();
    EXPECT_EQ(state.nMapScale, 4);
    EXPECT_TRUE(map()->subWindow()->isHidden());

    state.bDialogClosed = true;
    frame->mnuMapExpand_Click();
    EXPECT_EQ(state.nMapScale, 8);
    EXPECT_FALSE(map()->subWindow()->isHidden());
    EXPECT_FALSE(shown() == before);
}

namespace {

// One wheel event on the map at (x, y); 120 is one notch away from the user.
void turnWheel(frmMap *map, double x, double y, int angle)
{
    const QPointF position(x, y);
    QWheelEvent event(position, map->mapToGlobal(position), QPoint(), QPoint(0, angle),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(map, &event);
}

} // namespace

TEST_F(MapCommandTest, WheelZoomsOneStepPerNotchAroundThePointer)
{
    start();
    map()->view().nViewCenterX = 1500;
    map()->view().nViewCenterY = 2000;
    map()->DrawMap();
    // 100 pixels right of the middle: map x 1600 at magnification 1, which must stay there.
    const double x = map()->width() / 2.0 + 100;
    const double y = map()->height() / 2.0;

    turnWheel(map(), x, y, 120);
    EXPECT_EQ(state.nMapScale, 2);
    EXPECT_EQ(map()->view().nViewCenterX, 1550);
    EXPECT_EQ(map()->view().nViewCenterY, 2000);
    EXPECT_EQ(frame->windowTitle(), u8("Quelbrin -  2倍表示"));
    EXPECT_EQ(ScreenToMap(state, map()->view(), x, y).x, 1600);

    // Towards the user: one step back, to where it began.
    turnWheel(map(), x, y, -120);
    EXPECT_EQ(state.nMapScale, 1);
    EXPECT_EQ(map()->view().nViewCenterX, 1500);
    EXPECT_EQ(frame->windowTitle(), u8("Quelbrin - 等倍表示"));

    // A touchpad sends a notch in parts: the step comes with the part that completes it.
    for (int part = 1; part <= 3; ++part) {
        turnWheel(map(), x, y, 40);
        EXPECT_EQ(state.nMapScale, part < 3 ? 1 : 2) << "part " << part;
    }
    // Two notches in one event: two steps.
    turnWheel(map(), x, y, 240);
    EXPECT_EQ(state.nMapScale, 8);
}

TEST_F(MapCommandTest, WheelBeyondEightOrBelowOneDoesNothing)
{
    start();
    const double x = map()->width() / 2.0 + 100;
    const double y = map()->height() / 2.0;
    turnWheel(map(), x, y, -120);
    EXPECT_EQ(state.nMapScale, 1);
    EXPECT_EQ(frame->windowTitle(), u8("Quelbrin - 等倍表示"));

    frame->mnuPopupScale_Click(8);
    const MapPoint centre{map()->view().nViewCenterX, map()->view().nViewCenterY};
    frame->setWindowTitle(u8("untouched"));
    const QImage before = shown();
    turnWheel(map(), x, y, 120);
    EXPECT_EQ(state.nMapScale, 8);
    EXPECT_EQ((MapPoint{map()->view().nViewCenterX, map()->view().nViewCenterY}), centre);
    EXPECT_EQ(frame->windowTitle(), u8("untouched"));
    EXPECT_TRUE(shown() == before);
}

// A device or a synthetic event may report any angle: the largest ones still turn one way only.
TEST_F(MapCommandTest, ExtremeWheelAnglesKeepTheirDirection)
{
    start();
    const double x = map()->width() / 2.0;
    const double y = map()->height() / 2.0;
    const int most = std::numeric_limits<int>::max();
    const int least = std::numeric_limits<int>::min();
    turnWheel(map(), x, y, most);
    EXPECT_EQ(state.nMapScale, 8);
    turnWheel(map(), x, y, most);
    EXPECT_EQ(state.nMapScale, 8);
    turnWheel(map(), x, y, least);
    EXPECT_EQ(state.nMapScale, 1);
    turnWheel(map(), x, y, least);
    EXPECT_EQ(state.nMapScale, 1);
}

TEST_F(MapCommandTest, ArrowKeysMoveTheViewOfTheActiveMapWindowWithinTheMap)
{
    start();
    frame->mdiArea()->setActiveSubWindow(map()->subWindow());
    ASSERT_EQ(QApplication::focusWidget(), map());
    frame->mnuPopupScale_Click(2);
    map()->view().nViewCenterX = 1500;
    map()->view().nViewCenterY = 2000;
    map()->DrawMap();
    const double width = map()->width();
    const double height = map()->height();
    const QString caption = frame->windowTitle();

    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        double dx, dy; // map pixels at magnification 2
    };
    const Case cases[] = {
        {Qt::Key_Left, Qt::NoModifier, -width / 8, 0},
        {Qt::Key_Right, Qt::NoModifier, width / 8, 0},
        {Qt::Key_Down, Qt::NoModifier, 0, height / 8},
        {Qt::Key_Up, Qt::NoModifier, 0, -height / 8},
        {Qt::Key_Right, Qt::ShiftModifier, width / 2, 0},
        {Qt::Key_Up, Qt::ShiftModifier, 0, -height / 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "key " << int(c.key) << " modifiers " << int(c.modifiers));
        const MapView before = map()->view();
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        EXPECT_EQ(map()->view().nViewCenterX, qint16(roundHalfEven(before.nViewCenterX + c.dx)));
        EXPECT_EQ(map()->view().nViewCenterY, qint16(roundHalfEven(before.nViewCenterY + c.dy)));
    }
    EXPECT_EQ(frame->windowTitle(), caption);

    // Far to the left, the view stops at the map's edge as a drag does.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(map(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(map()->view().nViewCenterX, qint16(roundHalfEven(width / 4)));
    EXPECT_EQ(state.nViewLeft, 0);
}

TEST_F(MapCommandTest, HomeCentresOnThePickAndDoesNothingWithout)
{
    start();
    map()->view().nViewCenterX = 1500;
    map()->view().nViewCenterY = 2000;
    map()->DrawMap();
    QTest::keyClick(map(), Qt::Key_Home);
    EXPECT_EQ(map()->view().nViewCenterX, 1500);
    EXPECT_EQ(map()->view().nViewCenterY, 2000);

    // The train のぞみ starts at 東京, row 1 of the sample stations.
    state.nSelectTrain = 1;
    QTest::keyClick(map(), Qt::Key_Home);
    EXPECT_EQ(map()->view().nViewCenterX, state.StationTable[1].nStationX);
    EXPECT_EQ(map()->view().nViewCenterY, state.StationTable[1].nStationY);
}

namespace {

// The request a command line makes, read by the same options the program parses.
ViewRequest requestOf(const PublicModule &state, const QStringList &arguments)
{
    QCommandLineParser parser;
    const ViewOptions options(parser, QString(), QString());
    EXPECT_TRUE(parser.parse(QStringList{u8("quelbrin")} + arguments));
    EXPECT_EQ(options.checkValues(parser), QString());
    ViewRequest request;
    EXPECT_EQ(options.read(parser, state, request), QString());
    return request;
}

} // namespace

TEST_F(MapCommandTest, CommandLinePickOpensAsAChoiceInTheSearchLeavesIt)
{
    start();
    map()->subWindow()->showMinimized();
    frame->openOnRequest(requestOf(state, {u8("--train"), u8("のぞみ"), u8("--scale"), u8("2")}));
    EXPECT_EQ(state.nSelectTrain, 1);
    EXPECT_EQ(state.nSelectStation + state.nSelectRoute, 0);
    EXPECT_EQ(state.nMapScale, 2);
    EXPECT_EQ(frame->windowTitle(), u8("Quelbrin -  2倍表示"));
    EXPECT_EQ(map()->windowTitle(), u8("路線地図 - 新幹線 のぞみ［東京～博多］"));
    const ListGrid &grid = *frame->windows().train->grdInfo;
    EXPECT_EQ(grid.currentRow(), FindGridRow(grid, 1));
    // Centred on its first station, 東京, in front, and drawn: 東京 in the colour of a station
    // where the train stops on every line.
    const StationRecord &tokyo = state.StationTable[1];
    EXPECT_EQ(map()->view().nViewCenterX, tokyo.nStationX);
    EXPECT_EQ(map()->view().nViewCenterY, tokyo.nStationY);
    EXPECT_FALSE(map()->subWindow()->isMinimized());
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), map()->subWindow());
    EXPECT_EQ(map()->canvas().image().pixel(MapToScreen(state, tokyo.nStationX, tokyo.nStationY)),
              PixelColor(state.lColor[lColorSelectTrainStationAll]));
}

TEST_F(MapCommandTest, CommandLineCentreOverridesThePicksAndNoOptionsChangeNothing)
{
    start();
    const MapView before = map()->view();
    frame->openOnRequest(requestOf(state, {}));
    EXPECT_EQ(map()->view().nViewCenterX, before.nViewCenterX);
    EXPECT_EQ(state.nMapScale, 1);
    EXPECT_EQ(state.nSelectStation + state.nSelectRoute + state.nSelectTrain, 0);

    frame->openOnRequest(requestOf(state, {u8("--station"), u8("6"), u8("--center"),
                                           u8("1500,2000"), u8("--scale"), u8("4")}));
    EXPECT_EQ(state.nSelectStation, 6); // 京都
    EXPECT_EQ(map()->view().nViewCenterX, 1500);
    EXPECT_EQ(map()->view().nViewCenterY, 2000);
    EXPECT_EQ(state.nMapScale, 4);
    EXPECT_EQ(map()->windowTitle(), u8("路線地図 - 京都（きょうと／京都府）"));
    const ListGrid &grid = *frame->windows().station->grdInfo;
    EXPECT_EQ(grid.currentRow(), FindGridRow(grid, 6));
}
