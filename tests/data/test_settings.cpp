/*
 * Tests ProfileFile, the INI reader and writer behind the settings file, and the SaveFormSettings
 * and LoadFormSettings pair that store window placement, colours, map scale, visibility and list
 * column widths in it. The SettingsTest fixture gives each test a fresh temporary folder, so
 * strIniFile never points at a real settings file and no file carries over between tests. Windows
 * are FakeWindow objects holding plain values at a fixed 96 dpi, which makes every stored twip
 * value exactly 15 times its pixel value. Most checks compare whole file bytes, so any change to
 * spacing, line ends, encoding or line order shows up.
 */
#include "formsettings.h"
#include "profilefile.h"
#include "publicmodule.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace testsupport;

// File bytes in failure messages as text with escapes, line ends and code pages visible.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"';
    // char may be signed, so bytes from 0x80 up fail the printable range test and print as hex
    // escapes, as control bytes do.
    for (const char c : bytes) {
        if (c == '\r')
            *os << "\\r";
        else if (c == '\n')
            *os << "\\n";
        else if (c >= 0x20 && c < 0x7F)
            *os << c;
        else
            *os << "\\x" << QByteArray(1, c).toHex().constData();
    }
    *os << '"';
}
QT_END_NAMESPACE

namespace {

// If the file cannot be opened the result is empty, which differs from any expected non-empty
// content.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A window without widgets, at 96 dpi: 15 twips to a pixel.
struct FakeWindow : FormSettingsWindow
{
    QString name;
    // Pixel geometry; at 15 twips to a pixel this default saves as Left 150, Top 300, Width 4500
    // and Height 3000.
    QRect geometry{10, 20, 300, 200};
    FormWindowState state = FormWindowState::Normal;
    bool visible = true;
    std::vector<qint64> columns; // twips

    explicit FakeWindow(const char *windowName) : name(u8(windowName)) {}
    QString formName() const override { return name; }
    QRect formGeometry() const override { return geometry; }
    void setFormGeometry(const QRect &g) override { geometry = g; }
    double formLogicalDpiX() const override { return 96; }
    double formLogicalDpiY() const override { return 96; }
    FormWindowState formWindowState() const override { return state; }
    void setFormWindowState(FormWindowState s) override { state = s; }
    bool isFormVisible() const override { return visible; }
    void setFormVisible(bool v) override { visible = v; }
    // The column count comes from the vector, so a window whose vector is empty reports no grid
    // columns.
    int gridColumnCount() const override { return int(columns.size()); }
    qint64 gridColumnWidth(int c) const override { return columns[c]; }
    void setGridColumnWidth(int c, qint64 w) override { columns[c] = w; }
};

class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // If the temporary folder cannot be made the test stops here, before any path inside it is
        // used.
        ASSERT_TRUE(dir.isValid());
        state.strIniFile = dir.filePath(QStringLiteral("Quelbrin.ini"));
        // Colours start from the defaults in every test because SaveFormSettings and
        // LoadFormSettings read and write state.lColor.
        state.lColor = kExpectedDefaultColors;
    }
    // Removed with its contents when the fixture is destroyed, taking every file a test wrote with
    // it.
    QTemporaryDir dir;
    PublicModule state;
};

} // namespace

TEST_F(SettingsTest, ProfileCreatesMatchesWithoutCaseAndReplacesInPlace)
{
    // Mixed-case section and key names are used on purpose. Lookups ignore case, a replaced line
    // keeps its own spelling (Height stays Height), and a new key in an existing section goes in
    // directly after that section's Height line, ahead of the non-key line. A new section is
    // appended after a blank line, and comments, blank lines and other sections stay byte for
    // byte.
    writeBytes(state.strIniFile, "; kept comment\r\n[frmMap]\r\nHeight=100\r\nunrelated line\r\n"
                                 "\r\n[Other]\r\nKey=1\r\n");
    ProfileFile profile(state.strIniFile);
    EXPECT_EQ(profile.readInt(u8("FRMMAP"), u8("height"), 5), 100);
    ASSERT_TRUE(profile.writeString(u8("FrmMap"), u8("HEIGHT"), u8("250")));
    ASSERT_TRUE(profile.writeString(u8("frmMap"), u8("Width"), u8("40")));
    ASSERT_TRUE(profile.writeString(u8("New"), u8("Visible"), u8("True")));
    EXPECT_EQ(readAll(state.strIniFile).toStdString(),
              "; kept comment\r\n[frmMap]\r\nHeight=250\r\nWidth=40\r\nunrelated line\r\n\r\n"
              "[Other]\r\nKey=1\r\n\r\n[New]\r\nVisible=True\r\n");
    EXPECT_EQ(profile.readString(u8("new"), u8("visible"), u8("x"), 9), u8("True"));
}

TEST_F(SettingsTest, ProfileReadsOfMissingAndOddValues)
{
    ProfileFile profile(state.strIniFile);
    EXPECT_FALSE(profile.exists());
    // With no file, reads return the defaults passed in.
    EXPECT_EQ(profile.readInt(u8("s"), u8("k"), 42), 42);
    EXPECT_EQ(profile.readString(u8("s"), u8("k"), u8("False"), 9), u8("False"));
    EXPECT_FALSE(profile.exists()); // reads never create the file

    struct Case
    {
        const char *value;
        qint64 expected;
    };
    // readInt skips leading blanks, takes digits up to the first other character, gives 0 when
    // there are none, and clamps to the 32-bit range, so 99999999999 reads as 2147483647 and 1.9
    // as 1.
    const Case cases[] = {{"123abc", 123},
                          {"-45", -45},
                          {"abc", 0},
                          {"", 0},
                          {" 7 ", 7},
                          {"1.9", 1},
                          {"99999999999", 2147483647},
                          {"-99999999999", -2147483648LL}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        profile.writeString(u8("s"), u8("k"), u8(c.value));
        EXPECT_EQ(profile.readInt(u8("s"), u8("k"), 42), c.expected);
    }
    profile.writeString(u8("s"), u8("long"), u8("TrueFalseTrue"));
    // The limit of 9 cuts TrueFalseTrue after its ninth character.
    EXPECT_EQ(profile.readString(u8("s"), u8("long"), QString(), 9), u8("TrueFalse"));
}

TEST_F(SettingsTest, ProfileWriteToAnUnwritablePlaceReportsFailureAndKeepsTheFile)
{
    ProfileFile missingFolder(dir.filePath(u8("no/such/folder/Quelbrin.ini")));
    // The folder does not exist, so the save cannot be written and writeString returns false.
    EXPECT_FALSE(missingFolder.writeString(u8("s"), u8("k"), u8("1")));
}

// A file from another system: a byte order mark, CR LF line ends, a code page 932 comment, a
// Latin-1 comment and a value Quelbrin never writes. Only the values written may change.
TEST_F(SettingsTest, ForeignFileSurvivesTenSavesExceptTheValuesWritten)
{
    // These code page 932 bytes and the Latin-1 é below are not valid UTF-8, yet they must be
    // written back unchanged.
    const QByteArray cp932Comment = "; " + encodeCp932(u8("地図の設定"));
    auto fileWith = [&](const QRect &twips) {
        // The same builder makes the starting file and each expected file, so only the four
        // geometry values may differ between them. The blanks around = in the Left line must
        // survive each save.
        QByteArray bytes = "\xEF\xBB\xBF" + cp932Comment + "\r\n[frmMap]\r\n; caf\xE9\r\n";
        bytes += "Visible=True\r\nHeight=" + QByteArray::number(twips.height()) +
                 "\r\nLeft = " + QByteArray::number(twips.x()) +
                 "\r\nTop=" + QByteArray::number(twips.y()) +
                 "\r\nWidth=" + QByteArray::number(twips.width()) + "\r\n";
        // Colour lines follow slot order with the default values set in SetUp, so saving rewrites
        // identical values.
        for (int slot = 0; slot < kColorSlotCount; ++slot)
            bytes += QByteArray(kColorSlotNames[slot]) + '=' +
                     QByteArray::number(kExpectedDefaultColors[slot]) + "\r\n";
        bytes += "nMapScale=1\r\n\r\n[frmInfoStation]\r\nMemo=" + encodeCp932(u8("東京駅")) +
                 "\r\nVisible=False\r\n";
        return bytes;
    };
    writeBytes(state.strIniFile, fileWith({1, 2, 3, 4}));

    FakeWindow map("frmMap");
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE(round);
        // Round 1 sets pixels (1, 2, 101, 51), which must be stored as twips (15, 30, 1515, 765).
        map.geometry = {round, 2 * round, 100 + round, 50 + round};
        SaveFormSettings(state, map);
        const QRect twips(15 * round, 30 * round, 15 * (100 + round), 15 * (50 + round));
        // ASSERT stops at the first round whose bytes differ, since later rounds would repeat the
        // failure.
        ASSERT_EQ(readAll(state.strIniFile), fileWith(twips));
    }
    FakeWindow restored("frmMap");
    // Loading divides the twips back by 15, giving the pixel geometry of the last round.
    LoadFormSettings(state, restored);
    EXPECT_EQ(restored.geometry, map.geometry);
}

// Each case is written twice: the first write gives the expected file, the second changes
// nothing, and the value reads back.
TEST_F(SettingsTest, LineEndsAreKeptAndNewLinesTakeTheFilesOwn)
{
    struct Case
    {
        const char *name;
        QByteArray before;
        const char *section;
        const char *key;
        const char *value;
        QByteArray after;
    };
    // Existing lines keep their own ends. A new line takes the end most lines in the file use, CR
    // LF in an empty file, and CR LF where lines end in CR CR LF. A value on an unended last line
    // is replaced with no end added, blanks before the key and around = stay, and the blank after
    // the old value is dropped.
    const Case cases[] = {
        {"CR LF value", "[s]\r\nk=1\r\n", "s", "k", "2", "[s]\r\nk=2\r\n"},
        {"CR CR LF value", "[s]\r\r\nk=1\r\r\n", "s", "k", "2", "[s]\r\r\nk=2\r\r\n"},
        {"CR CR LF new key", "[s]\r\r\nk=1\r\r\n", "s", "j", "3", "[s]\r\r\nk=1\r\r\nj=3\r\n"},
        {"CR only, key found", "[s]\rk=1\r", "S", "K", "2", "[s]\rk=2\r"},
        {"CR only, new key", "[s]\rk=1\r", "s", "j", "3", "[s]\rk=1\rj=3\r"},
        {"LF, new section", "[s]\nk=1\n", "t", "j", "3", "[s]\nk=1\n\n[t]\nj=3\n"},
        // A blank line after a CR would merge into that line's end on the next reading.
        {"CR only, new section", "[t]\rk=1\r", "s", "j", "3", "[t]\rk=1\r[s]\rj=3\r"},
        {"CR before a blank line", "[s]\rk=1\r\n\r[t]\rx=1\r", "s", "j", "3",
         "[s]\rk=1\r\nj=3\r\n\r[t]\rx=1\r"},
        {"most lines CR LF", "a\r\nb\r\n[s]\n", "s", "k", "1", "a\r\nb\r\n[s]\nk=1\r\n"},
        {"last line unended, new key", "[s]\nk=1", "s", "j", "3", "[s]\nk=1\nj=3\n"},
        {"last line unended, value", "[s]\nk=1", "s", "k", "22", "[s]\nk=22"},
        {"blanks around =", "[s]\n  k =  1 \n", "s", "k", "2", "[s]\n  k =  2\n"},
        {"new file", "", "s", "k", "1", "[s]\r\nk=1\r\n"},
        {"byte order mark only", "\xEF\xBB\xBF", "s", "k", "1", "\xEF\xBB\xBF[s]\r\nk=1\r\n"},
        {"UTF-8 value", "[s]\r\nk=1\r\n", "s", "k", "東京", "[s]\r\nk=東京\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(state.strIniFile, c.before);
        ProfileFile profile(state.strIniFile);
        // The second pass writes the same value again and must leave the bytes as the first pass
        // left them.
        for (int write = 0; write < 2; ++write) {
            ASSERT_TRUE(profile.writeString(u8(c.section), u8(c.key), u8(c.value)));
            EXPECT_EQ(readAll(state.strIniFile), c.after);
        }
        // The limit of 99 is longer than any value here, so the whole value must read back.
        EXPECT_EQ(profile.readString(u8(c.section), u8(c.key), u8("missing"), 99), u8(c.value));
    }
}

TEST_F(SettingsTest, WritesThatWouldNotReadBackAreRefusedAndLeaveTheFile)
{
    const QByteArray before = "[s]\r\nk=1\r\n";
    struct Case
    {
        const char *section;
        const char *key;
        const char *value;
    };
    // Each case has a line break in some part, an = or leading blank in the key, a key that starts
    // with ; or [, a ] in the section, or an empty section or key.
    const Case cases[] = {
        {"s", "k", "1\r\n[Evil]\r\nx=1"},
        {"s", "k", "a\rb"},
        {"s", "k", "a\nb"},
        {"s", "k\n", "1"},
        {"s", "a=b", "1"},
        {"s", "", "1"},
        {"s", " k", "1"},
        {"s", ";k", "1"},
        {"s", "[k]", "1"},
        {"s]x", "k", "1"},
        {"a\nb", "k", "1"},
        {"", "k", "1"},
    };
    ProfileFile profile(state.strIniFile);
    for (const Case &c : cases) {
        // Percent-encoding makes CR and LF visible in the failure trace.
        SCOPED_TRACE(QByteArray(c.section).toPercentEncoding().toStdString() + " " +
                     QByteArray(c.key).toPercentEncoding().toStdString() + " " +
                     QByteArray(c.value).toPercentEncoding().toStdString());
        // The file is rewritten before each case so a write wrongly accepted in one case cannot
        // carry into the next.
        writeBytes(state.strIniFile, before);
        EXPECT_FALSE(profile.writeString(u8(c.section), u8(c.key), u8(c.value)));
        EXPECT_EQ(readAll(state.strIniFile), before);
    }
    // One refused key stops the whole group.
    EXPECT_FALSE(profile.writeStrings(u8("s"), {{u8("k"), u8("2")}, {u8("j"), u8("x\ny")}}));
    EXPECT_EQ(readAll(state.strIniFile), before);
}

TEST_F(SettingsTest, FileOverAMegabyteIsNeitherReadNorWritten)
{
    const QByteArray head = "[frmMap]\r\nHeight=1500\r\n;";
    for (const qint64 size : {ProfileFile::kMaxFileSize, ProfileFile::kMaxFileSize + 1}) {
        SCOPED_TRACE(size);
        // before is exactly size bytes: the head plus x filler inside a comment line, so Height
        // stays readable whenever the file is accepted.
        const QByteArray before = head + QByteArray(size - head.size(), 'x');
        writeBytes(state.strIniFile, before);
        ProfileFile profile(state.strIniFile);
        // At exactly kMaxFileSize the file is read; one byte more and load reports Refused and
        // every read falls back to its default.
        const bool refused = size > ProfileFile::kMaxFileSize;
        EXPECT_EQ(profile.load().status(), refused ? ProfileFile::Snapshot::Status::Refused
                                                   : ProfileFile::Snapshot::Status::Read);
        EXPECT_EQ(profile.readInt(u8("frmMap"), u8("Height"), 7), refused ? 7 : 1500);

        FakeWindow map("frmMap");
        LoadFormSettings(state, map);
        // Height 1500 twips loads as 100 pixels; when the file is refused the window keeps its own
        // 200.
        EXPECT_EQ(map.geometry.height(), refused ? 200 : 100);
        // A write that would take the file over the limit is refused as well.
        EXPECT_FALSE(profile.writeString(u8("frmMap"), u8("Width"), u8("1")));
        EXPECT_EQ(readAll(state.strIniFile), before);
    }
}

TEST_F(SettingsTest, LeftoversOfAKilledSaveAreRemoved)
{
    // Only names that are the settings file name in the same case, then a dot and exactly six
    // letters or digits, are removed. The kept names differ in suffix length, case, characters or
    // prefix, and a directory whose name fits the pattern is kept too.
    const char *leftovers[] = {"Quelbrin.ini.AbC123", "Quelbrin.ini.zzzzzz"};
    const char *kept[] = {"Quelbrin.ini",         "Quelbrin.ini.bak",   "Quelbrin.ini.abc12",
                          "Quelbrin.ini.abc1234", "Other.ini.abcdef",   "quelbrin.ini.abcdef",
                          "Quelbrin.ini.ab-123",  "Quelbrin.iniXabcdef"};
    for (const char *name : leftovers)
        writeBytes(dir.filePath(u8(name)), "[s]\r\n");
    for (const char *name : kept)
        writeBytes(dir.filePath(u8(name)), "[s]\r\n");
    ASSERT_TRUE(QDir(dir.path()).mkdir(u8("Quelbrin.ini.Dir123")));

    // The return value counts removed files, so 2 means only the two leftovers went.
    EXPECT_EQ(ProfileFile(state.strIniFile).removeLeftoverSaveFiles(), 2);
    for (const char *name : leftovers)
        EXPECT_FALSE(QFile::exists(dir.filePath(u8(name)))) << name;
    for (const char *name : kept)
        EXPECT_TRUE(QFile::exists(dir.filePath(u8(name)))) << name;
    EXPECT_TRUE(QFileInfo(dir.filePath(u8("Quelbrin.ini.Dir123"))).isDir());
}

TEST_F(SettingsTest, SaveThenLoadRoundTripsAMapWindow)
{
    FakeWindow map("frmMap");
    state.lColor[lColorSelectTrain] = 255;
    state.nMapScale = 4;
    SaveFormSettings(state, map);
    ProfileFile profile(state.strIniFile);
    // 150 and 4500 are the default pixel Left 10 and Width 300 times 15.
    EXPECT_EQ(profile.readInt(u8("frmMap"), u8("Left"), -1), 150);
    EXPECT_EQ(profile.readInt(u8("frmMap"), u8("Width"), -1), 4500);
    EXPECT_EQ(profile.readInt(u8("frmMap"), u8("lColorSelectTrain"), -1), 255);
    EXPECT_EQ(profile.readInt(u8("frmMap"), u8("nMapScale"), -1), 4);
    EXPECT_EQ(profile.readInt(u8("frmMap"), u8("WindowState"), -1), -1); // only for the frame

    // A fresh state with default colours shows that the colours come back from the file and not
    // from memory.
    PublicModule fresh;
    fresh.strIniFile = state.strIniFile;
    fresh.lColor = kExpectedDefaultColors;
    FakeWindow restored("frmMap");
    // The restored window starts with other values so each check proves that value was loaded.
    restored.geometry = {0, 0, 1, 1};
    restored.visible = false;
    LoadFormSettings(fresh, restored);
    EXPECT_EQ(restored.geometry, QRect(10, 20, 300, 200));
    EXPECT_TRUE(restored.visible);
    EXPECT_EQ(fresh.lColor, state.lColor);
}

TEST_F(SettingsTest, MaximisedFrameKeepsItsLastNormalPlacementAndMapKeepsColours)
{
    FakeWindow frame("frmMainMDI");
    SaveFormSettings(state, frame);
    frame.state = FormWindowState::Maximized;
    frame.geometry = {0, 0, 1920, 1080};
    // The maximised save records WindowState 2 but leaves the earlier normal placement, so Width
    // stays 4500 rather than 1920 times 15.
    SaveFormSettings(state, frame);
    ProfileFile profile(state.strIniFile);
    EXPECT_EQ(profile.readInt(u8("frmMainMDI"), u8("WindowState"), -1), 2);
    EXPECT_EQ(profile.readInt(u8("frmMainMDI"), u8("Width"), -1), 4500);

    frame.state = FormWindowState::Minimized;
    // A minimised save leaves the stored window state as it was.
    SaveFormSettings(state, frame);
    EXPECT_EQ(profile.readInt(u8("frmMainMDI"), u8("WindowState"), -1), 2);

    FakeWindow map("frmMap");
    SaveFormSettings(state, map);
    map.state = FormWindowState::Maximized;
    state.lColor[lColorSelectStation] = 1;
    // The maximised map save leaves the colour line alone, so the file keeps the value from the
    // first save despite the change to 1.
    SaveFormSettings(state, map);
    EXPECT_EQ(profile.readInt(u8("frmMap"), u8("lColorSelectStation"), -1), 65280);
}

TEST_F(SettingsTest, VisibleTextDecidesAndListColumnsRoundTrip)
{
    struct Case
    {
        const char *visible;
        bool before;
        bool after;
    };
    // True and NotTrue show the window, False hides it, other text leaves it as it was, and a
    // missing key hides it.
    const Case cases[] = {{"True", false, true}, {"False", true, false},  {"NotTrue", false, true},
                          {"maybe", true, true}, {"maybe", false, false}, {nullptr, true, false}};
    ProfileFile profile(state.strIniFile);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.visible ? c.visible : "(missing)");
        // Removing the file first makes the nullptr case start with no Visible key at all.
        QFile::remove(state.strIniFile);
        if (c.visible)
            profile.writeString(u8("frmInfoRoute"), u8("Visible"), u8(c.visible));
        FakeWindow list("frmInfoRoute");
        list.visible = c.before;
        LoadFormSettings(state, list);
        EXPECT_EQ(list.visible, c.after);
    }

    FakeWindow list("frmInfoTrain");
    // Widths are in twips and are saved under grdInfo.ColWidth(n) keys; a width of zero
    // round-trips too.
    list.columns = {500, 1000, 1600, 2000, 0};
    SaveFormSettings(state, list);
    EXPECT_EQ(profile.readInt(u8("frmInfoTrain"), u8("grdInfo.ColWidth(2)"), -1), 1600);
    list.columns = {1, 1, 1, 1, 1};
    LoadFormSettings(state, list);
    EXPECT_EQ(list.columns, (std::vector<qint64>{500, 1000, 1600, 2000, 0}));
}

