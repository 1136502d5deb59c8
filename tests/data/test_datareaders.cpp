/*
 * Checks the readers that turn code page 932 CSV files into the station, route and train tables of
 * PublicModule, along with the decoding, field splitting and number conversions beneath them.
 * ReaderTest gives each test a fresh temporary folder, state and message log. Its readStations
 * writes the fixed header plus a body and runs ReadStationData, so row 0 always receives that
 * header. A failed read shows as a false return, the log's last message and a count left as it
 * was. The last test feeds three hundred pseudo-random files to all three readers and requires
 * that success and an empty log always go together.
 */
#include "course.h"
#include "cp932.h"
#include "csvfieldreader.h"
#include "datareaders.h"
#include "numbers.h"
#include "publicmodule.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace testsupport;

namespace {

// The header every station file written here begins with; ReadStationData keeps its first field in
// row 0, as the first reader test shows.
const char kStationHeader[] = "駅名,よみ,都道府県,ランク,緯度,経度,会社\n";

class ReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Each message pairs this title with its text, and the failure test checks that every
        // message carries it.
        state.strAppTitle = QStringLiteral("Quelbrin");
    }
    // Names a file inside this test's temporary folder, the name given as UTF-8 text.
    QString path(const char *name) const { return dir.filePath(u8(name)); }

    bool readStations(const std::string &body)
    {
        // The file is rewritten under the same name on each call while state carries over, which
        // the capacity test relies on to see that a refused file keeps the previous count.
        writeCp932(path("駅データ.csv"), (kStationHeader + body).c_str());
        return ReadStationData(state, path("駅データ.csv"), log.sink());
    }

    // Each test gets its own folder, table state and log.
    QTemporaryDir dir;
    PublicModule state;
    MessageLog log;
};

// Builds count lines named 駅1, 駅2 and so on, all with the same reading, rank 3 and coordinates, so
// only the number of records varies.
std::string stationLines(int count)
{
    std::string lines;
    for (int i = 1; i <= count; ++i)
        lines += "駅" + std::to_string(i) + ",えき,東京都,3,35:40:52,139:46:01,JR\n";
    return lines;
}

} // namespace

TEST(Cp932, DecodesTheCourseSeparatorAsFullwidthTilde)
{
    EXPECT_EQ(decodeCp932(QByteArray("\x81\x60", 2)), QString(QChar(0xFF5E)));
    EXPECT_EQ(decodeCp932(QByteArray("\x93\x8c\x8b\x9e", 4)), u8("東京"));
}

// The rows where code page 932 differs from plain Shift-JIS or where converters disagree, each
// byte pair with the code point Microsoft's code page 932 gives it; U+FFFD for codes the code page
// leaves unassigned.
TEST(Cp932, SpecialRowsDecodeAsTheWindowsCodePage)
{
    struct Case
    {
        // Two-byte codes are held as one number, so each row reads as a single code.
        unsigned code; // one byte, or lead byte * 256 + trail byte
        char16_t expected;
    };
    const Case cases[] = {
        // Row 1: the characters plain Shift-JIS tables map elsewhere.
        {0x815F, u'\uFF3C'},
        {0x8160, u'\uFF5E'},
        {0x8161, u'\u2225'},
        {0x817C, u'\uFF0D'},
        {0x8191, u'\uFFE0'},
        {0x8192, u'\uFFE1'},
        {0x81CA, u'\uFFE2'},
        // NEC row 13.
        {0x8740, u'\u2460'},
        {0x8753, u'\u2473'},
        {0x8754, u'\u2160'},
        {0x875D, u'\u2169'},
        {0x875E, u'\uFFFD'},
        {0x875F, u'\u3349'},
        {0x8782, u'\u2116'},
        {0x8790, u'\u2252'},
        {0x879A, u'\u2235'},
        {0x879C, u'\u222A'},
        {0x879D, u'\uFFFD'},
        // NEC-selected IBM extensions, rows 89 to 92.
        {0xED40, u'\u7E8A'},
        {0xED73, u'\uFA0E'},
        {0xEEEC, u'\u9ED1'},
        {0xEEED, u'\uFFFD'},
        {0xEEEF, u'\u2170'},
        {0xEEF9, u'\uFFE2'},
        {0xEEFC, u'\uFF02'},
        // IBM extensions.
        {0xFA40, u'\u2170'},
        {0xFA4A, u'\u2160'},
        {0xFA54, u'\uFFE2'},
        {0xFA55, u'\uFFE4'},
        {0xFA58, u'\u3231'},
        {0xFA59, u'\u2116'},
        {0xFA5B, u'\u2235'},
        {0xFA5C, u'\u7E8A'},
        {0xFC4B, u'\u9ED1'},
        {0xFC4C, u'\uFFFD'},
        // User-defined area: the private use area from U+E000, 188 codes a row.
        {0xF040, u'\uE000'},
        {0xF0FC, u'\uE0BB'},
        {0xF140, u'\uE0BC'},
        {0xF9FC, u'\uE757'},
        // Half-width katakana.
        {0xA1, u'\uFF61'},
        {0xB1, u'\uFF71'},
        {0xDF, u'\uFF9F'},
    };
    for (const Case &c : cases) {
        QByteArray bytes;
        // Codes above 0xFF are sent as two bytes, lead byte first; smaller codes, such as the
        // half-width katakana, are sent as one byte.
        if (c.code > 0xFF)
            bytes.append(char(c.code >> 8));
        bytes.append(char(c.code & 0xFF));
        // The trace shows the bytes in hex, since the expected characters may not print.
        SCOPED_TRACE(bytes.toHex().toStdString());
        EXPECT_EQ(decodeCp932(bytes), QString(QChar(c.expected)));
    }
}

