#include "course.h"
#include "listhighlight.h"
#include "mapcanvas.h"
#include "mappicture.h"
#include "maptiles.h"
#include "mapview.h"
#include "publicmodule.h"
#include "raster.h"
#include "startup.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using testsupport::ExpectedPixel;
using testsupport::kDistinctSlotColors;
using testsupport::u8;

namespace {

constexpr QRgb kBlack = 0xFF000000;
// The pixel of a colour slot: every slot has a colour of its own in these tests.
constexpr QRgb slotPixel(ColorSlot slot)
{
    return ExpectedPixel(kDistinctSlotColors[slot]);
}

constexpr QRgb kTrainColour = slotPixel(lColorSelectTrain);
constexpr QRgb kRed = 0xFFFF0000;

struct RecordingLists : ListHighlight
{
    std::map<ListWindow, HighlightMode> modes;
    void SetListHighlightMode(ListWindow list, HighlightMode mode) override { modes[list] = mode; }
};

// A small network on a 400 x 300 drawing area centred on map (1500, 2000), so that at s = 1 the
// view's top-left corner is map (1300, 1850):
//
//   A(50,50) ---- B(150,50) ---- D(250,50)      route X線: A～B～C～＆～B～D
//                 |                             route Y新幹線: E～C
//                 C(150,150)                    route Z線: F～G, both ends outside the view
//   E(100,250)                                  F(-50,150) and G(450,150) on screen
class CanvasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        addStation("A", 5, 1350, 1900);
        addStation("B", 5, 1450, 1900);
        addStation("C", 5, 1450, 2000);
        addStation("D", 5, 1550, 1900);
        addStation("E", 1, 1400, 2100);
        addStation("F", 3, 1250, 2000);
        addStation("G", 3, 1750, 2000);
        addRoute("X線", "A～B～C～＆～B～D");
        addRoute("Y新幹線", "E～C");
        addRoute("Z線", "F～G");
        state.RebuildStationIndex();
        state.lColor = kDistinctSlotColors;
        state.TrainTable[0].strTrainKind = u8("種別");
        view.setDrawingSize(400, 300);
        view.nViewCenterX = 1500;
        view.nViewCenterY = 2000;
        canvas.setListHighlight(&lists);
    }

    void addStation(const char *name, qint16 rank, qint16 x, qint16 y)
    {
        state.StationTable[++state.nStationCount] = {u8(name), {}, {}, rank, x, y, false};
    }
    void addRoute(const char *name, const char *course)
    {
        RouteRecord &route = state.RouteTable[++state.nRouteCount];
        route.strRouteName = u8(name);
        route.strRouteCourse = u8(course);
        const auto box = CalcRouteExtent(state, route.strRouteCourse);
        route.nRouteMinX = box->minX;
        route.nRouteMinY = box->minY;
        route.nRouteMaxX = box->maxX;
        route.nRouteMaxY = box->maxY;
    }
    qint16 selectTrain(const char *kind, const char *course)
    {
        TrainRecord &train = state.TrainTable[++state.nTrainCount];
        train.strTrainKind = u8(kind);
        train.strTrainName = u8("試験");
        train.strTrainCourse = u8(course);
        state.nSelectTrain = state.nTrainCount;
        return state.nTrainCount;
    }
    QRgb pixel(int x, int y) const { return canvas.image().pixel(x, y); }

    // The picture's own pixel under a screen point, with nothing drawn over it.
    QRgb background(int x, int y) const
    {
        const int s = state.nMapScale;
        return MapPicture::instance().expanded().pixel(state.nViewLeft + x / s,
                                                       state.nViewTop + y / s);
    }

    PublicModule state;
    MapView view;
    MapCanvas canvas{state, view};
    RecordingLists lists;
};

} // namespace

TEST(MapPicture, ProjectionPutsTokyoOnLandAndThePacificAtSea)
{
    const QImage &picture = MapPicture::instance().indexed();
    ASSERT_EQ(picture.size(), QSize(2800, 3000));
    ASSERT_EQ(picture.format(), QImage::Format_Indexed8);
    auto isLand = [&](int x, int y) {
        const int index = picture.pixelIndex(x, y);
        return index == 215 || index == 0; // white land or a black border
    };
    EXPECT_TRUE(isLand(1739, 2023));                 // Tokyo Station
    EXPECT_TRUE(isLand(1979, 557));                  // Sapporo Station
    EXPECT_FALSE(isLand(2600, 2800));                // far in the Pacific
    EXPECT_EQ(picture.color(79), qRgb(102, 51, 51)); // the sea's main colour
    EXPECT_EQ(picture.color(36 * 1 + 6 * 2 + 3), qRgb(51, 102, 153));
    EXPECT_EQ(picture.color(230), qRgb(0, 0, 0));
}

TEST_F(CanvasTest, NoSelectionDrawsBlackRoutesUnselectedStationsAndListsNever)
{
    canvas.DrawMap();
    ASSERT_EQ(canvas.image().size(), QSize(400, 300));
    EXPECT_EQ(pixel(100, 50), kBlack);                // A–B
    EXPECT_EQ(pixel(150, 100), kBlack);               // B–C
    EXPECT_EQ(pixel(200, 50), kBlack);                // B–D after the break
    EXPECT_EQ(pixel(200, 100), background(200, 100)); // no C–D across the break
    EXPECT_EQ(pixel(300, 150), kBlack);               // F–G: both ends out of view, across it
    EXPECT_EQ(pixel(100, 250), slotPixel(lColorNoSelectStation));
    for (ListWindow list : {ListWindow::Station, ListWindow::Route, ListWindow::Train})
        EXPECT_EQ(lists.modes[list], HighlightMode::Never);
}

