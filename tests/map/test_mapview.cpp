/*
 * Exercises the map view's geometry. ComputeViewFrame turns a stored centre, drawing size,
 * magnification and drag offset into a map rectangle written into the shared PublicModule, and the
 * conversion, visibility and hit-test functions then read that rectangle from it. Other tests
 * cover centring with clamping, station radii, the caption, scale stepping, and the zoom and
 * key-scroll centre calculations. The expected values imply a map of 2800 by 3000 map pixels, with
 * half pixels rounded to the even neighbour.
 */
#include "mapview.h"
#include "publicmodule.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace {

// One view-frame case: drawing size in screen pixels, magnification and centre in map pixels, drag
// offset in screen pixels, and the expected left, top, right and bottom in map pixels.
struct ViewCase
{
    const char *name;
    double width, height;
    qint16 scale, centerX, centerY;
    float dragX, dragY;
    qint16 left, top, right, bottom;
};

class ViewFrameTest : public ::testing::TestWithParam<ViewCase>
{
};

// The view of the worked example: an 800 x 600 drawing area centred on map (1500, 2000).
MapView workedExampleView()
{
    MapView view;
    view.setDrawingSize(800, 600);
    view.nViewCenterX = 1500;
    view.nViewCenterY = 2000;
    return view;
}

} // namespace

TEST_P(ViewFrameTest, ComputesAndClampsTheViewRectangle)
{
    const ViewCase &c = GetParam();
    PublicModule state;
    state.nMapScale = c.scale;
    MapView view;
    view.setDrawingSize(c.width, c.height);
    view.nViewCenterX = c.centerX;
    view.nViewCenterY = c.centerY;
    view.nDragOffsetX = c.dragX;
    view.nDragOffsetY = c.dragY;
    ComputeViewFrame(state, view);
    EXPECT_EQ(state.nViewLeft, c.left);
    EXPECT_EQ(state.nViewTop, c.top);
    EXPECT_EQ(state.nViewRight, c.right);
    EXPECT_EQ(state.nViewBottom, c.bottom);
    EXPECT_EQ(view.nViewCenterX, c.centerX); // the clamp never moves the stored centre
}

// The frame spans W/(2s) by H/(2s) map pixels on each side of the centre, so at s = 2 it gives
// 1500 - 200 = 1300 and 2000 - 150 = 1850. A drag of (100, -50) divided by s shifts the frame by
// (-50, +25). When the area is wider than the map, right stays at 2800 and left becomes 2800 -
// 3000 = -200. At s = 8 the top of 1962.5 rounds to the even 1962, with bottom 75 below it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewFrameTest,
    ::testing::Values(
        ViewCase{"s2_middle", 800, 600, 2, 1500, 2000, 0, 0, 1300, 1850, 1700, 2150},
        ViewCase{"s1_bottom_left_corner", 800, 600, 1, 100, 2900, 0, 0, 0, 2400, 800, 3000},
        ViewCase{"s1_top_right_corner", 800, 600, 1, 2700, 50, 0, 0, 2000, 0, 2800, 600},
        ViewCase{"drag_right_moves_left", 800, 600, 2, 1500, 2000, 100, -50, 1250, 1875, 1650,
                 2175},
        ViewCase{"odd_width_rounds_half_even", 803, 600, 1, 402, 2000, 0, 0, 0, 1700, 803, 2300},
        ViewCase{"area_larger_than_map", 3000, 600, 1, 1500, 2000, 0, 0, -200, 1700, 2800, 2300},
        ViewCase{"s8_clip_of_100_pixels", 800, 600, 8, 1500, 2000, 0, 0, 1450, 1962, 1550, 2037}),
    [](const ::testing::TestParamInfo<ViewCase> &info) { return std::string(info.param.name); });

TEST(MapView, ConversionsOfTheWorkedExample)
{
    PublicModule state;
    state.nMapScale = 2;
    MapView view = workedExampleView();
    // The conversions below read the frame from state, so this has to run first.
    ComputeViewFrame(state, view);
    // With the frame at left 1300 and top 1850 at s = 2, (1400 - 1300) * 2 = 200 and (1900 - 1850)
    // * 2 = 100. The magnified point is 1300 * 2 + 200 = 2800, and dividing it by s gives back the
    // map point.
    EXPECT_EQ(MapToScreen(state, 1400, 1900), QPoint(200, 100));
    EXPECT_EQ(ScreenToMagnified(state, view, 200, 100), (MapPoint{2800, 3800}));
    EXPECT_EQ(ScreenToMap(state, view, 200, 100), (MapPoint{1400, 1900}));
}