TEST(Cp932, InvalidBytesBecomeReplacementCharactersAndDecodingGoesOn)
{
    // Each case pairs raw bytes with the UTF-8 text the decoder must give; a bad byte becomes one
    // replacement character, and the bytes after it are decoded as usual.
    struct Case
    {
        QByteArray bytes;
        const char *expected;
    };
    const Case cases[] = {
        {QByteArray("\xff,A", 3), "\xef\xbf\xbd,A"},
        {QByteArray("\x81,A", 3), "\xef\xbf\xbd,A"}, // a lead byte never swallows a comma
        {QByteArray("A\x81", 2), "A\xef\xbf\xbd"},   // a lead byte cut off by the end
        {QByteArray("\x85\x40", 2), "\xef\xbf\xbd"}, // unassigned double-byte code
        {QByteArray("\x1a", 1), "\x1a"},             // a real control character stays
        {QByteArray("\xb1", 1), "ｱ"},                // half-width katakana
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(decodeCp932(c.bytes), u8(c.expected));
    }
}

TEST(CsvFieldReader, FieldsAcrossLinesQuotesAndBlanks)
{
    // Traced field by field: the spaces before a are dropped, and so is the x after the closing
    // quote of "b,c"; CR LF ends the line after d; the quoted field keeps its line feed; a lone CR
    // ends the next line; then ",h," gives an empty field, h and an empty last field, eight fields
    // in all.
    CsvFieldReader reader(u8("  a, \"b,c\"x ,d\r\ne\n\"f\ng\"\r,h,"));
    const char *expected[] = {"a", "b,c", "d", "e", "f\ng", "", "h", ""};
    for (const char *field : expected) {
        SCOPED_TRACE(field);
        const auto value = reader.readField();
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, u8(field));
    }
    // Once every field is read, atEnd is true and readField returns no value.
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(reader.readField().has_value());

    // Nothing left but a comma's empty field: the file is at its end for the next record.
    CsvFieldReader trailing(u8("a,"));
    trailing.readField();
    EXPECT_TRUE(trailing.atEnd());
    // Here atEnd is already true, yet the comma's empty field is still handed out, as an empty
    // string rather than as no value.
    EXPECT_EQ(trailing.readField(), QString());
}

TEST(CsvFieldReader, TrailingEmptyLinesEndTheFileAndLinesAreCounted)
{
    CsvFieldReader reader(u8("a,b\r\nc,d\r\n\r\n  \n"));
    EXPECT_EQ(reader.lineOfNextField(), 1);
    reader.readField();
    reader.readField();
    EXPECT_EQ(reader.lineOfNextField(), 2);
    reader.readField();
    reader.readField();
    EXPECT_TRUE(reader.atEnd());
}

TEST(Conversions, LatitudeLongitudeAndClass)
{
    EXPECT_EQ(LatitudeToMapY(u8("35:40:52")), qint16(2023));   // from 2022.75
    EXPECT_EQ(LongitudeToMapX(u8("139:46:01")), qint16(1739)); // from 1738.73
    // Separators are not read, and seconds are the last two characters.
    EXPECT_EQ(LatitudeToMapY(u8("35度40分52")), qint16(2023));
    EXPECT_EQ(LongitudeToMapX(u8("139.46.01")), qint16(1739));
    // Parts that are not numbers count as 0: all zero gives the formula's constant terms.
    EXPECT_EQ(LatitudeToMapY(u8("xx:yy:zz")), qint16(9100));
    // With every part zero, only the formula's constant remains; for longitude that lies far below
    // zero but still inside 16 bits.
    EXPECT_EQ(LongitudeToMapX(QString()), qint16(-19447));
    // A result beyond 16 bits is a failure: 0 seconds of longitude is fine, 999° is not.
    EXPECT_FALSE(LongitudeToMapX(u8("999:59:59")).has_value());

    struct Case
    {
        const char *field;
        qint16 rank;
    };
    // Ranks are rounded half to even and held to 1..5: 0 and -2 give 1, 7 gives 5, 2.5 gives 2 and
    // 3.5 gives 4. Text that is no number counts as 0 and so gives 1, while 3x reads as 3.
    const Case ranks[] = {{"0", 1},  {"-2", 1},     {"7", 5},  {"2.5", 2}, {"3.5", 4},
                          {" 4", 4}, {"ランク", 1}, {"3x", 3}, {"", 1}};
    for (const Case &c : ranks) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(StationRankFromField(u8(c.field)), c.rank);
    }
    // 40000 lies beyond 16 bits, so this fails outright instead of being held to 5 as 7 is.
    EXPECT_FALSE(StationRankFromField(u8("40000")).has_value());
}

TEST(Rounding, HalvesGoToEven)
{
    // Ties go to the even neighbour: 400.5 down to 400, 401.5 up to 402.
    EXPECT_EQ(roundHalfEven(400.5), 400.0);
    EXPECT_EQ(roundHalfEven(401.5), 402.0);
    // -0.0 == 0.0, so the sign is what shows that -0.5 goes to zero and not to -1.
    EXPECT_EQ(roundHalfEven(-0.5), 0.0);
    EXPECT_TRUE(std::signbit(roundHalfEven(-0.5)));
    EXPECT_EQ(roundHalfEven(-1.5), -2.0);
    EXPECT_EQ(roundHalfEven(-2.5), -2.0);
    EXPECT_EQ(roundToInt16(32767.4), qint16(32767));
    // 32767.5 is a tie and goes to the even 32768, one past the largest qint16, so no value is
    // returned.
    EXPECT_FALSE(roundToInt16(32767.5).has_value());
    EXPECT_FALSE(roundToInt16(std::nan("")).has_value());
}

TEST(Rounding, ValuesThatMustStayUsableAreHeldAtTheSixteenBitLimits)
{
    // This variant rounds the same way but never fails: values out of range, infinite ones
    // included, are held at -32768 or 32767, and NaN becomes 0.
    EXPECT_EQ(roundAndClampToInt16(400.5), 400);
    EXPECT_EQ(roundAndClampToInt16(-1.5), -2);
    EXPECT_EQ(roundAndClampToInt16(32767.4), 32767);
    EXPECT_EQ(roundAndClampToInt16(32767.5), 32767);
    EXPECT_EQ(roundAndClampToInt16(-32768.5), -32768);
    EXPECT_EQ(roundAndClampToInt16(1e12), 32767);
    EXPECT_EQ(roundAndClampToInt16(-std::numeric_limits<double>::infinity()), -32768);
    EXPECT_EQ(roundAndClampToInt16(std::nan("")), 0);
}

TEST_F(ReaderTest, StationFileFillsRowsAndKeepsHeaderAtOrigin)
{
    ASSERT_TRUE(readStations("東京,とうきょう,東京都,1,35:40:52,139:46:01,JR東日本\n"
                             "大阪,おおさか,大阪府,2.5,34:42:08,135:29:47,JR西日本\n"));
    EXPECT_EQ(state.nStationCount, 2);
    // Row 0 keeps the header's first field with rank 1 and coordinates 0, so a name looked up as
    // row 0 lies at (0, 0), which the route box test relies on.
    EXPECT_EQ(state.StationTable[0].strStationName, u8("駅名"));
    EXPECT_EQ(state.StationTable[0].nStationRank, 1);
    EXPECT_EQ(state.StationTable[0].nStationX, 0);
    EXPECT_EQ(state.StationTable[0].nStationY, 0);
    EXPECT_EQ(state.StationTable[1].strStationKana, u8("とうきょう"));
    EXPECT_EQ(state.StationTable[1].nStationX, 1739);
    EXPECT_EQ(state.StationTable[1].nStationY, 2023);
    EXPECT_EQ(state.StationTable[2].nStationRank, 2);
    EXPECT_TRUE(log.messages.empty());
}

