#include "formsettings.h"
#include "profilefile.h"
#include "publicmodule.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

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
    int gridColumnCount() const override { return int(columns.size()); }
    qint64 gridColumnWidth(int c) const override { return columns[c]; }
    void setGridColumnWidth(int c, qint64 w) override { columns[c] = w; }
};

class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        state.strIniFile = dir.filePath(QStringLiteral("Quelbrin.ini"));
        state.lColor = kDefaultColors;
    }
    QTemporaryDir dir;
    PublicModule state;
};

} // namespace

TEST_F(SettingsTest, ProfileCreatesMatchesWithoutCaseAndReplacesInPlace)
{
    writeBytes(state.strIniFile, "; kept comment\r\n[frmMap]\r\nHeight=100\r\nunrelated line\r\n"
                                 "\r\n[Other]\r\nKey=1\r\n");
    ProfileFile profile(state.strIniFile);
    EXPECT_EQ(profile.readInt(u8("FRMMAP"), u8("height"), 5), 100);
    ASSERT_TRUE(profile.writeString(u8("FrmMap"), u8("HEIGHT"), u8("250")));
    ASSERT_TRUE(profile.writeString(u8("frmMap"), u8("Width"), u8("40")));
    ASSERT_TRUE(profile.writeString(u8("New"), u8("Visible"), u8("True")));
    EXPECT_EQ(readAll(state.strIniFile).toStdString(),
              "; kept comment\n[frmMap]\nHeight=250\nWidth=40\nunrelated line\n\n"
              "[Other]\nKey=1\n\n[New]\nVisible=True\n");
    EXPECT_EQ(profile.readString(u8("new"), u8("visible"), u8("x"), 9), u8("True"));
}

TEST_F(SettingsTest, ProfileReadsOfMissingAndOddValues)
{
    ProfileFile profile(state.strIniFile);
    EXPECT_FALSE(profile.exists());
    EXPECT_EQ(profile.readInt(u8("s"), u8("k"), 42), 42);
    EXPECT_EQ(profile.readString(u8("s"), u8("k"), u8("False"), 9), u8("False"));
    EXPECT_FALSE(profile.exists()); // reads never create the file

    struct Case
    {
        const char *value;
        qint64 expected;
    };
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
    EXPECT_EQ(profile.readString(u8("s"), u8("long"), QString(), 9), u8("TrueFalse"));
}

TEST_F(SettingsTest, ProfileWriteToAnUnwritablePlaceReportsFailureAndKeepsTheFile)
{
    ProfileFile missingFolder(dir.filePath(u8("no/such/folder/Quelbrin.ini")));
    EXPECT_FALSE(missingFolder.writeString(u8("s"), u8("k"), u8("1")));
}

TEST_F(SettingsTest, SaveThenLoadRoundTripsAMapWindow)
{
    FakeWindow map("frmMap");
    state.lColor[lColorSelectTrain] = 255;
    state.nMapScale = 4;
    SaveFormSettings(state, map);
    ProfileFile profile(state.strIniFile);
    EXPECT_EQ(profile.readInt(u8("frmMap"), u8("Left"), -1), 150);
    EXPECT_EQ(profile.readInt(u8("frmMap"), u8("Width"), -1), 4500);
    EXPECT_EQ(profile.readInt(u8("frmMap"), u8("lColorSelectTrain"), -1), 255);
    EXPECT_EQ(profile.readInt(u8("frmMap"), u8("nMapScale"), -1), 4);
    EXPECT_EQ(profile.readInt(u8("frmMap"), u8("WindowState"), -1), -1); // only for the frame

    PublicModule fresh;
    fresh.strIniFile = state.strIniFile;
    fresh.lColor = kDefaultColors;
    FakeWindow restored("frmMap");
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
    SaveFormSettings(state, frame);
    ProfileFile profile(state.strIniFile);
    EXPECT_EQ(profile.readInt(u8("frmMainMDI"), u8("WindowState"), -1), 2);
    EXPECT_EQ(profile.readInt(u8("frmMainMDI"), u8("Width"), -1), 4500);

    frame.state = FormWindowState::Minimized;
    SaveFormSettings(state, frame);
    EXPECT_EQ(profile.readInt(u8("frmMainMDI"), u8("WindowState"), -1), 2);

    FakeWindow map("frmMap");
    SaveFormSettings(state, map);
    map.state = FormWindowState::Maximized;
    state.lColor[lColorSelectStation] = 1;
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
    const Case cases[] = {{"True", false, true}, {"False", true, false},  {"NotTrue", false, true},
                          {"maybe", true, true}, {"maybe", false, false}, {nullptr, true, false}};
    ProfileFile profile(state.strIniFile);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.visible ? c.visible : "(missing)");
        QFile::remove(state.strIniFile);
        if (c.visible)
            profile.writeString(u8("frmInfoRoute"), u8("Visible"), u8(c.visible));
        FakeWindow list("frmInfoRoute");
        list.visible = c.before;
        LoadFormSettings(state, list);
        EXPECT_EQ(list.visible, c.after);
    }

    FakeWindow list("frmInfoTrain");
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
    EXPECT_EQ(map.geometry.height(), 0);
    EXPECT_EQ(map.geometry.width(), 0);
    EXPECT_EQ(map.state, FormWindowState::Normal);
    EXPECT_EQ(state.lColor[lColorSelectStation], 0xFFFFFFu);
}

TEST_F(SettingsTest, ArbitraryFileContentsReadAndWriteSafely)
{
    const char alphabet[] = {'[', ']', '=', ';', '\r', '\n', ' ', 'k', 'K', 's', '-', '7', '\xff', '\xe3'};
    std::uint32_t seed = 777;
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
        ASSERT_TRUE(profile.writeString(u8("s"), u8("k"), u8("42")));
        EXPECT_EQ(profile.readInt(u8("S"), u8("K"), 0), 42);
    }
}