TEST(MapView, SetMapCenterClampsLowerBoundFirst)
{
    struct Case
    {
        double width, height;
        qint16 scale, x, y, expectX, expectY;
    };
    // The centre is kept at least half the drawing area, in map pixels, from each map edge. At s =
    // 1, x 100 rises to 400 and y 2900 falls to 3000 - 300 = 2700; at s = 4 the margins shrink to
    // 100 and 75.
    const Case cases[] = {
        {800, 600, 1, 100, 2900, 400, 2700},
        {800, 600, 1, 1500, 1500, 1500, 1500},
        {800, 600, 1, 2700, 100, 2400, 300},
        {803, 600, 1, 300, 1500, 402, 1500}, // 401.5 rounds to the even 402
        {801, 600, 1, 300, 1500, 400, 1500}, // 400.5 rounds to the even 400
        {800, 600, 4, 50, 2990, 100, 2925},
        {6000, 600, 1, 2000, 1500, 3000, 1500}, // wider than the map: the lower bound wins
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " s" << c.scale << " " << c.x << "," << c.y);
        PublicModule state;
        state.nMapScale = c.scale;
        MapView view;
        view.setDrawingSize(c.width, c.height);
        SetMapCenter(state, view, c.x, c.y);
        EXPECT_EQ(view.nViewCenterX, c.expectX);
        EXPECT_EQ(view.nViewCenterY, c.expectY);
    }
    // The next drawing's left edge for W = 803 is round(402 - 401.5) = round(0.5) = 0.
    PublicModule state;
    MapView view;
    view.setDrawingSize(803, 600);
    SetMapCenter(state, view, 300, 1500);
    EXPECT_EQ(ComputeViewFrame(state, view).left, 0);
}

TEST(MapView, VisibilityTestsIncludeEdges)
{
    PublicModule state;
    state.nViewLeft = 100;
    state.nViewTop = 200;
    state.nViewRight = 300;
    state.nViewBottom = 400;
    // All four bounds are inclusive, so points on the edges count as inside.
    EXPECT_TRUE(IsPointInView(state, 300, 400));
    EXPECT_TRUE(IsPointInView(state, 100, 200));
    EXPECT_FALSE(IsPointInView(state, 301, 300));
    EXPECT_FALSE(IsPointInView(state, 200, 199));

    // A rectangle counts as visible when it overlaps the view at all, touching included.
    EXPECT_TRUE(IsRectInView(state, 300, 400, 500, 600)); // one corner point
    EXPECT_TRUE(IsRectInView(state, 0, 0, 1000, 1000));   // contains the view
    EXPECT_TRUE(IsRectInView(state, 150, 250, 160, 260)); // inside
    EXPECT_TRUE(IsRectInView(state, 0, 300, 1000, 310));  // horizontal band
    EXPECT_TRUE(IsRectInView(state, 150, 0, 160, 1000));  // vertical band
    EXPECT_FALSE(IsRectInView(state, 301, 200, 400, 400));
    EXPECT_FALSE(IsRectInView(state, 0, 0, 99, 1000));
}

TEST(MapView, RadiiAndStrictHitTestWithHighestIndexWinning)
{
    // Rows are ranks 1 to 5 and columns scales 1, 2, 4 and 8; the radius shrinks as rank rises and
    // grows with the scale.
    const int expected[5][4] = {
        {6, 8, 12, 17}, {5, 7, 10, 14}, {4, 6, 8, 11}, {3, 4, 6, 8}, {2, 3, 4, 6}};
    const qint16 scales[] = {1, 2, 4, 8};
    for (qint16 rank = 1; rank <= 5; ++rank)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(StationRadius(rank, scales[k]), expected[rank - 1][k])
                << rank << " " << scales[k];

    // Station 1 (rank 1, radius 6 at s = 1) sits at map (1500, 2000) and station 2 (rank 3, radius
    // 4) sits five pixels to its right. Screen x 403 is 3 and 2 map pixels from them, while 394 is
    // exactly 6 from station 1. A miss returns 0.
    PublicModule state;
    state.nStationCount = 2;
    state.StationTable[1] = {testsupport::u8("一"), {}, {}, 1, 1500, 2000, false};
    state.StationTable[2] = {testsupport::u8("二"), {}, {}, 3, 1505, 2000, false};
    MapView view = workedExampleView();
    // Screen (400, 300) is map (1500, 2000) at s = 1.
    EXPECT_EQ(HitTestStation(state, view, 400, 300), 1);
    EXPECT_EQ(HitTestStation(state, view, 403, 300), 2); // inside both: the higher index
    EXPECT_EQ(HitTestStation(state, view, 394, 300), 0); // exactly r = 6 away: no hit
    EXPECT_EQ(HitTestStation(state, view, 395, 300), 1);
}

