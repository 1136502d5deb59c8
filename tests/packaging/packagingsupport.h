#pragma once

// What the packaging tests share: the build's own install script, the list of files a package
// of Quelbrin holds, and running a program to its end.

#include "testsupport.h"

#include <QDirIterator>
#include <QProcess>
#include <QStringList>

namespace testsupport {

// Every file the install puts under its prefix, relative to it.
inline QStringList expectedInstalledFiles()
{
    QStringList files = {
        u8("bin/quelbrin"),
        u8("bin/quelbrin-check"),
        u8("bin/quelbrin-render"),
        u8("share/applications/org.quelbrin.Quelbrin.desktop"),
        u8("share/doc/quelbrin/changelog.gz"),
        u8("share/doc/quelbrin/copyright"),
        u8("share/icons/hicolor/scalable/apps/quelbrin.svg"),
        u8("share/man/man1/quelbrin-check.1.gz"),
        u8("share/man/man1/quelbrin-render.1.gz"),
        u8("share/man/man1/quelbrin.1.gz"),
        u8("share/metainfo/org.quelbrin.Quelbrin.metainfo.xml"),
        u8("share/quelbrin/QUELBRIN.HLP"),
        u8("share/quelbrin/列車データ.csv"),
        u8("share/quelbrin/路線データ.csv"),
        u8("share/quelbrin/駅データ.csv"),
    };
    for (const char *size : {"16", "32", "48", "64", "128", "256"})
        files << u8("share/icons/hicolor/%1x%1/apps/quelbrin.png").arg(u8(size));
    files.sort();
    return files;
}

// The files (not folders) under a folder, relative to it, sorted.
inline QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

struct ProgramRun
{
    int exitCode = -1;
    bool finished = false;
    QString output;
    QString errors;
};

inline ProgramRun
runProgram(const QString &program, const QStringList &arguments,
           const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
           int timeoutMs = 300000)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProgramRun run;
    run.finished =
        process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The build folder holding the install script and the package configuration.
inline QString buildRoot()
{
    return QString::fromUtf8(QUELBRIN_BUILD_ROOT);
}

} // namespace testsupport
