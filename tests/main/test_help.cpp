/*
 * Tests the help file and its viewer. HelpFile::parse splits Markdown text into topics at lines of
 * the form "# number title" and keeps each body, plus a plain-text form used for display and
 * search. load reads a file, fails with a message naming the path, and notices later changes on
 * disk. topic looks up a number, and search matches titles and displayed text. HelpViewer shows a
 * topic in a browser beside a topic list, narrows that list from a search field, keeps back and
 * forward history, and rereads a file that appeared or changed since it was last shown.
 */
#include "helpfile.h"
#include "helptopics.h"
#include "helpviewer.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <utility>
#include <vector>

using namespace testsupport;

namespace {

using IdsAndTitles = std::vector<std::pair<int, QString>>;

// Flattens parsed topics to (number, title) pairs so that whole results compare in one
// expectation.
IdsAndTitles idsAndTitles(const std::vector<HelpTopic> &topics)
{
    IdsAndTitles result;
    for (const HelpTopic &topic : topics)
        result.emplace_back(topic.contextId, topic.title);
    return result;
}

// Reduces search results to their context numbers in the order returned.
std::vector<int> ids(const std::vector<const HelpTopic *> &topics)
{
    std::vector<int> result;
    for (const HelpTopic *topic : topics)
        result.push_back(topic->contextId);
    return result;
}

// The help file shipped with the program, found through the test support's source path.
QString bundledHelpFile()
{
    return sourcePath("assets/QUELBRIN.HLP");
}

// One row of the parse table: a label for the trace, the raw text, and the topics expected in file
// order.
struct ParseCase
{
    const char *name;
    const char *text;
    IdsAndTitles expected;
};

TEST(HelpFileParse, MarkerLinesStartTopicsAndNothingElseDoes)
{
    // Rows to note: a marker needs exactly one "#" followed by blank space, and a number standing
    // alone. So "## 3", "#5" and "# 2024年…" are body text. Zero and an eleven-digit number are
    // also body text, and a marker without a title gets "トピック N".
    const ParseCase cases[] = {
        {"two topics after a preamble", "preamble\n# 1 はじめに\nbody\n# 16 路線地図\nmore\n",
         {{1, u8("はじめに")}, {16, u8("路線地図")}}},
        {"tabs and trailing blanks", "#\t12\tファイル  \n", {{12, u8("ファイル")}}},
        {"marker without a title", "# 7\ntext\n", {{7, u8("トピック 7")}}},
        {"a number glued to text is a heading",
         "# 1 A\n# 2024年の改正\n## 3 sub\n#5 no blank\n", {{1, u8("A")}}},
        {"zero and too large numbers are body text",
         "# 1 A\n# 0 zero\n# 99999999999 big\n", {{1, u8("A")}}},
        {"fenced code hides markers", "# 1 A\n```\n# 2 not\n```\n~~~\n# 3 not\n~~~\n# 4 B\n",
         {{1, u8("A")}, {4, u8("B")}}},
        {"byte order mark and CR LF", "\xEF\xBB\xBF# 1 A\r\nx\r\n# 2 B\r\n",
         {{1, u8("A")}, {2, u8("B")}}},
        {"no marker at all", "just text\n## 1 heading\n", {}},
        {"empty", "", {}},
    };
    for (const ParseCase &row : cases) {
        // Labels every expectation inside the loop with the row's name.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(idsAndTitles(HelpFile::parse(u8(row.text))), row.expected);
    }
}

TEST(HelpFileParse, BodyIsTheMarkdownUpToTheNextMarkerWithoutOuterBlankLines)
{
    // Blank lines right after a marker and before the next one are trimmed away. Topic 2 has only
    // a trailing blank line, so its body ends up empty.
    const auto topics =
        HelpFile::parse(u8("# 1 A\n\n\nfirst **bold**\n\n## sub\nlast\n\n# 2 B\n\n"));
    ASSERT_EQ(topics.size(), 2u);
    EXPECT_EQ(topics[0].body, u8("first **bold**\n\n## sub\nlast"));
    EXPECT_EQ(topics[1].body, QString());
    // The displayed text carries the title and no Markdown markup.
    EXPECT_TRUE(topics[0].plainText.startsWith(u8("A\n")));
    EXPECT_TRUE(topics[0].plainText.contains(u8("first bold")));
}

TEST(HelpFileParse, ALineBreakBetweenJapaneseCharactersIsRemovedOutsideCode)
{
    // Breaks between two Japanese characters are joined, including a list item's indented
    // continuation, whose leading spaces go too. A break beside a non-Japanese character, such as
    // before the table's bar or between English words, stays. Lines inside the code fence keep
    // their breaks.
    const auto topics = HelpFile::parse(
        u8("# 1 A\n日本語の\n文章です。\n- 項目\n  続き\n| 表 |\nEnglish\nwords\n"
           "```\nコードの\n行\n```\n"));
    ASSERT_EQ(topics.size(), 1u);
    EXPECT_EQ(topics[0].body, u8("日本語の文章です。\n- 項目続き\n| 表 |\nEnglish\nwords\n"
                                 "```\nコードの\n行\n```"));
}

TEST(HelpFileLoad, BundledFileHoldsEveryTopicTheProgramAsksForAndItsLinksResolve)
{
    HelpFile file;
    // The error string is streamed so that a failed load shows why.
    ASSERT_TRUE(file.load(bundledHelpFile())) << file.errorString().toStdString();

    // A multiset counts repeats, so a topic number that appears twice in the file fails the count
    // of 1 below.
    std::multiset<int> found;
    for (const HelpTopic &topic : file.topics()) {
        found.insert(topic.contextId);
        EXPECT_FALSE(topic.title.isEmpty()) << topic.contextId;
        // A body of 200 characters or fewer is taken as an unfinished topic.
        EXPECT_GT(topic.body.size(), 200) << "topic " << topic.contextId << " is a stub";
    }
    // The topics the program opens are those of the menus, the windows and the dialogs.
    const std::array<int, 13> expected = {1, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
    // Ties the program's list of requested topics to this test, so a topic added to the program
    // must also be checked here.
    EXPECT_EQ(kHelpTopics, expected);
    for (int id : expected)
        EXPECT_EQ(found.count(id), 1u) << "topic " << id;

    // Captures the digits of each Markdown link target of the form "](topic:N)". It is static so
    // the pattern is built once.
    static const QRegularExpression link(QStringLiteral("\\]\\(topic:([0-9]+)\\)"));
    for (const HelpTopic &topic : file.topics()) {
        auto it = link.globalMatch(topic.body);
        while (it.hasNext()) {
            const int target = it.next().captured(1).toInt();
            // Every link target must resolve to a topic in the same file.
            EXPECT_NE(file.topic(target), nullptr)
                << "topic " << topic.contextId << " links to missing topic " << target;
        }
    }
}

TEST(HelpFileLoad, FailuresLeaveNoTopicsAndNameThePath)
{
    // Prepares one file per failure kind. The Latin-1 file holds a byte that is not valid UTF-8,
    // and "## 1" is not a marker, so that file has no topics.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(u8("フォルダー"));
    QDir().mkpath(folder);
    writeBytes(dir.filePath(u8("empty.hlp")), QByteArray());
    writeBytes(dir.filePath(u8("nomarker.hlp")), "Only a preamble.\n## 1 not a topic\n");
    writeBytes(dir.filePath(u8("latin1.hlp")), "# 1 caf\xE9\n");

    const struct
    {
        const char *name;
        QString path;
        const char *errorPart;
    } cases[] = {
        {"missing", dir.filePath(u8("none.hlp")), "見つかりません"},
        {"folder", folder, "フォルダー"},
        {"empty", dir.filePath(u8("empty.hlp")), "トピックがありません"},
        {"no marker", dir.filePath(u8("nomarker.hlp")), "トピックがありません"},
        {"not UTF-8", dir.filePath(u8("latin1.hlp")), "UTF-8"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        HelpFile file;
        EXPECT_FALSE(file.load(row.path));
        EXPECT_TRUE(file.topics().empty());
        EXPECT_FALSE(file.isLoaded());
        // The message must give the path in native separators, plus a phrase specific to the kind
        // of failure.
        EXPECT_TRUE(file.errorString().contains(QDir::toNativeSeparators(row.path)))
            << file.errorString().toStdString();
        EXPECT_TRUE(file.errorString().contains(u8(row.errorPart)))
            << file.errorString().toStdString();
    }
}

// fileChanged compares against what was seen at the last load. A file appearing after a failed
// load, a rewrite with new content, and a removal all count as changes.
TEST(HelpFileLoad, ALoadAfterAFailureSucceedsAndChangesOnDiskAreNoticed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u8("QUELBRIN.HLP"));
    HelpFile file;
    EXPECT_FALSE(file.load(path));
    EXPECT_FALSE(file.fileChanged());

    writeBytes(path, "# 1 A\n");
    EXPECT_TRUE(file.fileChanged());
    ASSERT_TRUE(file.load(path));
    EXPECT_FALSE(file.fileChanged());

    writeBytes(path, "# 1 A\nlonger now\n");
    EXPECT_TRUE(file.fileChanged());
    QFile::remove(path);
    EXPECT_TRUE(file.fileChanged());
}

// A reused number keeps all three topics in the list, but lookup returns the first in file order.
// A number with no topic gives null.
TEST(HelpFileTopic, LookupFindsTheFirstOfAReusedNumber)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u8("h.hlp"));
    writeBytes(path, "# 3 first\n# 5 other\n# 3 second\n");
    HelpFile file;
    ASSERT_TRUE(file.load(path));
    EXPECT_EQ(file.topics().size(), 3u);
    ASSERT_NE(file.topic(3), nullptr);
    EXPECT_EQ(file.topic(3)->title, u8("first"));
    EXPECT_EQ(file.topic(4), nullptr);
}

TEST(HelpFileSearch, FindsTitleOrDisplayedBodyIgnoringCaseAndWidthInFileOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u8("h.hlp"));
    // Topic 1 has a link whose text is "the list", topic 17 has full-width katakana, and topic 22
    // has upper-case CTRL and bold markup. These give the search rows below something to tell
    // apart.
    writeBytes(path, u8("# 1 はじめに\nPress Ctrl+F. See [the list](topic:17).\n"
                        "# 17 駅一覧\nStation list, キャンセル button.\n"
                        "# 22 検索\nCTRL+F opens it; **bold** words.\n")
                         .toUtf8());
    HelpFile file;
    ASSERT_TRUE(file.load(path));

    const struct
    {
        const char *name;
        const char *text;
        std::vector<int> expected;
    } cases[] = {
        {"case ignored, file order", "ctrl+f", {1, 22}},
        {"title", "駅一覧", {17}},
        {"half-width katakana finds full-width", "ｷｬﾝｾﾙ", {17}},
        {"full-width Latin finds ASCII", "ＣＴＲＬ", {1, 22}},
        {"link text is searched", "the list", {1}},
        {"link target is markup, not text", "topic:17", {}},
        {"emphasis markers are not text", "**bold**", {}},
        {"words across emphasis", "bold words", {22}},
        {"nothing", "xyzzy", {}},
        {"blank matches all", "  ", {1, 17, 22}},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        // Results come back as pointers, in file order.
        EXPECT_EQ(ids(file.search(u8(row.text))), row.expected);
    }
}

