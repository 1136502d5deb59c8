#include "testsupport.h"
#include "toolrun.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

ToolRun render(const QStringList &arguments)
{
    return runTool("quelbrin-render", arguments);
}

} // namespace

TEST(Render, WritesThePictureOfTheRequestedViewAndSelection)
{
    QTemporaryDir dir;
    copySampleData(dir.path());
    const QString out = dir.filePath(u8("map.png"));
    const ToolRun run =
        render({u8("--data"), dir.path(), u8("--size"), u8("300x200"), u8("--scale"), u8("2"),
                u8("--train"), u8("のぞみ"), u8("-o"), out});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QImage image(out);
    ASSERT_EQ(image.size(), QSize(300, 200));
    // Centred on Tokyo, a stop of the train: the middle is its green, the outline black.
    EXPECT_EQ(image.pixel(150, 100), qRgb(0, 255, 0));
}

TEST(Render, ReportsReadFailuresAndBadArguments)
{
    QTemporaryDir dir;
    copySampleData(dir.path());
    QFile::remove(dir.filePath(u8("路線データ.csv")));
    const QString out = dir.filePath(u8("map.png"));
    ToolRun run = render({u8("--data"), dir.path(), u8("-o"), out});
    EXPECT_EQ(run.exitCode, 1);
    // The tool, the folder and the file, on one line.
    EXPECT_EQ(run.errors, u8("quelbrin-render: ") + dir.path() +
                              u8("/: 路線データファイル（路線データ.csv）が見つかりません。\n"));
    EXPECT_FALSE(QFile::exists(out));

    copySampleData(dir.path());
    for (const QStringList &arguments :
         {QStringList{u8("--scale"), u8("3")}, QStringList{u8("--size"), u8("0x10")},
          QStringList{u8("--train"), u8("無い列車")}, QStringList{u8("--station"), u8("99")},
          QStringList{u8("--station"), u8("1"), u8("--route"), u8("1")},
          QStringList{u8("--no-such-option")}, QStringList{u8("-x")},
          QStringList{u8("stray-argument")}, QStringList{u8("--scale")}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        run = render(QStringList{u8("--data"), dir.path(), u8("-o"), out} + arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_FALSE(run.errors.isEmpty());
    }
}

TEST(Render, UsageErrorsWithoutOutputOptionAndHelp)
{
    // A missing value and a missing -o are usage errors too, not data failures.
    for (const QStringList &arguments : {QStringList{u8("-o")}, QStringList{}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const ToolRun run = render(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.errors.startsWith(u8("quelbrin-render: "))) << run.errors.toStdString();
    }
    for (const char *help : {"--help", "-h"}) {
        SCOPED_TRACE(help);
        const ToolRun run = render({u8(help)});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.output.contains(u8("--scale"))) << run.output.toStdString();
        EXPECT_TRUE(run.errors.isEmpty()) << run.errors.toStdString();
    }
}

TEST(Render, ExtentsLegendScaleBarAndPdf)
{
    QTemporaryDir dir;
    copySampleData(dir.path());
    const QString png = dir.filePath(u8("japan.png"));
    ToolRun run = render({u8("--data"), dir.path(), u8("--extent"), u8("japan"), u8("--legend"),
                          u8("--scale-bar"), u8("-o"), png});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.isEmpty()) << run.errors.toStdString();
    QImage image(png);
    EXPECT_EQ(image.size(), QSize(2800, 3000));
    // The legend's white box in the top-left corner, over the sea.
    EXPECT_EQ(image.pixel(24, 24), qRgb(255, 255, 255));

    const QString pick = dir.filePath(u8("pick.png"));
    run = render({u8("--data"), dir.path(), u8("--extent"), u8("pick"), u8("--station"), u8("東京"),
                  u8("--scale"), u8("2"), u8("-o"), pick});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(QImage(pick).size(), QSize(320, 320));

    const QString pdf = dir.filePath(u8("view.PDF"));
    run = render(
        {u8("--data"), dir.path(), u8("--size"), u8("300x200"), u8("--legend"), u8("-o"), pdf});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");

    for (const QStringList &arguments :
         {QStringList{u8("--extent"), u8("pick")}, QStringList{u8("--extent"), u8("world")}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        run = render(QStringList{u8("--data"), dir.path(), u8("-o"), png} + arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.errors.startsWith(u8("quelbrin-render: --extent")))
            << run.errors.toStdString();
    }
    // A folder that does not exist: the file cannot be written.
    run = render({u8("--data"), dir.path(), u8("-o"), dir.filePath(u8("無い/map.png"))});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors,
              u8("quelbrin-render: cannot write ") + dir.filePath(u8("無い/map.png")) + u8("\n"));
}
