#pragma once

// Helpers many tests need: data folders in a fresh temporary directory, files written in code
// page 932, and a sink that records the readers' messages.

#include "cp932.h"
#include "datareaders.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGui/qrgb.h>

#include <array>
#include <ostream>
#include <utility>
#include <vector>

namespace testsupport {

// The eight default map colours as 0x00BBGGRR values, slot by slot, written out here so that a
// slip in the program's own table shows: green, sky blue, green, red, pale yellow, sky blue,
// green, orange.
inline constexpr std::array<quint32, 8> kExpectedDefaultColors = {
    0x00FF00, 0xFFC000, 0x00FF00, 0x0000FF, 0xC0FFFF, 0xFFC000, 0x00FF00, 0x0080FF};

// Eight colours (0x00BBGGRR), one for each slot, no two alike and none of them black, white or
// the sea, for the tests that tell the slots apart by the map's pixels: with the default colours
// three slots share one green.
inline constexpr std::array<quint32, 8> kDistinctSlotColors = {
    0x2040E0, 0xE04020, 0x20C060, 0xC020C0, 0x80FFFF, 0x0080C0, 0x608020, 0xA0A0FF};

// The pixel a 0x00BBGGRR colour is drawn as, opaque.
inline constexpr QRgb ExpectedPixel(quint32 bgr)
{
    return 0xFF000000u | (bgr & 0xFFu) << 16 | (bgr & 0xFF00u) | (bgr >> 16 & 0xFFu);
}

inline QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write test file");
    file.write(bytes);
}

// Writes UTF-8 source text as a code page 932 file with CR LF line ends.
inline void writeCp932(const QString &path, const char *utf8Text)
{
    QString text = QString::fromUtf8(utf8Text);
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    writeBytes(path, encodeCp932(text));
}

// Records every message a reader shows.
struct MessageLog
{
    std::vector<std::pair<QString, QString>> messages; // title, text

    ReadMessageSink sink()
    {
        return [this](const QString &title, const QString &text) {
            messages.emplace_back(title, text);
        };
    }
    QString lastText() const { return messages.empty() ? QString() : messages.back().second; }
};

inline QString sourcePath(const char *relative)
{
    return QString::fromUtf8(QUELBRIN_SOURCE_DIR "/") + QString::fromUtf8(relative);
}

// Copies the small sample data set of the test fixtures into a folder.
inline void copySampleData(const QString &folder)
{
    const QDir sample(sourcePath("tests/fixtures/sample"));
    for (const QString &name : sample.entryList(QDir::Files))
        QFile::copy(sample.filePath(name), QDir(folder).filePath(name));
}

} // namespace testsupport

// Readable QStrings in GoogleTest failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE
