#include "course.h"
#include "courselookup.h"
#include "publicmodule.h"
#include "reference/coursereference.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using testsupport::u8;

namespace {

PublicModule stationsNamed(std::initializer_list<const char *> names)
{
    PublicModule state;
    qint16 row = 0;
    for (const char *name : names)
        state.StationTable[++row].strStationName = u8(name);
    state.nStationCount = row;
    return state;
}

} // namespace

TEST(StopMarks, StripAndGetLookAtTheLastCharacterOnly)
{
    struct Case
    {
        const char *item, *stripped, *mark;
    };
    const Case cases[] = {
        {"東京", "東京", ""},     {"東京●", "東京", "●"}, {"東京○", "東京", "○"},
        {"東京●●", "東京●", "●"}, {"●", "", "●"},         {"", "", ""},
        {"●東京", "●東京", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(StripStopMark(u8(c.item)), u8(c.stripped));
        EXPECT_EQ(GetStopMark(u8(c.item)), u8(c.mark));
    }
}

TEST(CourseEnds, FirstAndLastStationWithoutMarks)
{
    struct Case
    {
        const char *course, *first, *last;
    };
    const Case cases[] = {
        {"東京●～大阪", "東京", "大阪"},
        {"東京～名古屋○～新大阪○", "東京", "新大阪"},
        // A long last item is read whole, so a long name at the end of a course is found.
        {"東京～ＡＢＣＤＥＦＧＨＩＪＫＬ", "東京", "ＡＢＣＤＥＦＧＨＩＪＫＬ"},
        // A section without "～" has one item, which is both ends.
        {"東京●", "東京", "東京"},
        {"～", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.course);
        EXPECT_EQ(GetCourseFirstStation(u8(c.course)), u8(c.first));
        EXPECT_EQ(GetCourseLastStation(u8(c.course)), u8(c.last));
    }
}

TEST(FindStationInCourse, BranchCourseWithBothFlags)
{
    const QString course = u8("A～B～C～＆～B～D");
    struct Case
    {
        const char *name;
        bool flagIn;
        int position;
        bool flagOut;
    };
    const Case cases[] = {
        {"B", true, 3, true},   {"B", false, 9, true}, {"A", true, 1, true},
        {"A", false, 1, false}, {"E", true, 0, true},  {"E", false, 0, false},
        {"D", false, 0, true}, // skips its only occurrence
        {"＆", true, 7, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.flagIn ? " true" : " false"));
        bool flag = c.flagIn;
        EXPECT_EQ(FindStationInCourse(course, u8(c.name), flag), c.position);
        EXPECT_EQ(flag, c.flagOut);
    }
}

TEST(FindStationInCourse, ComparesWithoutStopMarksAndFindsLongLastItems)
{
    bool flag = true;
    EXPECT_EQ(FindStationInCourse(u8("東京●～品川○～新横浜"), u8("品川"), flag), 5);
    EXPECT_EQ(FindStationInCourse(u8("東京～ＡＢＣＤＥＦＧＨＩＪＫＬ"),
                                  u8("ＡＢＣＤＥＦＧＨＩＪＫＬ"), flag),
              4);
    EXPECT_EQ(FindStationInCourse(u8("東京～品川"), u8("品"), flag), 0);
    EXPECT_EQ(FindStationInCourse(u8("東京"), u8("東京"), flag), 1);
    EXPECT_EQ(FindStationInCourse(QString(), u8("東京"), flag), 0);
}

TEST(FindStationNo, LastMatchingRowWinsAndHeaderIsNeverCompared)
{
    PublicModule state = stationsNamed({"東京", "大阪", "東京"});
    state.StationTable[0].strStationName = u8("駅名");
    EXPECT_EQ(FindStationNo(state, u8("東京")), 3);
    EXPECT_EQ(FindStationNo(state, u8("大阪")), 2);
    EXPECT_EQ(FindStationNo(state, u8("駅名")), 0);
    EXPECT_EQ(FindStationNo(state, u8("京都")), 0);
    EXPECT_EQ(FindStationNo(state, QString()), 0);
    // Rows above the count are left from an earlier, longer file and never read.
    state.nStationCount = 2;
    EXPECT_EQ(FindStationNo(state, u8("東京")), 1);
}

TEST(SplitCourse, ItemsWithPositions)
{
    const QString course = u8("東京～～大阪●");
    const auto items = SplitCourse(course); // views into course
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text.toString(), u8("東京"));
    EXPECT_EQ(items[0].position, 1);
    EXPECT_TRUE(items[1].text.isEmpty());
    EXPECT_EQ(items[1].position, 4);
    EXPECT_EQ(items[2].text.toString(), u8("大阪●"));
    EXPECT_EQ(items[2].position, 5);
}