// Lines and circles reach the picture's edge whether or not their stations are in view.
TEST_F(CanvasTest, LinesAndCirclesReachingIntoTheViewAreDrawnToTheEdge)
{
    addStation("J", 1, 1297, 1950); // screen (-3, 100), radius 6: its right part is in view
    addStation("K", 5, 1350, 2149); // screen (50, 299): the bottom row, a limit of the view
    addStation("L", 5, 1350, 2153); // screen (50, 303), radius 2: reaches row 301, not in view
    state.RebuildStationIndex();
    canvas.DrawMap();
    // F(-50,150)–G(450,150) crosses the whole picture.
    for (int x : {0, 1, 200, 398, 399})
        EXPECT_EQ(pixel(x, 150), kBlack) << x;
    const QRgb orange = slotPixel(lColorNoSelectStation);
    EXPECT_EQ(pixel(0, 100), orange);             // 3 from J's centre: fill
    EXPECT_EQ(pixel(2, 100), orange);             // 5 from it: fill
    EXPECT_EQ(pixel(3, 100), kBlack);             // 6 from it: the outline
    EXPECT_EQ(pixel(4, 100), background(4, 100)); // 7 from it: outside
    EXPECT_EQ(pixel(0, 95), kBlack);              // the outline at the top of the cut part
    EXPECT_EQ(pixel(0, 94), background(0, 94));
    EXPECT_EQ(pixel(50, 299), orange); // K's centre on the last row
    EXPECT_EQ(pixel(50, 297), kBlack); // K's outline above it

    // The selection's circles and lines likewise: the picked station, and a train whose only
    // pair lies outside the view on both sides.
    state.nSelectStation = state.nStationCount - 2; // J
    canvas.DrawMap();
    EXPECT_EQ(pixel(0, 100), slotPixel(lColorSelectStation));
    state.nSelectStation = 0;
    selectTrain("特急", "F～G");
    canvas.DrawMap();
    for (int x : {0, 200, 399})
        EXPECT_EQ(pixel(x, 150), kTrainColour) << x;
    // The list windows draw over the picture with the same primitives.
    canvas.DrawMapPoint(state.nStationCount - 2, 0x00FFFF);
    EXPECT_EQ(pixel(0, 100), ExpectedPixel(0x00FFFF));
    canvas.DrawMapCourse(u8("Z線"), u8("F～G"), 0xFF0000, false);
    EXPECT_EQ(pixel(200, 150), ExpectedPixel(0xFF0000));
}

TEST_F(CanvasTest, ShinkansenLinesAreTwoPixelsWideOthersOne)
{
    state.nStationCount = 5; // only the stations in view, so that nothing covers the lines
    state.RebuildStationIndex();
    canvas.DrawMap();
    // E(100,250)–C(150,150): x is the minor axis, so the second pixel is one to the right.
    EXPECT_EQ(pixel(125, 200), kBlack);
    EXPECT_EQ(pixel(126, 200), kBlack);
    EXPECT_EQ(pixel(100, 50), kBlack);
    EXPECT_EQ(pixel(100, 51), background(100, 51));
}

TEST_F(CanvasTest, StationCircleRadiusAndColourAtEachMagnification)
{
    const std::pair<qint16, int> cases[] = {{1, 6}, {2, 8}, {4, 12}, {8, 17}};
    for (const auto &[scale, radius] : cases) {
        SCOPED_TRACE(scale);
        state.nMapScale = scale;
        view.nViewCenterX = 1400; // E in the middle
        view.nViewCenterY = 2100;
        canvas.DrawMap();
        // Halves of the frame round to even, so E is not always at the exact middle.
        const QPoint centre = MapToScreen(state, 1400, 2100);
        const int cx = centre.x(), cy = centre.y();
        const QRgb fill = slotPixel(lColorNoSelectStation);
        EXPECT_EQ(pixel(cx, cy), fill);
        EXPECT_EQ(pixel(cx + radius - 1, cy), fill);
        EXPECT_EQ(pixel(cx + radius, cy), kBlack); // outline
        EXPECT_EQ(pixel(cx - radius, cy), kBlack);
        EXPECT_EQ(pixel(cx, cy + radius), kBlack);
        EXPECT_EQ(pixel(cx, cy - radius - 1), background(cx, cy - radius - 1));
    }
}

TEST_F(CanvasTest, SelectedRouteAndItsStations)
{
    state.lColor[lColorSelectRouteStation] = 0x123456;
    state.nSelectRoute = 1;
    canvas.DrawMap();
    const QRgb routeColor = slotPixel(lColorSelectRoute);
    EXPECT_EQ(pixel(100, 50), routeColor);
    EXPECT_EQ(pixel(200, 50), routeColor);
    EXPECT_EQ(pixel(50, 50), ExpectedPixel(0x123456));
    EXPECT_EQ(pixel(150, 150), ExpectedPixel(0x123456));
    EXPECT_EQ(pixel(100, 250), slotPixel(lColorNoSelectStation)); // E is not on it
    EXPECT_EQ(lists.modes[ListWindow::Route], HighlightMode::Always);
    EXPECT_EQ(lists.modes[ListWindow::Station], HighlightMode::Never);
}

