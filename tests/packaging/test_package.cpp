// The Debian package as make package builds it, made in a folder of its own from the build's
// package configuration, and read back with dpkg-deb and lintian.

#include "packagingsupport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>

using namespace testsupport;

TEST(DebianPackage, ControlFieldsFileListAndLintian)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ProgramRun cpack =
        runProgram(QString::fromUtf8(QUELBRIN_CPACK),
                   {u8("--config"), buildRoot() + u8("/CPackConfig.cmake"), u8("-B"), dir.path()});
    ASSERT_TRUE(cpack.finished && cpack.exitCode == 0)
        << cpack.output.toStdString() << cpack.errors.toStdString();
    const QStringList packages = QDir(dir.path()).entryList({u8("*.deb")}, QDir::Files);
    ASSERT_EQ(packages.size(), 1) << packages.join(u8(" ")).toStdString();
    const QString package = dir.filePath(packages.first());

    const QString architecture =
        runProgram(u8("dpkg"), {u8("--print-architecture")}).output.trimmed();
    EXPECT_EQ(packages.first(),
              u8("quelbrin_" QUELBRIN_PROJECT_VERSION "_") + architecture + u8(".deb"));

    const auto field = [&](const char *name) {
        return runProgram(u8("dpkg-deb"), {u8("--field"), package, u8(name)}).output.trimmed();
    };
    EXPECT_EQ(field("Package"), u8("quelbrin"));
    EXPECT_EQ(field("Version"), u8(QUELBRIN_PROJECT_VERSION));
    EXPECT_EQ(field("Architecture"), architecture);
    EXPECT_EQ(field("Section"), u8("education"));
    EXPECT_EQ(field("Priority"), u8("optional"));
    EXPECT_FALSE(field("Maintainer").isEmpty());
    EXPECT_TRUE(field("Description").startsWith(u8("viewer of Japan's railway network\n")));
    // The font by name, the libraries as dpkg-shlibdeps found them.
    const QStringList depends = field("Depends").split(u8(", "));
    for (const char *name : {"fonts-ipafont-gothic", "libc6", "libqt6core6", "libqt6gui6",
                             "libqt6widgets6", "libstdc++6"}) {
        EXPECT_TRUE(std::any_of(depends.begin(), depends.end(),
                                [&](const QString &entry) {
                                    return entry == u8(name) ||
                                           entry.startsWith(u8(name) + u8(" ("));
                                }))
            << name << " in " << depends.join(u8(", ")).toStdString();
    }

    EXPECT_EQ(field("Recommends"), u8("qt6-translations-l10n"));

    // Files under /usr only, the same as the install; no test or benchmark.
    const ProgramRun contents = runProgram(u8("dpkg-deb"), {u8("--contents"), package});
    QStringList files;
    for (const QString &line : contents.output.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'd'))
            continue;
        const qsizetype at = line.indexOf(u8(" ./"));
        ASSERT_GE(at, 0) << line.toStdString();
        files << line.mid(at + 3);
    }
    files.sort();
    QStringList expected;
    for (const QString &file : expectedInstalledFiles())
        expected << u8("usr/") + file;
    EXPECT_EQ(files, expected);

    // No error; the only warning is for the data files, which are Shift-JIS by their format.
    const ProgramRun lintian = runProgram(u8("lintian"), {package});
    ASSERT_TRUE(lintian.finished) << lintian.errors.toStdString();
    std::set<QString> tags;
    const QRegularExpression tagLine(u8("^([EW]): quelbrin: (\\S+)"),
                                     QRegularExpression::MultilineOption);
    for (auto it = tagLine.globalMatch(lintian.output); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        tags.insert(match.captured(1) + u8(": ") + match.captured(2));
    }
    EXPECT_EQ(tags, std::set<QString>({u8("W: national-encoding")}))
        << lintian.output.toStdString();
}
