/*
 * Tests the main frame's placement. FillsArea accepts an outer rectangle as filling the available
 * area when it is at most 16 pixels short each way. FramePlacement sets a centred default, saves
 * to and restores from the settings file named by PublicModule, pulls an off-screen placement back
 * on screen, and puts the normal geometry back after the window leaves the maximised state. Each
 * test gets a temporary folder for the ini file and a plain widget named after the frame's
 * settings section.
 */
#include "framegeometry.h"
#include "frameplacement.h"
#include "profilefile.h"
#include "publicmodule.h"
#include "testsupport.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace testsupport;

TEST(FrameGeometryTest, FillsAreaAllowsSixteenPixelsAtTheEdges)
{
    // Boundary rows: 1600 - 16 = 1584 and 1000 - 16 = 984 still fill, while 1583 and 983 do not. A
    // rectangle larger than the area also fills.
    const QRect available(0, 0, 1600, 1000);
    struct Case
    {
        const char *name;
        QRect outer;
        bool fills;
    };
    const Case cases[] = {
        {"the whole area", {0, 0, 1600, 1000}, true},
        {"larger than the area", {-8, -8, 1616, 1016}, true},
        {"16 pixels short each way", {8, 8, 1584, 984}, true},
        {"17 pixels short in width", {0, 0, 1583, 1000}, false},
        {"17 pixels short in height", {0, 0, 1600, 983}, false},
        {"three quarters", {200, 125, 1200, 750}, false},
    };
    // The row name is streamed into the failure message, so a failing row identifies itself.
    for (const Case &c : cases)
        EXPECT_EQ(FillsArea(c.outer, available), c.fills) << c.name;
}

namespace {

// A plain top-level widget stands in for the frame: the placement needs nothing else.
class FramePlacementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The ini path points into the temporary folder, which is removed with the fixture. The
        // folder is checked first so the path is usable.
        state.strIniFile = dir.filePath(u8("Quelbrin.ini"));
        // The name matches the section the off-screen test writes, "frmMainMDI", under which the
        // placement is read.
        window.setObjectName(u8("frmMainMDI"));
    }

    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    QTemporaryDir dir;
    PublicModule state;
    QWidget window;
    // Declared after window, so the widget already exists when the placement is constructed on it;
    // members are initialised in declaration order.
    FramePlacement placement{window};
};

} // namespace

TEST_F(FramePlacementTest, StartsAtThreeQuartersOfThePrimaryScreenCentred)
{
    placement.setDefault();
    EXPECT_EQ(placement.normalGeometry(), DefaultNormalGeometry(available()));
    EXPECT_EQ(window.geometry(), placement.normalGeometry());
}

TEST_F(FramePlacementTest, ANormalPlacementSavedIsRestoredInAnotherRun)
{
    placement.setDefault();
    window.setGeometry(40, 30, 400, 300);
    window.show();
    placement.moved(); // not settled yet: a move before the window system placed it is ignored
    EXPECT_EQ(placement.normalGeometry(), DefaultNormalGeometry(available()));
    // The placement is saved only after the window is shown and settled.
    placement.keepReachable();
    placement.save(state);

    QWidget other;
    other.setObjectName(u8("frmMainMDI"));
    // A second widget with the same object name reads back what the first one saved, as the next
    // run of the program would.
    FramePlacement restored(other);
    restored.setDefault();
    restored.restore(state);
    EXPECT_EQ(restored.normalGeometry(), placement.normalGeometry());
    // Comparing with frameGeometry shows that the stored rectangle is the outer frame, not the
    // client area.
    EXPECT_EQ(other.frameGeometry(), placement.normalGeometry());
}

TEST_F(FramePlacementTest, AnOffScreenPlacementFromTheFileComesBackWithinReach)
{
    ProfileFile(state.strIniFile)
        .writeStrings(u8("frmMainMDI"), {{u8("WindowState"), u8("0")},
                                         {u8("Left"), u8("-900000")},
                                         {u8("Top"), u8("400000")},
                                         {u8("Width"), u8("99999999")},
                                         {u8("Height"), u8("3000")}});
    placement.setDefault();
    placement.restore(state);
    const QRect normal = placement.normalGeometry();
    // The huge width is cut to the available width, and the far-off position is brought inside the
    // available area.
    EXPECT_TRUE(available().contains(normal)) << normal.x() << "," << normal.y();
    EXPECT_EQ(normal.width(), available().width());
    // At 96 dots per inch one pixel is 1440 / 96 = 15 twips, so 3000 / 15 = 200 pixels.
    EXPECT_EQ(normal.height(), 200); // 3000 twips at 96 dots per inch
}

TEST_F(FramePlacementTest, BackFromMaximisedTheWindowTakesItsNormalPlacementAgain)
{
    placement.setDefault();
    const QRect normal = placement.normalGeometry();
    window.show();
    // The window is made to cover the screen as a maximised one would. stateChanged is then told
    // that the old state was maximised, which puts the saved normal rectangle back.
    window.setGeometry(available());
    window.setWindowState(Qt::WindowNoState);
    placement.stateChanged(Qt::WindowMaximized);
    EXPECT_EQ(window.frameGeometry(), normal);
    // From the normal state nothing moves.
    window.setGeometry(10, 10, 300, 200);
    placement.stateChanged(Qt::WindowNoState);
    EXPECT_EQ(window.geometry(), QRect(10, 10, 300, 200));
}