TEST_F(CanvasTest, SelectedRouteOutOfViewStillHighlightsItsList)
{
    view.nViewCenterX = 200;
    view.nViewCenterY = 200;
    state.nSelectRoute = 1;
    canvas.DrawMap();
    EXPECT_EQ(lists.modes[ListWindow::Route], HighlightMode::Always);
}

TEST_F(CanvasTest, TrainThroughTheBranchDrawsTheWholeStretch)
{
    selectTrain("特急", "A～D");
    canvas.DrawMap();
    EXPECT_EQ(pixel(100, 50), kTrainColour);  // A–B
    EXPECT_EQ(pixel(150, 100), kTrainColour); // B–C, inside the stretch A..D
    EXPECT_EQ(pixel(200, 50), kTrainColour);  // B–D
    EXPECT_EQ(lists.modes[ListWindow::Train], HighlightMode::Always);
}

TEST_F(CanvasTest, TrainFromTheJunctionTakesItsRepetitionAfterTheBreak)
{
    for (const char *course : {"B～D", "D～B"}) {
        SCOPED_TRACE(course);
        state.nSelectTrain = 0;
        selectTrain("特急", course);
        canvas.DrawMap();
        EXPECT_EQ(pixel(200, 50), kTrainColour);
        EXPECT_EQ(pixel(150, 100), kBlack); // B–C lies on the other chain
        EXPECT_EQ(pixel(100, 50), kBlack);
    }
}

TEST_F(CanvasTest, UnknownStationsAndStopMarksOfRoutesDrawNoSegment)
{
    // Q is no station: no line may run from A towards the map's origin. Without a selected
    // train a route's stop mark is part of the name, so "B●" is no station either.
    addRoute("W線", "A～Q");
    addRoute("V線", "B●～C");
    state.RouteTable[state.nRouteCount - 1].nRouteMinX = 0;
    state.RouteTable[state.nRouteCount - 1].nRouteMinY = 0;
    canvas.DrawMap();
    EXPECT_EQ(pixel(25, 25), background(25, 25));
    EXPECT_EQ(pixel(5, 5), background(5, 5));
    const QImage before = canvas.image();
    canvas.DrawMapCourse(u8("V線"), u8("A●～E"), 0x0000FF, false);
    EXPECT_EQ(canvas.image(), before);
    selectTrain("特急", "A～E");
    canvas.DrawMapCourse(u8("V線"), u8("A●～E"), 0x0000FF, true);
    EXPECT_EQ(pixel(75, 150), kRed); // with a train selected the mark is dropped
}

TEST_F(CanvasTest, StopMarksColourTheStationsAndPassedStationsTakeTheirOwnSlot)
{
    selectTrain("特急", "A～B●～D○");
    state.lColor[lColorSelectTrainStationNone] = 0x111111;
    canvas.DrawMap();
    EXPECT_EQ(pixel(50, 50), slotPixel(lColorSelectTrainStationAll));
    EXPECT_EQ(pixel(150, 50), ExpectedPixel(0x111111));
    EXPECT_EQ(pixel(250, 50), slotPixel(lColorSelectTrainStationPart));
    EXPECT_EQ(pixel(150, 150), slotPixel(lColorNoSelectStation)); // C not on the course
}

TEST_F(CanvasTest, StationsOnTheStretchButNotInTheCourseArePassingStations)
{
    selectTrain("特急", "A～C");
    state.lColor[lColorSelectTrainStationNone] = 0x111111;
    canvas.DrawMap();
    EXPECT_EQ(pixel(150, 50), ExpectedPixel(0x111111)); // B lies between A and C
}

TEST_F(CanvasTest, KindFilterAndWidthFollowTheTrainKind)
{
    selectTrain("新幹線", "E～C");
    canvas.DrawMap();
    EXPECT_EQ(pixel(125, 200), kTrainColour);
    EXPECT_EQ(pixel(126, 200), kTrainColour);

    state.nSelectTrain = 0;
    selectTrain("特急", "E～C");
    canvas.DrawMap();
    EXPECT_EQ(pixel(125, 200), kBlack); // a limited express never uses a Shinkansen line
}

// The list windows draw a pick over the map with DrawMapCourse: a Shinkansen line drawn as part of
// the selected train's section is two pixels wide only when that train is a Shinkansen itself.
TEST_F(CanvasTest, ShinkansenLineWidthUnderEachSelectedTrainKind)
{
    struct Case
    {
        const char *kind; // nullptr: no train selected
        bool onTheCourse;
        bool doubleWidth;
    };
    const Case cases[] = {{nullptr, true, true}, {nullptr, false, true},    {"新幹線", true, true},
                          {"特急", true, false}, {"寝台特急", true, false}, {"快速", true, false},
                          {"特急", false, true}};
    const QRgb blue = ExpectedPixel(0xFF0000);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.kind ? c.kind : "none") << " " << c.onTheCourse);
        state.nSelectTrain = 0;
        if (c.kind)
            selectTrain(c.kind, "A～B");
        canvas.DrawMap();
        canvas.DrawMapCourse(u8("Y新幹線"), u8("E～C"), 0xFF0000, c.onTheCourse);
        EXPECT_EQ(pixel(125, 200), blue);
        EXPECT_EQ(pixel(126, 200) == blue, c.doubleWidth);
    }
}

