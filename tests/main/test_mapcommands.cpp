#include "frmmainmdi.h"
#include "frmmap.h"
#include "mapview.h"
#include "numbers.h"
#include "profilefile.h"
#include "publicmodule.h"
#include "startup.h"
#include "framefixture.h"
#include "testsupport.h"

#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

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
