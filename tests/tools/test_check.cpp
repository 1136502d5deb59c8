#include "datachecker.h"
#include "mappicture.h"
#include "testsupport.h"
#include "toolrun.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

class CheckTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    void write(const char *stations, const char *routes, const char *trains)
    {
        writeCp932(dir.filePath(u8("駅データ.csv")), stations);
        writeCp932(dir.filePath(u8("路線データ.csv")), routes);
        writeCp932(dir.filePath(u8("列車データ.csv")), trains);
    }
    CheckReport check() const
    {
        return CheckDataFolder(dir.path() + u'/', MapPicture::instance().indexed());
    }
    // The findings as text lines, for readable failures.
    static QStringList lines(const CheckReport &report)
    {
        QStringList result;
        for (const CheckFinding &finding : report.findings)
            result << finding.toString();
        return result;
    }
    static bool has(const CheckReport &report, const char *expected)
    {
        return lines(report).contains(u8(expected));
    }

    QTemporaryDir dir;
};

const char kStations[] = "駅名,よみ,都道府県,ランク,緯度,経度,会社\n"
                         "東京,とうきょう,東京都,1,35:40:52,139:46:01,JR\n" // line 2
                         "京都,きょうと,京都府,2,34:59:08,135:45:31,JR\n"   // line 3
                         "大阪,おおさか,大阪府,2,34:42:08,135:29:47,JR\n"   // line 4
                         "海上,かいじょう,東京都,5,33:00:00,142:00:00,JR\n" // line 5
                         "東京,とうきょう,東京都,1,35:40:52,139:46:01,JR\n" // line 6
                         "孤立,こりつ,東京,5,35:40:52,139:46:01,JR\n"       // line 7
                         "西方,せいほう,沖縄県,5,26:12:00,127:40:00,JR\n"   // line 8
                         "読み,ヨミ,東京都,5,35:40:52,139:46:01,JR\n";      // line 9

} // namespace

TEST_F(CheckTest, ReportsEveryKindOfFindingWithItsLine)
{
    write(kStations,
          "路線名,よみ,経路\n"
          "線A,せんえー,東京～京都～大阪\n"       // line 2
          "線B,せんびー,大阪～不明\n"             // line 3
          "線C,せんしー,＆～東京～大阪\n"         // line 4
          "線D,せんでぃー,東京～京都～＆～京都\n" // line 5
          "線E,せんいー,京都～大阪～京都\n"       // line 6
          "線F,せんえふ,海上～西方\n",            // line 7
          "種別,列車名,よみ,運転区間\n"
          "特急,甲,こう,東京～大阪○\n"  // line 2: fine, on 線A
          "特急,乙,おつ,東京●～海上\n"  // line 3: no common route
          "新幹線,丙,へい,東京～大阪\n" // line 4: no Shinkansen route
          "特急,丁,てい,京都～＆\n");   // line 5
    const CheckReport report = check();
    SCOPED_TRACE(lines(report).join(u'\n').toStdString());
    const char *expected[] = {
        "駅データ.csv:5: error: 海上 lies on sea on the map, at (2077, 2555)",
        "駅データ.csv:6: error: station 東京 is named twice (first on line 2); courses find only "
        "this one",
        "駅データ.csv:7: error: 孤立: 東京 is not one of the 47 prefectures",
        "駅データ.csv:7: warning: 孤立 is on no route",
        "駅データ.csv:8: error: 西方 lies outside the map picture, at (-95, 3903)",
        "駅データ.csv:9: warning: 読み: reading ヨミ is not in hiragana",
        "路線データ.csv:2: warning: 線A: 東京～京都 are 372.0 km apart",
        "路線データ.csv:3: error: 線B: 不明 is not a station",
        "路線データ.csv:4: error: 線C: misplaced ＆ at item 1; a break needs a station before it "
        "and two after it",
        "路線データ.csv:5: error: 線D: misplaced ＆ at item 3; a break needs a station before it "
        "and two after it",
        "路線データ.csv:6: warning: 線E turns back on itself at 大阪 (京都～大阪～京都)",
        "列車データ.csv:3: error: 乙: 東京～海上 lie on no common conventional route; the map "
        "shows a gap there",
        "列車データ.csv:4: error: 丙: 東京～大阪 lie on no common 新幹線 route; the map shows a "
        "gap there",
        "列車データ.csv:5: error: 丁: ＆ belongs to routes, not to a running section",
    };
    for (const char *finding : expected)
        EXPECT_TRUE(has(report, finding)) << finding;
    EXPECT_FALSE(lines(report).join(u'\n').contains(u8("甲")));
    EXPECT_EQ(report.stations, 8);
    EXPECT_EQ(report.routes, 6);
    EXPECT_EQ(report.trains, 4);
    EXPECT_GT(report.errorCount(), 0);
}