TEST(MapView, CaptionShowsTheMagnification)
{
    PublicModule state;
    state.strAppTitle = QStringLiteral("Quelbrin");
    // Scale 1 has its own wording; every other scale shows its number right-aligned in two
    // characters.
    const std::pair<qint16, const char *> cases[] = {{1, "Quelbrin - 等倍表示"},
                                                     {2, "Quelbrin -  2倍表示"},
                                                     {4, "Quelbrin -  4倍表示"},
                                                     {8, "Quelbrin -  8倍表示"}};
    for (const auto &[scale, caption] : cases) {
        state.nMapScale = scale;
        EXPECT_EQ(ScaleCaption(state), testsupport::u8(caption));
    }
}

TEST(StationRadius, ScaleOfZeroOrBelowCountsAsOne)
{
    for (const qint16 scale : {qint16(0), qint16(-1), qint16(-32768)})
        EXPECT_EQ(StationRadius(3, scale), StationRadius(3, 1)) << scale;
    EXPECT_EQ(StationRadius(3, 4), 8);
}

TEST(MapView, ScaleStepsStayInOneTwoFourEight)
{
    struct Case
    {
        qint16 scale;
        int steps;
        qint16 next;
    };
    // Scales step along 1, 2, 4, 8. Any step past either end gives 0, and zero steps leave the
    // scale unchanged.
    const Case cases[] = {{1, 1, 2},  {2, 1, 4}, {4, 1, 8}, {8, 1, 0},  {8, -1, 4}, {2, -1, 1},
                          {1, -1, 0}, {1, 2, 4}, {4, 2, 0}, {8, -3, 1}, {4, 0, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " by " << c.steps);
        EXPECT_EQ(StepScale(c.scale, c.steps), c.next);
    }
}

TEST(MapView, ZoomKeepsThePointUnderTheCursor)
{
    MapView view = workedExampleView();
    // Cursor 200 pixels right of the middle: map x 1700 at magnification 1.
    EXPECT_EQ(CenterKeepingPoint(view, 1, 2, 600, 300), (MapPoint{1600, 2000}));
    // The point stays under the cursor when the new centre equals the point minus the cursor
    // offset divided by the new scale: 1700 - 200 / 2 = 1600 and 1700 - 200 / 8 = 1675.
    EXPECT_EQ(CenterKeepingPoint(view, 1, 8, 600, 300), (MapPoint{1675, 2000}));
    // Cursor in the top-left corner: map (1100, 1700) at 1; at 4 the centre is 100 x 75 beyond.
    EXPECT_EQ(CenterKeepingPoint(view, 1, 4, 0, 0), (MapPoint{1200, 1775}));
    // Zooming from 2 back to 1, the cursor point is 1600 + 200 / 2 = 1700, so the centre returns
    // to 1700 - 200 = 1500.
    view.nViewCenterX = 1600;
    EXPECT_EQ(CenterKeepingPoint(view, 2, 1, 600, 300), (MapPoint{1500, 2000}));
}

TEST(MapView, KeysMoveByAFractionOfTheWindowInMapPixels)
{
    PublicModule state;
    state.nMapScale = 2;
    MapView view = workedExampleView();
    // At s = 2 the 800 x 600 window covers 400 x 300 map pixels. A quarter step therefore moves
    // the centre 100 horizontally or 75 vertically, and a full step moves it 400 or 300.
    EXPECT_EQ(CenterMovedBy(state, view, -1, 0, 0.25), (MapPoint{1400, 2000}));
    EXPECT_EQ(CenterMovedBy(state, view, 0, 1, 0.25), (MapPoint{1500, 2075}));
    EXPECT_EQ(CenterMovedBy(state, view, 1, 0, 1.0), (MapPoint{1900, 2000}));
    EXPECT_EQ(CenterMovedBy(state, view, 0, -1, 1.0), (MapPoint{1500, 1700}));
}
