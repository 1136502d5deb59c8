// quelbrin-check: reads the three data files of a folder as Quelbrin does and reports, one line
// each, what the program would refuse or show wrong on the map.

#include "datachecker.h"
#include "filelocations.h"
#include "mappicture.h"
#include "startup.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

const char kUsage[] = "usage: quelbrin-check [FOLDER]\n"
                      "Checks 駅データ.csv, 路線データ.csv and 列車データ.csv of FOLDER "
                      "(default: the program's folder, or where an installed program keeps them).\n"
                      "Exit status: 0 without errors, 1 when the data has errors, 2 for a usage "
                      "error.\n";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // "--" ends the options, for a folder whose name starts with "-".
    QStringList folders;
    bool optionsEnded = false;
    for (const QString &argument : arguments) {
        if (!optionsEnded && argument == u"--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && argument.startsWith(u'-') && argument.size() > 1) {
            std::fprintf(stderr, "quelbrin-check: unknown option %s\n%s", qPrintable(argument),
                         kUsage);
            return 2;
        }
        folders << argument;
    }
    if (folders.size() > 1) {
        std::fprintf(stderr, "quelbrin-check: more than one folder given\n%s", kUsage);
        return 2;
    }

    const QString folder = folders.isEmpty() ? LocateFiles(GetAppPath()).dataFolder
                                             : AppPathFromFolder(QDir(folders[0]).absolutePath());
    const CheckReport report = CheckDataFolder(folder, MapPicture::instance().indexed());
    // Each finding starts with its file name; with the folder before it, the line says which
    // file on disk it means.
    for (const CheckFinding &finding : report.findings)
        std::printf("quelbrin-check: %s%s\n", qPrintable(folder), qPrintable(finding.toString()));
    std::printf("quelbrin-check: %s: %s\n", qPrintable(folder), qPrintable(report.summary()));
    return report.errorCount() > 0 ? 1 : 0;
}
