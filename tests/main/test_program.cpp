// The program as a user starts it: what it says when it cannot run.

#include "testsupport.h"
#include "tools/toolrun.h"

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
