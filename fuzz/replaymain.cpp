// Runs fuzz inputs through a fuzz target once each, without libFuzzer: every file named on the
// command line, and every file of every folder named, in name order. Exits 1 when nothing was
// found to run, so a misnamed corpus folder does not pass unnoticed.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

bool runFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                           std::size_t(bytes.size()));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    int run = 0;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(path).isDir()) {
            const QDir folder(path);
            for (const QString &name : folder.entryList(QDir::Files, QDir::Name))
                run += runFile(folder.filePath(name)) ? 1 : 0;
        } else {
            run += runFile(path) ? 1 : 0;
        }
    }
    std::printf("%d inputs replayed\n", run);
    return run > 0 ? 0 : 1;
}
