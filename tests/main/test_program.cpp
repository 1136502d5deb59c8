// The program as a user starts it: what it says when it cannot run.

#include "testsupport.h"
#include "tools/toolrun.h"

#include <QDir>
#include <QProcess>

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