TEST_F(CanvasTest, OtherKindIsColouredLikeARoute)
{
    state.lColor[lColorSelectRouteStation] = 0x123456;
    selectTrain("快速", "A～B○");
    canvas.DrawMap();
    EXPECT_EQ(pixel(100, 50), kTrainColour);
    EXPECT_EQ(pixel(50, 50), ExpectedPixel(0x123456));
    EXPECT_EQ(pixel(150, 50), ExpectedPixel(0x123456)); // no stop-mark colours
}

TEST_F(CanvasTest, SelectedStationIsDrawnLastAndRowZeroNever)
{
    addStation("A2", 5, 1350, 1900); // same place as A, drawn after it in the station loop
    state.RebuildStationIndex();
    state.nSelectStation = 1;
    canvas.DrawMap();
    EXPECT_EQ(pixel(50, 50), slotPixel(lColorSelectStation));
    EXPECT_EQ(lists.modes[ListWindow::Station], HighlightMode::Always);

    const QImage before = canvas.image();
    canvas.DrawMapPoint(0, 0x0000FF);
    EXPECT_EQ(canvas.image(), before);
}

TEST_F(CanvasTest, MalformedCoursesDrawWhatTheyCanAndStopAtTheEnd)
{
    const char *courses[] = {"A～B～＆", "A～B～＆～C", "＆～＆",         "A",
                             "～",       "A～A",        "A～＆～＆～B～D"};
    // Each draws exactly the segments its readable part names, in red over the black routes.
    struct Expected
    {
        QPoint red, notRed;
    };
    const Expected expected[] = {
        {{100, 50}, {150, 100}}, // A～B～＆: A–B, the break ends it
        {{100, 50}, {150, 100}}, // A～B～＆～C: a break needs two items after it
        {{-1, -1}, {100, 50}},   // ＆～＆
        {{-1, -1}, {100, 50}},   // A
        {{-1, -1}, {100, 50}},   // ～
        {{-1, -1}, {100, 50}},   // A～A: a segment of one point
        {{200, 50}, {100, 50}}, // A～＆～＆～B～D: the chain after the first break is ＆～B
    };
    for (std::size_t i = 0; i < std::size(courses); ++i) {
        SCOPED_TRACE(courses[i]);
        canvas.DrawMap();
        canvas.DrawMapCourse(u8("W線"), u8(courses[i]), 0x0000FF, true);
        if (expected[i].red.x() >= 0) {
            EXPECT_EQ(pixel(expected[i].red.x(), expected[i].red.y()), kRed);
        }
        EXPECT_NE(pixel(expected[i].notRed.x(), expected[i].notRed.y()), kRed);
    }
    canvas.DrawMap();
    canvas.DrawMapCourse(u8("W線"), u8("A～B～＆～C"), 0x0000FF, true);
    EXPECT_EQ(pixel(100, 50), kRed);
    selectTrain("特急", "A～＆～B～A～A");
    canvas
        .DrawMap(); // a break in a running section joins nothing; pairs of one station draw nothing
    EXPECT_EQ(pixel(100, 50), kTrainColour); // B～A is drawn
}

TEST_F(CanvasTest, BackgroundIsTheMagnifiedPictureAndSeaBeyondIt)
{
    state.nStationCount = 0;
    state.nRouteCount = 0;
    for (qint16 scale : {1, 2, 4, 8}) {
        SCOPED_TRACE(scale);
        state.nMapScale = scale;
        canvas.DrawMap();
        for (const QPoint p : {QPoint(0, 0), QPoint(399, 299), QPoint(123, 77), QPoint(7, 250)})
            EXPECT_EQ(pixel(p.x(), p.y()), background(p.x(), p.y()));
    }
    // Wider than the whole picture: the clamp gives a left edge of -200, shown as sea.
    state.nMapScale = 1;
    view.setDrawingSize(3000, 100);
    canvas.DrawMap();
    EXPECT_EQ(state.nViewLeft, -200);
    EXPECT_EQ(pixel(0, 50), MapPicture::kSeaColor);
    EXPECT_EQ(pixel(199, 50), MapPicture::kSeaColor);
    EXPECT_EQ(pixel(200 + 1739, 50),
              MapPicture::instance().expanded().pixel(1739, state.nViewTop + 50));
    // An area of no size draws nothing and does not fail.
    view.setDrawingSize(0, 0);
    canvas.DrawMap();
    EXPECT_TRUE(canvas.image().isNull() || canvas.image().size().isEmpty());
}

namespace {

std::vector<bool> onCourseFlags(const PublicModule &state)
{
    std::vector<bool> flags;
    for (const StationRecord &station : state.StationTable)
        flags.push_back(station.nStationState);
    return flags;
}

void setOnCourseFlags(PublicModule &state, const std::vector<bool> &flags)
{
    for (std::size_t i = 0; i < flags.size(); ++i)
        state.StationTable[i].nStationState = flags[i];
}

} // namespace