TEST(FindTrainStretch, LookupAndReferenceScanGiveTheLiteralStretch)
{
    struct Case
    {
        const char *course, *a, *b;
        const char *stretch; // nullptr: the route does not join them
    };
    const Case cases[] = {
        {"A～B～C", "A", "C", "A～B～C"},
        {"A～B～C", "C", "A", "A～B～C"}, // reversed: the route's order
        {"A～B～C～＆～B～D", "A", "D", "A～B～C～＆～B～D"},
        // From the junction to the branch: B is taken again after the break, in either direction.
        {"A～B～C～＆～B～D", "B", "D", "B～D"},
        {"A～B～C～＆～B～D", "D", "B", "B～D"},
        {"A～B～C～＆～B～D", "C", "D", nullptr}, // C is not repeated after the break
        {"A～B～C～＆～C～D", "C", "D", "C～D"},
        {"A●～B○～C", "A", "B", "A●～B"},
        {"A～B～A～C", "A", "C", "A～B～A～C"},
        {"A～B～C", "A", "E", nullptr},
        {"A～B～＆～C", "A", "C", "A～B～＆～C"}, // the first item is found again as itself
        {"X～A～B～＆～C", "A", "C", nullptr},    // A is not repeated after the break
        {"A～A", "A", "A", "A"},
        {"", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.course) + " " + c.a + " " + c.b);
        const QString course = u8(c.course);
        const auto scanned = reference::FindTrainStretch(course, u8(c.a), u8(c.b));
        const auto looked = FindTrainStretch(CourseLookup(course), u8(c.a), u8(c.b));
        ASSERT_EQ(scanned.has_value(), c.stretch != nullptr);
        ASSERT_EQ(looked.has_value(), c.stretch != nullptr);
        if (c.stretch) {
            EXPECT_EQ(scanned->toString(), u8(c.stretch));
            EXPECT_EQ(looked->toString(), u8(c.stretch));
        }
    }
}

TEST(FindStationNo, IndexFollowsEveryChangeOfTheTable)
{
    PublicModule state = stationsNamed({"東京", "大阪", "京都"});
    ASSERT_EQ(FindStationNo(state, u8("京都")), 3);
    // Renaming rows keeps the count, but the index must not answer from the old names.
    state.StationTable[3].strStationName = u8("神戸");
    EXPECT_EQ(FindStationNo(state, u8("京都")), 0);
    EXPECT_EQ(FindStationNo(state, u8("神戸")), 3);
    state.StationTable[1].strStationName = u8("神戸");
    state.StationTable[3].strStationName = u8("姫路");
    EXPECT_EQ(FindStationNo(state, u8("神戸")), 1);
    std::swap(state.StationTable[1], state.StationTable[2]);
    EXPECT_EQ(FindStationNo(state, u8("神戸")), 2);
    // An index built from another table's copy still describes its own table.
    PublicModule copy = state;
    copy.StationTable[2].strStationName = u8("岡山");
    EXPECT_EQ(FindStationNo(copy, u8("神戸")), 0);
    EXPECT_EQ(FindStationNo(state, u8("神戸")), 2);
}

TEST(RouteLookup, FollowsTheCourseItDescribes)
{
    RouteRecord route;
    route.strRouteCourse = u8("A～B～C");
    ASSERT_TRUE(FindTrainStretch(route.Lookup(), u8("A"), u8("C")).has_value());
    route.strRouteCourse = u8("A～B");
    EXPECT_FALSE(FindTrainStretch(route.Lookup(), u8("A"), u8("C")).has_value());
    route.strRouteCourse += u8("～C");
    EXPECT_EQ(FindTrainStretch(route.Lookup(), u8("C"), u8("B"))->toString(), u8("B～C"));
}

TEST(RouteSectionText, EightLinesShowTheirFixedSectionWhateverTheCourse)
{
    struct Case
    {
        const char *name, *course, *section;
    };
    const Case cases[] = {
        {"室蘭本線", "X～Y", "長万部～岩見沢"},
        {"千歳線", "X～Y", "平和～苫小牧"},
        {"石勝線", "X～Y", "南千歳～新得"},
        {"成田線", "X～Y", "我孫子～銚子"},
        {"上越線", "X～Y", "長岡～高崎"},
        {"水郡線", "X～Y", "郡山～水戸"},
        {"小野田線", "X～Y", "宇部新川～小野田"},
        {"予讃線", "X～Y", "宇和島～高松"},
        {"成田線", "", "我孫子～銚子"}, // the course is not read at all
        // Every other name, however close, shows the course's ends without stop marks.
        {"成田線 ", "佐倉●～成田～松岸○", "佐倉～松岸"},
        {"予讃", "高松～宇和島", "高松～宇和島"},
        {"ＪＲ成田線", "A～B", "A～B"},
        {"東海道本線", "東京", "東京～東京"},
        {"山手線", "", "～"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RouteSectionText(u8(c.name), u8(c.course)), u8(c.section));
    }
}