TEST_F(SettingsTest, HandEditedValuesLoadSafely)
{
    writeBytes(state.strIniFile, "[frmMap]\nHeight=abc\nWidth=-300\nWindowState=7\n"
                                 "lColorSelectStation=-1\nVisible=True\n");
    FakeWindow map("frmMap");
    LoadFormSettings(state, map);
    // abc loads as 0, the negative width comes back as 0, WindowState 7 falls back to Normal, and
    // the colour -1 loads as 0xFFFFFF.
    EXPECT_EQ(map.geometry.height(), 0);
    EXPECT_EQ(map.geometry.width(), 0);
    EXPECT_EQ(map.state, FormWindowState::Normal);
    EXPECT_EQ(state.lColor[lColorSelectStation], 0xFFFFFFu);
}

TEST_F(SettingsTest, ArbitraryFileContentsReadAndWriteSafely)
{
    // INI syntax characters, line-end bytes and bytes that are not valid UTF-8 on their own make
    // malformed sections and lines likely.
    const char alphabet[] = {'[', ']', '=', ';', '\r', '\n',   ' ',
                             'k', 'K', 's', '-', '7',  '\xff', '\xe3'};
    std::uint32_t seed = 777;
    // A fixed-seed linear congruential generator makes the 200 files the same on every run, so a
    // failure can be reproduced.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    ProfileFile profile(state.strIniFile);
    for (int round = 0; round < 200; ++round) {
        QByteArray bytes;
        const int length = int(next() % 200);
        for (int i = 0; i < length; ++i)
            bytes.append(alphabet[(next() >> 8) % sizeof(alphabet)]);
        writeBytes(state.strIniFile, bytes);
        profile.readInt(u8("s"), u8("k"), 1);
        profile.readString(u8("S"), u8("K"), u8("d"), 9);
        // Whatever the content, the write must succeed and read back under a different letter
        // case.
        ASSERT_TRUE(profile.writeString(u8("s"), u8("k"), u8("42")));
        EXPECT_EQ(profile.readInt(u8("S"), u8("K"), 0), 42);
    }
}
