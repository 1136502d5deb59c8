#pragma once

// Runs one of the built programs as a separate process, the way a user or a script does.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

struct ToolRun
{
    int exitCode = -1;
    bool crashed = false;
    QString output; // standard output
    QString errors; // standard error
};

inline ToolRun
runTool(const char *program, const QStringList &arguments,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QString::fromUtf8(QUELBRIN_BINARY_DIR "/") + QString::fromUtf8(program),
                  arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), process.exitStatus() == QProcess::CrashExit,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace testsupport
