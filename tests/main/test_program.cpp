// The program as a user starts it: what it says when it cannot run.

#include "testsupport.h"
#include "tools/toolrun.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

using namespace testsupport;

TEST(Program, WithoutAnyDisplaySaysSoInOneLineAndExits1)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(u8(name));
    const ToolRun run = runTool("quelbrin", {}, environment);
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.startsWith(u8("quelbrin: no display"))) << run.errors.toStdString();
    EXPECT_EQ(run.errors.count(u'\n'), 1) << run.errors.toStdString();
}

// A failed read shows its message box; on a display no one looks at, standard error is where
// the message can be seen. The box waits for OK, so the test stops the program once it spoke.
TEST(Program, StartUpFailureAlsoGoesToStandardError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.filePath(u8("quelbrin"));
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(QUELBRIN_BINARY_DIR "/quelbrin"), program));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u8("QT_QPA_PLATFORM"), u8("offscreen"));
    // Data folders of its own, so that an installed copy of the data is not found instead.
    environment.insert(u8("XDG_DATA_HOME"), dir.filePath(u8("data")));
    environment.insert(u8("XDG_DATA_DIRS"), dir.filePath(u8("share")));
    process.setProcessEnvironment(environment);
    process.setReadChannel(QProcess::StandardError);
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted());
    const QString expected = u8("quelbrin: ") + dir.path() +
                             u8("/: 駅データファイル（駅データ.csv）が見つかりません。\n");
    QString errors; // Qt may say things of its own first
    while (!errors.contains(expected) && process.waitForReadyRead(30000))
        errors += QString::fromUtf8(process.readAllStandardError());
    process.kill();
    process.waitForFinished();
    EXPECT_TRUE(errors.contains(expected)) << errors.toStdString();
}

// An installed program without its data: the message names the file missing in the folder that
// holds part of the set, and every folder looked in.
TEST(Program, MissingDataMessageNamesEveryFolderLookedIn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(u8("bin")) && QDir(dir.path()).mkpath(u8("sys/quelbrin")));
    const QString program = dir.filePath(u8("bin/quelbrin"));
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(QUELBRIN_BINARY_DIR "/quelbrin"), program));
    copySampleData(dir.filePath(u8("sys/quelbrin")));
    QFile::remove(dir.filePath(u8("sys/quelbrin/路線データ.csv")));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u8("QT_QPA_PLATFORM"), u8("offscreen"));
    environment.insert(u8("XDG_DATA_HOME"), dir.filePath(u8("home")));
    environment.insert(u8("XDG_DATA_DIRS"), dir.filePath(u8("sys")));
    environment.insert(u8("XDG_CONFIG_HOME"), dir.filePath(u8("config")));
    process.setProcessEnvironment(environment);
    process.setReadChannel(QProcess::StandardError);
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted());
    const QString expected =
        u8("quelbrin: ") + dir.path() +
        u8("/sys/quelbrin/: 路線データファイル（路線データ.csv）が見つかりません。\n"
           "\n"
           "データファイルを探したフォルダー：\n") +
        dir.path() + u8("/bin/\n") + dir.path() + u8("/home/quelbrin/\n") + dir.path() +
        u8("/sys/quelbrin/\n") + dir.path() + u8("/share/quelbrin/\n");
    QString errors;
    while (!errors.contains(expected) && process.waitForReadyRead(30000))
        errors += QString::fromUtf8(process.readAllStandardError());
    process.kill();
    process.waitForFinished();
    EXPECT_TRUE(errors.contains(expected)) << errors.toStdString();
    // Nothing is written anywhere when the data cannot be read.
    EXPECT_FALSE(QDir(dir.filePath(u8("config"))).exists());
    EXPECT_EQ(QDir(dir.filePath(u8("bin"))).entryList(QDir::Files), QStringList({u8("quelbrin")}));
}

namespace {

// The program and the sample data in a fresh folder, so that a run leaves its settings file
// there: the frame writes it as soon as its window loads on a first run.
struct ProgramFolder
{
    ProgramFolder()
    {
        copySampleData(dir.path());
        QFile::copy(QString::fromUtf8(QUELBRIN_BINARY_DIR "/quelbrin"), program());
    }
    QString program() const { return dir.filePath(u8("quelbrin")); }
    QString ini() const { return dir.filePath(u8("Quelbrin.ini")); }

    ToolRun run(const QStringList &arguments) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u8("QT_QPA_PLATFORM"), u8("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(program(), arguments);
        process.waitForFinished(30000);
        return {process.exitCode(), process.exitStatus() == QProcess::CrashExit,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QTemporaryDir dir;
};

} // namespace

TEST(Program, HelpAndVersionGoToStandardOutputAndExit0)
{
    const ProgramFolder folder;
    ToolRun run = folder.run({u8("--help")});
    EXPECT_EQ(run.exitCode, 0);
    for (const char *option : {"--station", "--route", "--train", "--center", "--scale"})
        EXPECT_TRUE(run.output.contains(u8(option))) << option;
    run = folder.run({u8("--version")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, u8("quelbrin 1.02\n"));
    EXPECT_FALSE(QFile::exists(folder.ini()));

    // Without a display too: they need no window.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(u8(name));
    process.setProcessEnvironment(environment);
    process.start(folder.program(), {u8("--version")});
    process.waitForFinished(30000);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()), u8("quelbrin 1.02\n"));
}

TEST(Program, BadCommandLineSaysSoAndExits2WithoutAWindow)
{
    const ProgramFolder folder;
    struct Case
    {
        QStringList arguments;
        const char *message;
    };
    const Case cases[] = {
        {{u8("--no-such-option")}, "quelbrin: Unknown option 'no-such-option'."},
        {{u8("--scale")}, "quelbrin: Missing value after '--scale'."},
        {{u8("--scale"), u8("3")}, "quelbrin: --scale must be 1, 2, 4 or 8"},
        {{u8("--center"), u8("100")}, "quelbrin: --center must be X,Y in map pixels"},
        {{u8("--station"), u8("1"), u8("--train"), u8("1")},
         "quelbrin: at most one of --station, --route, --train"},
        {{u8("--train"), u8("無い列車")}, "quelbrin: no such train: 無い列車"},
        {{u8("--station"), u8("99")}, "quelbrin: no such station: 99"},
        {{u8("--route"), u8("0")}, "quelbrin: no such route: 0"},
        {{u8("stray")}, "quelbrin: unexpected argument stray"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const ToolRun run = folder.run(c.arguments);
        EXPECT_FALSE(run.crashed);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.output.isEmpty());
        EXPECT_TRUE(run.errors.contains(u8(c.message) + u'\n')) << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(folder.ini())); // no window was opened
    }
}

TEST(Program, AGoodCommandLineOpensTheWindow)
{
    const ProgramFolder folder;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u8("QT_QPA_PLATFORM"), u8("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(folder.program(), {u8("--train"), u8("のぞみ"), u8("--scale"), u8("2")});
    ASSERT_TRUE(process.waitForStarted());
    // The frame writes the settings file as its window loads on a first run.
    for (int wait = 0; wait < 300 && !QFile::exists(folder.ini()); ++wait)
        QTest::qWait(100);
    EXPECT_TRUE(QFile::exists(folder.ini()));
    EXPECT_EQ(process.state(), QProcess::Running);
    process.kill();
    process.waitForFinished();
}
