/*
 * Checks the path helpers and the start-up read against a temporary copy of the sample data.
 * AppPathFromFolder must end a folder with exactly one slash. GetFileName must take what follows
 * the last separator, cut to 100 characters. RunStartup must fill the tables and default colours
 * with no message, and a missing data file must make it fail with that file's message alone,
 * before any default colour is set.
 */
#include "publicmodule.h"
#include "startup.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace testsupport;

TEST(Paths, AppPathAndFileName)
{
    // A folder without a trailing slash gets one, and one already there, as in the root, is not
    // doubled, so appending a file name to the root gives "/駅データ.csv".
    EXPECT_EQ(AppPathFromFolder(u8("/opt/quelbrin")), u8("/opt/quelbrin/"));
    EXPECT_EQ(AppPathFromFolder(u8("/opt/quelbrin/")), u8("/opt/quelbrin/"));
    EXPECT_EQ(AppPathFromFolder(u8("/")), u8("/"));
    EXPECT_EQ(AppPathFromFolder(u8("/")) + u8("駅データ.csv"), u8("/駅データ.csv"));

    struct Case
    {
        QString path;
        QString name;
    };
    // Both '/' and '\\' count as separators, so the mixed path "/a\\b/c\\d.csv" gives "d.csv". A
    // path ending in a separator gives an empty name, and names of 150 and 101 characters both
    // come back as 100.
    const Case cases[] = {
        {u8("/a/b/駅データ.csv"), u8("駅データ.csv")},
        {u8("C:\\data\\路線データ.csv"), u8("路線データ.csv")},
        {u8("/a\\b/c\\d.csv"), u8("d.csv")},
        {u8("plain.csv"), u8("plain.csv")},
        {u8("/a/b/"), QString()},
        {QString(150, u'x'), QString(100, u'x')},
        {u8("/a/") + QString(101, u'y'), QString(100, u'y')},
    };
    for (const Case &c : cases) {
        // The trace names the path of a failing case, since every case reports from the same line.
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(GetFileName(c.path), c.name);
    }
}

TEST(Startup, ReadsAllThreeFilesAndSetsDefaults)
{
    QTemporaryDir dir;
    copySampleData(dir.path());
    PublicModule state;
    MessageLog log;
    // A complete sample folder must start without a single message; the route file path equals the
    // folder plus "/" and the name, so the slash is not doubled.
    ASSERT_TRUE(RunStartup(state, AppPathFromFolder(dir.path()), log.sink()));
    EXPECT_TRUE(log.messages.empty());
    EXPECT_EQ(state.strAppTitle, u8("Quelbrin"));
    EXPECT_EQ(state.strAppVersion, u8("v1.02"));
    EXPECT_EQ(state.strRouteFile, dir.path() + u8("/路線データ.csv"));
    EXPECT_GT(state.nStationCount, 0);
    EXPECT_GT(state.nRouteCount, 0);
    EXPECT_GT(state.nTrainCount, 0);
    // A successful start-up ends with the default colours in every slot and the dialog-closed flag
    // set.
    EXPECT_EQ(state.lColor, kExpectedDefaultColors);
    EXPECT_TRUE(state.bDialogClosed);
}

TEST(Startup, FirstFailedReadStopsTheRestWithItsOwnMessageOnly)
{
    struct Case
    {
        const char *missing;
        const char *message;
    };
    // One case per data file, each removed from an otherwise complete copy; the message quotes the
    // missing name in full-width brackets.
    const Case cases[] = {
        {"駅データ.csv", "駅データファイル（駅データ.csv）が見つかりません。"},
        {"路線データ.csv", "路線データファイル（路線データ.csv）が見つかりません。"},
        {"列車データ.csv", "列車データファイル（列車データ.csv）が見つかりません。"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.missing);
        // A fresh folder, state and log per case, so one removal cannot leak into the next.
        QTemporaryDir dir;
        copySampleData(dir.path());
        QFile::remove(dir.filePath(u8(c.missing)));
        PublicModule state;
        MessageLog log;
        EXPECT_FALSE(RunStartup(state, AppPathFromFolder(dir.path()), log.sink()));
        // ASSERT rather than EXPECT, so messages[0] is never indexed in an empty log.
        ASSERT_EQ(log.messages.size(), 1u);
        // The caption of the message is the application title.
        EXPECT_EQ(log.messages[0].first, u8("Quelbrin"));
        EXPECT_EQ(log.messages[0].second, u8(c.message));
        EXPECT_EQ(state.lColor[lColorNoSelectStation], 0u); // defaults come after the reads
    }
}