// A canvas that has drawn before may reuse what it composed; a new one composes everything. Both
// must give the same picture and leave the same on-course flags, whatever changed in between.
TEST_F(CanvasTest, RepeatedDrawingsMatchAFreshCanvasWhateverChanges)
{
    addStation("H", 2, 1700, 2100); // on no route: a stale on-course flag of it shows
    addRoute("V線", "A●～E");       // drawn only while a train is selected
    state.RebuildStationIndex();
    auto check = [&](const char *step) {
        SCOPED_TRACE(step);
        const std::vector<bool> before = onCourseFlags(state);
        canvas.DrawMap();
        const QImage drawn = canvas.image().copy();
        const std::vector<bool> after = onCourseFlags(state);
        setOnCourseFlags(state, before);
        MapCanvas fresh(state, view);
        fresh.DrawMap();
        EXPECT_TRUE(drawn == fresh.image());
        EXPECT_EQ(after, onCourseFlags(state));
    };
    using Step = std::pair<const char *, std::function<void()>>;
    const Step steps[] = {
        {"first drawing", [] {}},
        {"the same again", [] {}},
        {"after a list drew over it",
         [&] { canvas.DrawMapCourse(u8("W線"), u8("A～E"), 0x0000FF, true); }},
        {"stale on-course flags", [&] { setOnCourseFlags(state, std::vector<bool>(1501, true)); }},
        {"route selected", [&] { state.nSelectRoute = 1; }},
        {"train selected", [&] { state.nSelectRoute = 0, selectTrain("特急", "A～B●～D○"); }},
        {"stale flags with a train",
         [&] { setOnCourseFlags(state, std::vector<bool>(1501, true)); }},
        {"moved", [&] { view.nViewCenterX += 37, view.nViewCenterY -= 11; }},
        {"dragging", [&] { view.nDragOffsetX = 13.5f; }},
        {"scale 2", [&] { view.nDragOffsetX = 0, state.nMapScale = 2; }},
        {"scale 8", [&] { state.nMapScale = 8; }},
        {"scale 4, station selected",
         [&] { state.nMapScale = 4, state.nSelectTrain = 0, state.nSelectStation = 2; }},
        {"scale 1", [&] { state.nMapScale = 1; }},
        {"Shinkansen train", [&] { state.nSelectStation = 0, selectTrain("新幹線", "E～C"); }},
        {"its course changed in place",
         [&] { state.TrainTable[state.nSelectTrain].strTrainCourse = u8("A～B●～D"); }},
        {"its kind changed in place",
         [&] { state.TrainTable[state.nSelectTrain].strTrainKind = u8("特急"); }},
        {"another train of the same course", [&] { selectTrain("新幹線", "A～B●～D"); }},
        {"no selection", [&] { state.nSelectTrain = 0; }},
        {"station colour", [&] { state.lColor[lColorNoSelectStation] = 0x445566; }},
        {"station moved", [&] { state.StationTable[2].nStationX += 30; }},
        {"station rank", [&] { state.StationTable[5].nStationRank = 3; }},
        {"station renamed", [&] { state.StationTable[2].strStationName = u8("B2"); }},
        {"station renamed back", [&] { state.StationTable[2].strStationName = u8("B"); }},
        {"route course", [&] { state.RouteTable[1].strRouteCourse = u8("A～D～C"); }},
        {"route renamed", [&] { state.RouteTable[1].strRouteName = u8("X新幹線"); }},
        {"route box", [&] { state.RouteTable[3].nRouteMaxX = 1260; }},
        {"fewer stations", [&] { state.nStationCount = 4; }},
        {"fewer routes", [&] { state.nStationCount = 8, state.nRouteCount = 1; }},
        {"larger area", [&] { state.nRouteCount = 4, view.setDrawingSize(640, 480); }},
        {"odd area", [&] { view.setDrawingSize(333.5, 201); }},
        {"no area", [&] { view.setDrawingSize(0, 0); }},
        {"area again", [&] { view.setDrawingSize(400, 300); }},
    };
    for (const auto &[name, change] : steps) {
        change();
        check(name);
    }
}

// Reloading the data or changing a colour shows at the next drawing, even when the new tables
// hold the same names in new strings at new places.
TEST_F(CanvasTest, ReloadAndColourChangesAreNotServedAnOldPicture)
{
    canvas.DrawMap();
    const QImage first = canvas.image().copy();
    EXPECT_EQ(pixel(50, 50), slotPixel(lColorNoSelectStation));

    state.lColor[lColorNoSelectStation] = 0x00FF00;
    canvas.DrawMap();
    EXPECT_EQ(pixel(50, 50), ExpectedPixel(0x00FF00));

    PublicModule reloaded;
    reloaded.lColor = state.lColor;
    reloaded.TrainTable[0].strTrainKind = u8("種別");
    for (int i = 1; i <= state.nStationCount; ++i) {
        StationRecord row = state.StationTable[std::size_t(i)];
        row.strStationName = u8(qPrintable(row.strStationName)); // equal text, new string
        row.nStationX += 100;
        reloaded.StationTable[std::size_t(i)] = row;
    }
    reloaded.nStationCount = state.nStationCount;
    state.StationTable = reloaded.StationTable;
    state.RouteTable[1].strRouteCourse = u8("A～B");
    state.nRouteCount = 1;
    canvas.DrawMap();
    EXPECT_EQ(pixel(50, 50), background(50, 50));       // A moved 100 to the right
    EXPECT_EQ(pixel(150, 50), ExpectedPixel(0x00FF00)); // where A is now
    EXPECT_EQ(pixel(225, 50), kBlack);                  // A–B at their new places
    EXPECT_EQ(pixel(250, 100), background(250, 100));   // B–C is gone with the course
    EXPECT_FALSE(canvas.image() == first);
}

// The rows of a picture as text: "#" outline, "o" fill, "." untouched.
std::vector<std::string> circleRows(const QImage &image)
{
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            row += p == qRgb(0, 0, 0) ? '#' : p == qRgb(0, 255, 0) ? 'o' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(Raster, SmallCirclesCoverThePixelsWithinHalfAPixelOfTheirRadius)
{
    struct Case
    {
        int radius;
        QPoint centre;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {0, {3, 3}, {".......", ".......", ".......", "...#...", ".......", ".......", "......."}},
        {1, {3, 3}, {".......", ".......", "..###..", "..#o#..", "..###..", ".......", "......."}},
        {2, {3, 3}, {".......", "..###..", ".#ooo#.", ".#ooo#.", ".#ooo#.", "..###..", "......."}},
        {3, {3, 3}, {"..###..", ".#ooo#.", "#ooooo#", "#ooooo#", "#ooooo#", ".#ooo#.", "..###.."}},
        // Clipped by the picture's edges: the part inside is drawn as it would be whole.
        {3, {0, 0}, {"ooo#...", "ooo#...", "oo#....", "##.....", ".......", ".......", "......."}},
        {2, {7, 5}, {".......", ".......", ".......", "......#", ".....#o", ".....#o", ".....#o"}},
        {3, {-4, 3}, {".......", ".......", ".......", ".......", ".......", ".......", "......."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "r " << c.radius << " at " << c.centre.x() << "," << c.centre.y());
        QImage drawn(7, 7, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        raster::drawCircle(drawn, c.centre, c.radius, qRgb(0, 255, 0), qRgb(0, 0, 0));
        EXPECT_EQ(circleRows(drawn), c.rows);
    }
}

TEST(Raster, LinesSetTheNearestPixelOnEveryStepInEitherDirection)
{
    // The reference: for each step along the longer axis, the nearest pixel to the true line,
    // halves rounded up, computed with a division per pixel.
    auto reference = [](QImage &image, QPoint a, QPoint b) {
        const bool xMajor = std::abs(b.x() - a.x()) >= std::abs(b.y() - a.y());
        if (xMajor ? a.x() > b.x() : a.y() > b.y())
            std::swap(a, b);
        const int a0 = xMajor ? a.x() : a.y(), a1 = xMajor ? a.y() : a.x();
        const int d0 = (xMajor ? b.x() : b.y()) - a0, d1 = (xMajor ? b.y() : b.x()) - a1;
        for (int t = a0; t <= a0 + d0; ++t) {
            const long long n = 2LL * (t - a0) * d1 + d0;
            const long long m =
                d0 == 0 ? 0 : (n >= 0 ? n / (2 * d0) : -((-n + 2 * d0 - 1) / (2 * d0)));
            const int x = xMajor ? t : int(a1 + m), y = xMajor ? int(a1 + m) : t;
            if (image.rect().contains(x, y))
                image.setPixel(x, y, qRgb(255, 0, 0));
        }
    };
    std::uint32_t seed = 99;
    auto next = [&seed](int range) {
        return int((seed = seed * 1103515245u + 12345u) >> 8) % range;
    };
    for (int round = 0; round < 500; ++round) {
        const QPoint a(next(120) - 30, next(100) - 20), b(next(120) - 30, next(100) - 20);
        QImage drawn(60, 50, QImage::Format_RGB32), expected(60, 50, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        expected.fill(Qt::white);
        raster::drawLine(drawn, a, b, qRgb(255, 0, 0));
        reference(expected, a, b);
        ASSERT_EQ(drawn, expected) << a.x() << "," << a.y() << " - " << b.x() << "," << b.y();
        // The same pixels whichever end the line starts from.
        QImage reversed(60, 50, QImage::Format_RGB32);
        reversed.fill(Qt::white);
        raster::drawLine(reversed, b, a, qRgb(255, 0, 0));
        ASSERT_EQ(reversed, drawn);
    }
}

namespace {

// The bundled data set, read once: the tests below look at the real network.
const PublicModule &bundledData()
{
    static const PublicModule data = [] {
        PublicModule loaded;
        testsupport::MessageLog log;
        if (!RunStartup(loaded, AppPathFromFolder(testsupport::sourcePath("data")), log.sink()))
            throw std::runtime_error("the bundled data do not load");
        loaded.lColor = kDefaultColors;
        return loaded;
    }();
    return data;
}

qint16 trainNamed(const PublicModule &state, const QString &name)
{
    for (qint16 i = 1; i <= state.nTrainCount; ++i) {
        if (state.TrainTable[i].strTrainName == name)
            return i;
    }
    return 0;
}

qint16 routeNamed(const PublicModule &state, const QString &name)
{
    for (qint16 i = 1; i <= state.nRouteCount; ++i) {
        if (state.RouteTable[i].strRouteName == name)
            return i;
    }
    return 0;
}

enum class Pick { None, Train, Route, Station };

const char *pickName(Pick pick)
{
    switch (pick) {
    case Pick::None:
        return "no pick";
    case Pick::Train:
        return "のぞみ";
    case Pick::Route:
        return "東海道本線";
    case Pick::Station:
        return "東京";
    }
    return "";
}

void makePick(PublicModule &state, Pick pick)
{
    state.nSelectStation = state.nSelectRoute = state.nSelectTrain = 0;
    if (pick == Pick::Train)
        state.nSelectTrain = trainNamed(state, u8("のぞみ"));
    else if (pick == Pick::Route)
        state.nSelectRoute = routeNamed(state, u8("東海道本線"));
    else if (pick == Pick::Station)
        state.nSelectStation = FindFirstStationNo(state, u"東京");
}

void clearOnCourseFlags(PublicModule &state)
{
    for (StationRecord &station : state.StationTable)
        station.nStationState = false;
}

class BundledMapTest : public ::testing::Test
{
protected:
    PublicModule state = bundledData();
    MapView view;
};

} // namespace

// Between 新横浜 and 小田原 at magnification 8 no station of the Tokaido lines is in view; the
// selected train's line still crosses the picture from its bottom edge to its top edge.
TEST_F(BundledMapTest, NozomiCrossesTheViewBetweenShinYokohamaAndOdawara)
{
    state.nMapScale = 8;
    state.nSelectTrain = trainNamed(state, u8("のぞみ"));
    ASSERT_NE(state.nSelectTrain, 0);
    view.setDrawingSize(500, 300);
    view.nViewCenterX = 1681;
    view.nViewCenterY = 2082;
    MapCanvas canvas(state, view);
    canvas.DrawMap();
    const QImage &image = canvas.image();
    auto redInRow = [&](int y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == kRed)
                return true;
        }
        return false;
    };
    auto blackInColumn = [&](int x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) == kBlack)
                return true;
        }
        return false;
    };
    for (int y : {0, 150, 299})
        EXPECT_TRUE(redInRow(y)) << y;
    for (int x : {0, 499}) // the conventional lines leave at both sides
        EXPECT_TRUE(blackInColumn(x)) << x;
}