TEST_F(ReaderTest, StationCapacityAndHeaderOnlyFiles)
{
    // A header with no records succeeds with a count of 0.
    ASSERT_TRUE(readStations(""));
    EXPECT_EQ(state.nStationCount, 0);

    // Exactly kStationCapacity records fit; one more makes the whole read fail.
    ASSERT_TRUE(readStations(stationLines(kStationCapacity)));
    EXPECT_EQ(state.nStationCount, kStationCapacity);

    EXPECT_FALSE(readStations(stationLines(kStationCapacity + 1)));
    EXPECT_EQ(log.lastText(),
              u8("駅データファイル（駅データ.csv）を開くときにエラーが発生しました。"));
    EXPECT_EQ(state.nStationCount, kStationCapacity); // the previous count stays

    // A file far beyond a full table is refused at the first record too many, whose line is
    // reported, however long the rest is.
    QByteArray huge = encodeCp932(u8("駅名,よみ,都道府県,ランク,緯度,経度,会社\n") +
                                  u8(stationLines(kStationCapacity + 1).c_str()));
    // Three mebibytes of filler after the record too many; the refusal must still name that
    // record's line.
    huge.append(QByteArray(3 << 20, 'x'));
    writeBytes(path("駅データ.csv"), huge);
    std::vector<int> lines;
    EXPECT_FALSE(ReadStationData(state, path("駅データ.csv"), log.sink(), &lines));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), kStationCapacity + 2);
}

TEST_F(ReaderTest, StationFileClearsTheOnCourseFlags)
{
    // Every flag is set first, so the test can tell that reading clears it for the rows read.
    for (StationRecord &station : state.StationTable)
        station.nStationState = true;
    ASSERT_TRUE(readStations(stationLines(3)));
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(state.StationTable[i].nStationState) << i;
}

TEST_F(ReaderTest, EqualStationNamesFindTheLastRow)
{
    ASSERT_TRUE(readStations("東京,とうきょう,東京都,1,35:40:52,139:46:01,JR\n"
                             "東京,とうきょう,東京都,2,34:42:08,135:29:47,JR\n"));
    EXPECT_EQ(FindStationNo(state, u8("東京")), 2);
}

TEST_F(ReaderTest, ExtraFieldShiftsEveryLaterRecord)
{
    // Records are taken as runs of seven fields whatever the line ends. The eighth field of line
    // one starts record 2, which then takes 大阪 as its reading. Record 3 begins at the company
    // field of line two and ends with the six x fields.
    ASSERT_TRUE(readStations("東京,とうきょう,東京都,1,35:40:52,139:46:01,JR東日本,余分\n"
                             "大阪,おおさか,大阪府,2,34:42:08,135:29:47,JR西日本\n"
                             "x,x,x,x,x,x\n"));
    EXPECT_EQ(state.nStationCount, 3);
    EXPECT_EQ(state.StationTable[2].strStationName, u8("余分"));
    EXPECT_EQ(state.StationTable[2].strStationKana, u8("大阪"));
    EXPECT_EQ(state.StationTable[3].strStationName, u8("JR西日本"));
}

TEST_F(ReaderTest, RecordCutShortAtTheEndFails)
{
    // Six fields and no line end leave the record short of its seventh field, so the read fails
    // rather than storing a partial row.
    EXPECT_FALSE(readStations("東京,とうきょう,東京都,1,35:40:52,139:46:01"));
    EXPECT_EQ(log.lastText(),
              u8("駅データファイル（駅データ.csv）を開くときにエラーが発生しました。"));
}

TEST_F(ReaderTest, MissingFileFolderAndEmptyFileMessages)
{
    struct Case
    {
        QString path;
        const char *message;
    };
    // An empty file lacks even the header line, so it fails, unlike a header-only file.
    writeBytes(path("空.csv"), QByteArray());
    // 120 characters plus the extension, so the message has to shorten the name.
    const QString longName = QString(120, u'長') + QStringLiteral(".csv");
    const Case cases[] = {
        {path("駅データ.csv"), "駅データファイル（駅データ.csv）が見つかりません。"},
        {dir.filePath(u8("無い/駅データ.csv")),
         "駅データファイル（駅データ.csv）を開くときにエラーが発生しました。"},
        {path("空.csv"), "駅データファイル（空.csv）を開くときにエラーが発生しました。"},
        {dir.path(), nullptr},
        {dir.filePath(longName), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Each case starts from 7, so the next check shows that a failed read leaves the count
        // untouched.
        state.nStationCount = 7;
        EXPECT_FALSE(ReadStationData(state, c.path, log.sink()));
        EXPECT_EQ(state.nStationCount, 7);
        EXPECT_EQ(log.messages.back().first, u8("Quelbrin"));
        // The folder case and the long-name case check only the title here; the long name's text
        // is checked after the loop.
        if (c.message) {
            EXPECT_EQ(log.lastText(), u8(c.message));
        }
    }
    // The file is named by at most 100 characters of its name.
    EXPECT_EQ(log.lastText(),
              u8("駅データファイル（") + QString(100, u'長') + u8("）が見つかりません。"));
}

TEST_F(ReaderTest, DamagedBytesAreReadOn)
{
    // A bad byte, then a lead byte just before the comma: each becomes a replacement character,
    // the comma still ends the field, and the rest of the record is read normally.
    writeBytes(path("駅データ.csv"),
               encodeCp932(u8(kStationHeader)) + QByteArray("\xff\x81,") +
                   encodeCp932(u8("よみ,東京都,3,35:40:52,139:46:01,JR\r\n")));
    ASSERT_TRUE(ReadStationData(state, path("駅データ.csv"), log.sink()));
    EXPECT_EQ(state.StationTable[1].strStationName, QString(2, QChar(0xFFFD)));
    EXPECT_EQ(state.StationTable[1].nStationX, 1739);
}

TEST_F(ReaderTest, RouteBoxesIncludingUnknownStationsAndBreaks)
{
    ASSERT_TRUE(readStations("甲,こう,東京都,1,35:40:52,139:46:01,JR\n"
                             "乙,おつ,東京都,1,34:42:08,135:29:47,JR\n"
                             "丙,へい,東京都,1,43:04:07,141:21:02,JR\n"));
    // Five courses: a plain one, one with a break, one through an unknown name, one starting with
    // the break, and one ending in a long unknown name.
    writeCp932(path("路線データ.csv"), "路線名,よみ,経路\n"
                                       "一,いち,甲～乙\n"
                                       "二,に,甲～＆～丙\n"
                                       "三,さん,甲～謎～乙\n"
                                       "四,よん,＆～丙\n"
                                       "五,ご,甲～ＡＢＣＤＥＦＧＨＩＪＫＬ\n");
    ASSERT_TRUE(ReadRouteData(state, path("路線データ.csv"), log.sink()));
    ASSERT_EQ(state.nRouteCount, 5);
    // The coordinates as read, so the expected boxes need no fixed numbers.
    const qint16 x1 = state.StationTable[1].nStationX, y1 = state.StationTable[1].nStationY;
    const qint16 x2 = state.StationTable[2].nStationX, y2 = state.StationTable[2].nStationY;
    const qint16 x3 = state.StationTable[3].nStationX, y3 = state.StationTable[3].nStationY;
    struct Box
    {
        qint16 minX, minY, maxX, maxY;
    };
    // A box spans the minimum and maximum coordinates of the stations on the course. 乙 has the
    // smaller X and the larger Y, so route 一 spans x2 to x1 and y1 to y2. The break inside route 二
    // adds nothing, while route 五's unknown last name is row 0 and pulls its box to (0, 0).
    const Box expected[] = {
        {x2, y1, x1, y2}, {x1, y3, x3, y1},
        {0, 0, x1, y2}, // an unknown station stretches the box to (0, 0)
        {0, 0, x3, y3}, // a leading "＆" is looked up like a name and gives row 0
        {0, 0, x1, y1},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        const RouteRecord &route = state.RouteTable[i + 1];
        EXPECT_EQ(route.nRouteMinX, expected[i].minX);
        EXPECT_EQ(route.nRouteMinY, expected[i].minY);
        EXPECT_EQ(route.nRouteMaxX, expected[i].maxX);
        EXPECT_EQ(route.nRouteMaxY, expected[i].maxY);
    }
}

TEST_F(ReaderTest, RouteAndTrainFailuresAndCapacities)
{
    // With no stations, a route whose course is a single name is refused; a train's single-name
    // section below is accepted.
    ASSERT_TRUE(readStations(""));
    writeCp932(path("路線データ.csv"), "路線名,よみ,経路\n一,いち,甲のみ\n");
    EXPECT_FALSE(ReadRouteData(state, path("路線データ.csv"), log.sink()));
    EXPECT_EQ(log.lastText(),
              u8("路線データファイル（路線データ.csv）を開くときにエラーが発生しました。"));
    // 列車データ.csv was never written, so this gives the not-found message.
    EXPECT_FALSE(ReadTrainData(state, path("列車データ.csv"), log.sink()));
    EXPECT_EQ(log.lastText(), u8("列車データファイル（列車データ.csv）が見つかりません。"));

    struct Case
    {
        int count;
        bool routes;
        bool ok;
    };
    // Routes fit 300 and trains 200; one more of either fails the read.
    const Case cases[] = {
        {300, true, true}, {301, true, false}, {200, false, true}, {201, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        std::string text = c.routes ? "路線名,よみ,経路\n" : "種別,列車名,よみ,運転区間\n";
        for (int i = 0; i < c.count; ++i)
            text += c.routes ? "線,せん,甲～乙\n" : "特急,号,ごう,甲\n";
        writeCp932(path("f.csv"), text.c_str());
        const bool ok = c.routes ? ReadRouteData(state, path("f.csv"), log.sink())
                                 : ReadTrainData(state, path("f.csv"), log.sink());
        EXPECT_EQ(ok, c.ok);
        if (ok) {
            // The count is checked only on success, since a failed read leaves the previous count.
            EXPECT_EQ(c.routes ? state.nRouteCount : state.nTrainCount, c.count);
        }
    }
    // A running section without "～" and an unknown kind are stored as they are.
    EXPECT_EQ(state.TrainTable[1].strTrainCourse, u8("甲"));
}

TEST_F(ReaderTest, RecordLinesNameWhereEachRecordStarts)
{
    writeCp932(path("駅データ.csv"), "駅名,よみ,都道府県,ランク,緯度,経度,会社\n"
                                     "\"東\n京\",とうきょう,東京都,1,35:40:52,139:46:01,JR\n"
                                     "大阪,おおさか,大阪府,2,34:42:08,135:29:47,JR\n");
    std::vector<int> lines;
    ASSERT_TRUE(ReadStationData(state, path("駅データ.csv"), log.sink(), &lines));
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 4}));
}

TEST_F(ReaderTest, ArbitraryBytesGiveAResultOrAMessageNeverACrash)
{
    // Random text made of the bytes that matter to the readers: separators, quotes, line ends,
    // lead bytes of double-byte characters, digits and the course separator's bytes.
    const char alphabet[] = {',',    '"', '\r', '\n', ' ', '\x81', '\x60', '\x82', '\xa0',
                             '\xff', '1', '9',  ':',  '-', '.',    'A',    '\x93', '\x8c'};
    // A fixed seed with a linear congruential step gives the same 300 files on every run, so a
    // failure can be reproduced.
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes;
        const int length = int(next() % 400);
        for (int i = 0; i < length; ++i)
            bytes.append(alphabet[(next() >> 8) % sizeof(alphabet)]);
        writeBytes(path("f.csv"), bytes);
        // The log is cleared before each reader, so its emptiness belongs to that reader alone.
        log.messages.clear();
        const bool stations = ReadStationData(state, path("f.csv"), log.sink());
        EXPECT_EQ(stations, log.messages.empty());
        log.messages.clear();
        const bool routes = ReadRouteData(state, path("f.csv"), log.sink());
        EXPECT_EQ(routes, log.messages.empty());
        log.messages.clear();
        const bool trains = ReadTrainData(state, path("f.csv"), log.sink());
        EXPECT_EQ(trains, log.messages.empty());
        // state carries over between rounds and readers, so the counts must stay non-negative
        // after any mix of earlier failures.
        EXPECT_GE(state.nStationCount, 0);
        EXPECT_GE(state.nRouteCount, 0);
        EXPECT_GE(state.nTrainCount, 0);
    }
}