TEST_F(CheckTest, RefusedFilesAndTrainKindHeaders)
{
    write(kStations, "路線名,よみ,経路\n線A,せんえー,東京～京都\n線B,せんびー,京都のみ\n",
          "特急,列車名,よみ,運転区間\n");
    CheckReport report = check();
    EXPECT_TRUE(has(report,
                    "路線データ.csv:3: error: "
                    "路線データファイル（路線データ.csv）を開くときにエラーが発生しました。"))
        << lines(report).join(u'\n').toStdString();
    EXPECT_EQ(report.summary(), u8("8 stations, 0 routes, 0 trains: 1 errors, 0 warnings"));

    QFile::remove(dir.filePath(u8("駅データ.csv")));
    report = check();
    EXPECT_TRUE(
        has(report, "駅データ.csv:0: error: 駅データファイル（駅データ.csv）が見つかりません。"));

    write(kStations, "路線名,よみ,経路\n線A,せんえー,東京～京都\n", "特急,列車名,よみ,運転区間\n");
    report = check();
    EXPECT_TRUE(has(report,
                    "列車データ.csv:1: error: the header's first field 特急 reads as a train "
                    "kind; with no train selected the map would colour stations as a train's"));
}

TEST(BundledData, HasNoErrors)
{
    const CheckReport report =
        CheckDataFolder(sourcePath("data/"), MapPicture::instance().indexed());
    QStringList errors;
    for (const CheckFinding &finding : report.findings)
        if (finding.error)
            errors << finding.toString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_GE(report.stations, 900);
    EXPECT_GE(report.routes, 150);
    EXPECT_GE(report.trains, 90);
}

TEST_F(CheckTest, ProgramNamesTheFolderAndTellsUsageFromDataFailures)
{
    write(kStations, "路線名,よみ,経路\n線A,せんえー,東京～京都\n線B,せんびー,京都のみ\n",
          "種別,列車名,よみ,運転区間\n");
    const QString folder = dir.path() + u'/';
    ToolRun run = runTool("quelbrin-check", {dir.path()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains(
        u8("quelbrin-check: ") + folder +
        u8("路線データ.csv:3: error: "
           "路線データファイル（路線データ.csv）を開くときにエラーが発生しました。\n")))
        << run.output.toStdString();

    struct Case
    {
        QStringList arguments;
        int exitCode;
    };
    const Case cases[] = {
        {{u8("--help")}, 0},           {{u8("-h")}, 0},
        {{u8("--verbose")}, 2},        {{u8("-x"), dir.path()}, 2},
        {{dir.path(), dir.path()}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        run = runTool("quelbrin-check", c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        if (c.exitCode == 0) {
            EXPECT_TRUE(run.output.startsWith(u8("usage: quelbrin-check")))
                << run.output.toStdString();
            EXPECT_TRUE(run.errors.isEmpty());
        } else {
            EXPECT_TRUE(run.errors.startsWith(u8("quelbrin-check: "))) << run.errors.toStdString();
            EXPECT_TRUE(run.output.isEmpty());
        }
    }
}