// The picture of a view is a window onto one picture of Japan per magnification: a small view
// shows exactly the pixels a larger view has at the same place, with any pick.
TEST_F(BundledMapTest, SmallViewShowsTheSameRegionOfALargerView)
{
    std::uint32_t seed = 7;
    auto next = [&seed](int range) {
        return int((seed = seed * 1103515245u + 12345u) >> 8) % range;
    };
    constexpr int kBigWidth = 960, kBigHeight = 720, kWidth = 208, kHeight = 128;
    for (const qint16 scale : {1, 2, 4, 8}) {
        for (const Pick pick : {Pick::None, Pick::Train, Pick::Route, Pick::Station}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << ", " << pickName(pick));
            state.nMapScale = scale;
            makePick(state, pick);
            // Around 小田原 and 熱海: the Tokaido lines, stations near every edge.
            view.setDrawingSize(kBigWidth, kBigHeight);
            view.nViewCenterX = 1640;
            view.nViewCenterY = 2120;
            clearOnCourseFlags(state);
            MapCanvas big(state, view);
            big.DrawMap();
            const QImage whole = big.image().copy();
            const qint16 bigLeft = state.nViewLeft, bigTop = state.nViewTop;
            for (int round = 0; round < 6; ++round) {
                const int dx = next((kBigWidth - kWidth) / scale + 1);
                const int dy = next((kBigHeight - kHeight) / scale + 1);
                SCOPED_TRACE(testing::Message() << "offset " << dx << "," << dy);
                view.setDrawingSize(kWidth, kHeight);
                view.nViewCenterX = qint16(bigLeft + dx + kWidth / 2 / scale);
                view.nViewCenterY = qint16(bigTop + dy + kHeight / 2 / scale);
                clearOnCourseFlags(state);
                MapCanvas small(state, view);
                small.DrawMap();
                ASSERT_EQ(state.nViewLeft, bigLeft + dx);
                ASSERT_TRUE(small.image() == whole.copy(dx * scale, dy * scale, kWidth, kHeight));
            }
        }
    }
}

// A canvas that keeps what it drew shows, frame after frame of a drag, what a new canvas draws
// from scratch, and leaves the same on-course flags: at every magnification, with each pick,
// with the lists drawing over it between frames, after the data are read again and after a
// colour changes.
TEST_F(BundledMapTest, RandomDragsMatchAFreshCanvas)
{
    std::uint32_t seed = 2024;
    auto next = [&seed](int range) {
        return int((seed = seed * 1103515245u + 12345u) >> 8) % range;
    };
    view.setDrawingSize(320, 200);
    MapCanvas kept(state, view);
    auto drag = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            if (next(5) == 0) {
                // A release: the centre takes the picture's middle, the drag starts again.
                view.nDragOffsetX = view.nDragOffsetY = 0;
                view.nViewCenterX = qint16((state.nViewLeft + state.nViewRight) / 2);
                view.nViewCenterY = qint16((state.nViewTop + state.nViewBottom) / 2);
            }
            if (next(2) == 0) {
                // A step of the hand: most of the picture stays in view.
                view.nDragOffsetX += float(next(81) - 40);
                view.nDragOffsetY += float(next(41) - 20);
            } else {
                view.nDragOffsetX = float(next(1201) - 600) + 0.5f * float(next(2));
                view.nDragOffsetY = float(next(801) - 400);
            }
            // The lists recolour points and courses between two drawings.
            for (int drawing = next(4); drawing > 0; --drawing) {
                const auto row = std::size_t(1 + next(state.nRouteCount));
                const RouteRecord &route = state.RouteTable[row];
                if (next(2) == 0)
                    kept.DrawMapPoint(qint16(1 + next(state.nStationCount)), 0x00FF00);
                else
                    kept.DrawMapCourse(route.strRouteName, route.strRouteCourse, 0xFF0000, false);
            }
            const std::vector<bool> before = onCourseFlags(state);
            kept.DrawMap();
            const QImage drawn = kept.image().copy();
            const std::vector<bool> after = onCourseFlags(state);
            setOnCourseFlags(state, before);
            MapCanvas fresh(state, view);
            fresh.DrawMap();
            ASSERT_TRUE(drawn == fresh.image())
                << "frame " << frame << " at " << state.nViewLeft << "," << state.nViewTop;
            ASSERT_EQ(after, onCourseFlags(state));
        }
    };
    for (const qint16 scale : {1, 2, 4, 8}) {
        for (const Pick pick : {Pick::None, Pick::Train, Pick::Route, Pick::Station}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << ", " << pickName(pick));
            state.nMapScale = scale;
            makePick(state, pick);
            view.nViewCenterX = 1681;
            view.nViewCenterY = 2082;
            drag(8);
        }
    }

    // The data read again: equal names in new strings, 東京 and its neighbours moved.
    PublicModule reloaded = bundledData();
    for (StationRecord &station : reloaded.StationTable) {
        station.strStationName = u8(qPrintable(station.strStationName));
        if (std::abs(station.nStationX - 1739) < 40 && std::abs(station.nStationY - 2023) < 40)
            station.nStationX += 25;
    }
    for (RouteRecord &route : reloaded.RouteTable)
        route.strRouteCourse = u8(qPrintable(route.strRouteCourse));
    state.StationTable = reloaded.StationTable;
    state.RouteTable = reloaded.RouteTable;
    for (const Pick pick : {Pick::None, Pick::Train}) {
        SCOPED_TRACE(testing::Message() << "reloaded, " << pickName(pick));
        makePick(state, pick);
        state.nMapScale = 2;
        view.nViewCenterX = 1739;
        view.nViewCenterY = 2023;
        drag(6);
    }
    for (const ColorSlot slot : {lColorNoSelectStation, lColorSelectTrain, lColorSelectStation}) {
        SCOPED_TRACE(testing::Message() << "colour " << int(slot));
        state.lColor[slot] = 0x123456 + 0x010101 * unsigned(slot);
        makePick(state, Pick::Station);
        state.nMapScale = 4;
        drag(4);
    }
}

