#pragma once

// The process's peak resident memory, read by the tests and the benchmarks that watch how much
// memory a large picture takes.

#include <QByteArray>
#include <QFile>
#include <QString>

// The process's peak resident memory (VmHWM) in kilobytes, or -1 where it cannot be read.
inline qint64 peakResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}