// The viewer on a small help file of its own.
class HelpViewerTest : public ::testing::Test
{
protected:
    // Four topics, 1, 16, 17 and 22, after a preamble that belongs to none. "alpha" occurs in 16,
    // 17 and 22 but not in 1, which the finder test relies on.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(u8("QUELBRIN.HLP"));
        writeBytes(path, u8("preamble\n"
                            "# 1 はじめに\nWelcome. Open the [map](topic:16).\n"
                            "# 16 路線地図ウィンドウ\nDrag the map. Alpha. See [stations](topic:17).\n"
                            "# 17 駅一覧\nEvery station, alpha order.\n"
                            "# 22 検索\nCtrl+F finds ALPHA and beta.\n")
                             .toUtf8());
    }

    // Reads the titles of the rows in the topic list, top to bottom.
    static QStringList listTitles(const HelpViewer &viewer)
    {
        QStringList titles;
        for (int row = 0; row < viewer.topicList()->count(); ++row)
            titles << viewer.topicList()->item(row)->text();
        return titles;
    }

    // Finds a toolbar button by object name. It returns null when there is none, so callers assert
    // before use.
    static QToolButton *button(const HelpViewer &viewer, const char *name)
    {
        return viewer.findChild<QToolButton *>(QString::fromLatin1(name));
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(HelpViewerTest, ShowTopicShowsItsTitleAndBodyAndMarksItInTheList)
{
    // The viewer stays hidden until a topic is requested.
    HelpViewer viewer(path);
    EXPECT_FALSE(viewer.isVisible());
    viewer.showTopic(16);
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(viewer.windowTitle(), u8("Quelbrin ヘルプ"));
    EXPECT_EQ(viewer.currentTopic(), 16);
    const QString shown = viewer.browser()->toPlainText();
    EXPECT_TRUE(shown.startsWith(u8("路線地図ウィンドウ"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u8("Drag the map.")));
    ASSERT_NE(viewer.topicList()->currentItem(), nullptr);
    EXPECT_EQ(viewer.topicList()->currentItem()->text(), u8("路線地図ウィンドウ"));
}

TEST_F(HelpViewerTest, UnknownNumberShowsTheIntroductionUnderANote)
{
    HelpViewer viewer(path);
    // An unknown number falls back to topic 1, under a note that names the requested number.
    viewer.showTopic(99);
    EXPECT_EQ(viewer.currentTopic(), 1);
    const QString shown = viewer.browser()->toPlainText();
    EXPECT_TRUE(shown.contains(u8("トピック 99 はヘルプファイルにない")));
    EXPECT_TRUE(shown.contains(u8("Welcome.")));
}

TEST_F(HelpViewerTest, FinderNarrowsTheListAsTheUserTypesAndARowShowsItsTopic)
{
    HelpViewer viewer(path);
    viewer.showTopic(16);
    // The finder page clears the current topic to 0, gives focus to the search field, and lists
    // all four topics.
    viewer.showFinder();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    EXPECT_EQ(QApplication::focusWidget(), viewer.searchField());
    EXPECT_EQ(viewer.currentTopic(), 0);
    EXPECT_EQ(viewer.topicList()->currentItem(), nullptr);
    EXPECT_EQ(viewer.topicList()->count(), 4);

    // "alpha" matches 16, 17 and 22 without regard to case. Appending " order" leaves only 17,
    // whose text reads "alpha order".
    QTest::keyClicks(viewer.searchField(), QStringLiteral("alpha"));
    EXPECT_EQ(listTitles(viewer), QStringList({u8("路線地図ウィンドウ"), u8("駅一覧"), u8("検索")}));
    QTest::keyClicks(viewer.searchField(), QStringLiteral(" order"));
    EXPECT_EQ(listTitles(viewer), QStringList({u8("駅一覧")}));
    EXPECT_EQ(viewer.currentTopic(), 0); // narrowing alone chooses nothing

    // Ctrl+A selects the field's text, so the typed "BETA" replaces it.
    QTest::keyClick(viewer.searchField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(viewer.searchField(), QStringLiteral("BETA"));
    ASSERT_EQ(listTitles(viewer), QStringList({u8("検索")}));
    QListWidget *list = viewer.topicList();
    // The click lands at the row's centre in viewport coordinates, as a user's click would.
    const QRect row = list->visualItemRect(list->item(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(viewer.currentTopic(), 22);
    EXPECT_TRUE(viewer.browser()->toPlainText().startsWith(u8("検索")));

    // "BETAzz" matches nothing, so the list empties but the topic already shown stays.
    QTest::keyClicks(viewer.searchField(), QStringLiteral("zz"));
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(viewer.currentTopic(), 22); // the topic stays on display
}

TEST_F(HelpViewerTest, EnterInTheSearchFieldShowsTheFirstMatch)
{
    HelpViewer viewer(path);
    viewer.showFinder();
    QTest::keyClicks(viewer.searchField(), QStringLiteral("every"));
    // Return shows the first row of the narrowed list; "every" matches only topic 17.
    QTest::keyClick(viewer.searchField(), Qt::Key_Return);
    EXPECT_EQ(viewer.currentTopic(), 17);
}

TEST_F(HelpViewerTest, TopicLinksBackForwardAndHomeNavigate)
{
    HelpViewer viewer(path);
    viewer.showTopic(1);
    QToolButton *back = button(viewer, "backButton");
    QToolButton *forward = button(viewer, "forwardButton");
    ASSERT_TRUE(back && forward);
    EXPECT_FALSE(back->isEnabled());

    // Emitting the browser's signal directly stands for a click on a link in the shown text.
    emit viewer.browser()->anchorClicked(QUrl(QStringLiteral("topic:16")));
    EXPECT_EQ(viewer.currentTopic(), 16);
    emit viewer.browser()->anchorClicked(QUrl(QStringLiteral("topic:17")));
    EXPECT_EQ(viewer.currentTopic(), 17);
    // Links of other schemes and broken topic links change nothing.
    emit viewer.browser()->anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    emit viewer.browser()->anchorClicked(QUrl(QStringLiteral("topic:abc")));
    EXPECT_EQ(viewer.currentTopic(), 17);

    // History is 1, 16, 17. Back twice reaches 1, where Back disables. Forward returns to 16, and
    // stays enabled because 17 is still ahead.
    back->click();
    EXPECT_EQ(viewer.currentTopic(), 16);
    back->click();
    EXPECT_EQ(viewer.currentTopic(), 1);
    EXPECT_FALSE(back->isEnabled());
    forward->click();
    EXPECT_EQ(viewer.currentTopic(), 16);
    EXPECT_TRUE(forward->isEnabled());

    // A new topic drops the topics ahead.
    emit viewer.browser()->anchorClicked(QUrl(QStringLiteral("topic:22")));
    EXPECT_FALSE(forward->isEnabled());

    // From the finder page Back returns to the last topic.
    viewer.showFinder();
    back->click();
    EXPECT_EQ(viewer.currentTopic(), 22);

    button(viewer, "homeButton")->click();
    EXPECT_EQ(viewer.currentTopic(), 1);
}

TEST_F(HelpViewerTest, MissingFileIsReportedInTheWindowAndPickedUpOnceItExists)
{
    // The path's folder does not exist either. The window still opens, shows no topic, gives a
    // message with the path, and lists nothing; searching keeps the message.
    const QString missing = dir.filePath(u8("なし/QUELBRIN.HLP"));
    HelpViewer viewer(missing);
    viewer.showTopic(16);
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(viewer.currentTopic(), 0);
    EXPECT_TRUE(viewer.browser()->toPlainText().contains(QDir::toNativeSeparators(missing)));
    EXPECT_EQ(viewer.topicList()->count(), 0);
    viewer.showFinder();
    QTest::keyClicks(viewer.searchField(), QStringLiteral("map"));
    EXPECT_TRUE(viewer.browser()->toPlainText().contains(QDir::toNativeSeparators(missing)));

    // The author puts the file in place; the next request shows the topic.
    QDir().mkpath(dir.filePath(u8("なし")));
    // Once the file exists, the next request loads it without recreating the viewer.
    QFile::copy(path, missing);
    viewer.showTopic(16);
    EXPECT_EQ(viewer.currentTopic(), 16);
    EXPECT_TRUE(viewer.browser()->toPlainText().startsWith(u8("路線地図ウィンドウ")));
}

TEST_F(HelpViewerTest, AnEditedFileIsReadAgainWhenTheWindowIsNextShown)
{
    HelpViewer viewer(path);
    viewer.showTopic(17);
    // The new title and the topic count of 2 show that the file was read again, not served from
    // the first load.
    writeBytes(path, u8("# 1 はじめに\nIntro.\n# 17 駅の一覧\nRewritten text.\n").toUtf8());
    viewer.showTopic(17);
    EXPECT_TRUE(viewer.browser()->toPlainText().startsWith(u8("駅の一覧")));
    EXPECT_EQ(viewer.topicList()->count(), 2);
}

TEST(HelpViewerBundled, EveryTopicTheProgramAsksForShowsItsTitle)
{
    // Every topic the program asks for must open and show its title first, on the shipped file.
    HelpViewer viewer(bundledHelpFile());
    for (int id : kHelpTopics) {
        SCOPED_TRACE(id);
        viewer.showTopic(id);
        EXPECT_EQ(viewer.currentTopic(), id);
        const HelpTopic *topic = viewer.helpFile().topic(id);
        ASSERT_NE(topic, nullptr);
        EXPECT_TRUE(viewer.browser()->toPlainText().startsWith(topic->title));
    }
}

} // namespace