// Drawings that cover much of the picture are not taken back pixel by pixel: the next view is
// composed again, and shows what a new canvas draws. In a small picture at magnification 8, the
// circle of 東京 that the lists draw covers most of it.
TEST_F(BundledMapTest, DrawingsOverMostOfThePictureStillLeaveTheNextViewExact)
{
    state.nMapScale = 8;
    const StationRecord &tokyo = state.StationTable[FindFirstStationNo(state, u"東京")];
    view.setDrawingSize(48, 30);
    view.nViewCenterX = tokyo.nStationX;
    view.nViewCenterY = tokyo.nStationY;
    MapCanvas kept(state, view);
    kept.DrawMap();
    for (const QPoint step : {QPoint(8, 0), QPoint(0, 16), QPoint(-24, -8), QPoint(5, 3)}) {
        for (qint16 i = 1; i <= state.nStationCount; ++i)
            kept.DrawMapPoint(i, 0x123456);
        view.nDragOffsetX += float(step.x());
        view.nDragOffsetY += float(step.y());
        kept.DrawMap();
        MapCanvas fresh(state, view);
        fresh.DrawMap();
        ASSERT_TRUE(kept.image() == fresh.image()) << step.x() << "," << step.y();
    }
}

// The tiles a view is copied from hold exactly what drawing the scene into the view from
// scratch gives, wherever the view lies relative to the tiles' grid.
TEST(MapTiles, PaintedViewsEqualTheSceneDrawnFromScratch)
{
    const PublicModule &state = bundledData();
    std::uint32_t seed = 5;
    auto next = [&seed](int range) {
        return int((seed = seed * 1103515245u + 12345u) >> 8) % range;
    };
    for (const int scale : {1, 2, 4, 8}) {
        SCOPED_TRACE(scale);
        for (int round = 0; round < 8; ++round) {
            // Origins left of and above the map too, where the scene is sea.
            const QPoint origin((1700 - 400 + next(800)) * scale - next(3000),
                                (2050 - 300 + next(600)) * scale - next(3000));
            MapTiles tiles;
            MapTiles::Scene scene;
            scene.scale = scale;
            scene.routeColor = kBlack;
            scene.stationColor = kRed;
            scene.outlineColor = kBlack;
            // One long zigzag route through every seventh station, some parts two pixels wide.
            MapTiles::Route route;
            route.minX = route.maxX = state.StationTable[1].nStationX;
            route.minY = route.maxY = state.StationTable[1].nStationY;
            for (qint16 i = 2; i <= state.nStationCount; i += 7) {
                const StationRecord &a = state.StationTable[i - 1], &b = state.StationTable[i];
                route.segments.push_back({QPoint(a.nStationX, a.nStationY),
                                          QPoint(b.nStationX, b.nStationY), i % 3 == 0});
                route.minX = std::min({route.minX, int(a.nStationX), int(b.nStationX)});
                route.maxX = std::max({route.maxX, int(a.nStationX), int(b.nStationX)});
                route.minY = std::min({route.minY, int(a.nStationY), int(b.nStationY)});
                route.maxY = std::max({route.maxY, int(a.nStationY), int(b.nStationY)});
            }
            scene.routes.push_back(route);
            for (qint16 i = 1; i <= state.nStationCount; ++i)
                scene.stations.push_back(
                    {QPoint(state.StationTable[i].nStationX, state.StationTable[i].nStationY),
                     StationRadius(state.StationTable[i].nStationRank, qint16(scale))});
            tiles.reset(scene);
            QImage painted(300, 200, QImage::Format_RGB32),
                composed(300, 200, QImage::Format_RGB32);
            tiles.paint(painted, origin);
            tiles.compose(composed, origin);
            ASSERT_TRUE(painted == composed) << origin.x() << "," << origin.y();
        }
    }
}
