#include "entrytext.h"
#include "publicmodule.h"
#include "startup.h"
#include "testsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

class EntryTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        copySampleData(dir.path());
        MessageLog log;
        ASSERT_TRUE(RunStartup(state, AppPathFromFolder(dir.path()), log.sink()));
    }

    QTemporaryDir dir;
    PublicModule state;
};

} // namespace

TEST_F(EntryTextTest, CaptionsNameTheEntryWithItsReadingOrSection)
{
    struct Case
    {
        const char *name;
        ListWindow kind;
        qint16 n;
        const char *caption;
    };
    const Case cases[] = {
        {"station", ListWindow::Station, 3, "新横浜（しんよこはま／神奈川県）"},
        {"route", ListWindow::Route, 2, "山陽新幹線［新大阪～博多］"},
        {"train", ListWindow::Train, 2, "新幹線 ひかり［東京～岡山］"},
        {"station 0 is the header", ListWindow::Station, 0, ""},
        {"route past the table", ListWindow::Route, 999, ""},
        {"train before the table", ListWindow::Train, -1, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EntryCaption(state, c.kind, c.n), u8(c.caption)) << c.name;
}

TEST_F(EntryTextTest, APickCentresOnTheStationOrTheFirstStationOfTheCourse)
{
    // 東京 at 35:40:52 N, 139:46:01 E.
    const QPoint tokyo(1739, 2023);
    EXPECT_EQ(EntryMapPoint(state, ListWindow::Station, 1), tokyo);
    EXPECT_EQ(EntryMapPoint(state, ListWindow::Route, 1), tokyo);
    EXPECT_EQ(EntryMapPoint(state, ListWindow::Train, 1), tokyo);
    // No station: the map's corner; no route or train: no centring at all.
    EXPECT_EQ(EntryMapPoint(state, ListWindow::Station, 0), QPoint(0, 0));
    EXPECT_EQ(EntryMapPoint(state, ListWindow::Station, 999), QPoint(0, 0));
    EXPECT_EQ(EntryMapPoint(state, ListWindow::Route, 0), std::nullopt);
    EXPECT_EQ(EntryMapPoint(state, ListWindow::Train, 999), std::nullopt);
}
