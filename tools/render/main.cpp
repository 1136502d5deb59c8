// quelbrin-render: draws the map as the map window does and writes it as a PNG picture, without
// any window. For README pictures, tests and anyone without a display.

#include "course.h"
#include "filelocations.h"
#include "mapcanvas.h"
#include "mapview.h"
#include "publicmodule.h"
#include "startup.h"
#include "viewoptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <optional>

namespace {

void printError(const QString &text)
{
    std::fprintf(stderr, "quelbrin-render: %s\n", qPrintable(text));
}

std::optional<std::pair<int, int>> parsePair(const QString &text, QChar separator)
{
    const QStringList parts = text.split(separator);
    if (parts.size() != 2)
        return std::nullopt;
    bool okFirst = false, okSecond = false;
    const int first = parts[0].trimmed().toInt(&okFirst);
    const int second = parts[1].trimmed().toInt(&okSecond);
    if (!okFirst || !okSecond)
        return std::nullopt;
    return std::make_pair(first, second);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quelbrin-render"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the Quelbrin map into a PNG picture."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption dataOption(
        QStringLiteral("data"),
        QStringLiteral("Folder of the three data files (default: the program's folder, or "
                       "where an installed program keeps them)."),
        QStringLiteral("DIR"));
    const QCommandLineOption sizeOption(
        QStringLiteral("size"), QStringLiteral("Drawing area in pixels (default 1280x800)."),
        QStringLiteral("WxH"), QStringLiteral("1280x800"));
    const QCommandLineOption outputOption(
        QStringList{QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("The PNG file to write."), QStringLiteral("FILE"));
    parser.addOptions({dataOption, sizeOption, outputOption});
    const ViewOptions viewOptions(parser, QStringLiteral("the station 東京"), QStringLiteral("1"));

    // Usage errors exit with 2 and data failures with 1, so a script can tell them apart; Qt's
    // own handling would exit with 1 for both.
    auto usageError = [](const QString &text) {
        printError(text);
        std::fputs("Try 'quelbrin-render --help'.\n", stderr);
        return 2;
    };
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(helpOption) || parser.optionNames().contains(QStringLiteral("help-all")))
        parser.showHelp(0); // to standard output; does not return
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("unexpected argument ") +
                          parser.positionalArguments().constFirst());
    if (!parser.isSet(outputOption))
        return usageError(QStringLiteral("-o FILE is required"));
    if (const QString fault = viewOptions.checkValues(parser); !fault.isEmpty())
        return usageError(fault);
    const auto size = parsePair(parser.value(sizeOption).toLower(), u'x');
    if (!size || size->first < 1 || size->second < 1 || size->first > 16384 || size->second > 16384)
        return usageError(QStringLiteral("--size must be WxH, each 1 to 16384"));

    const QString folder = parser.isSet(dataOption)
                               ? AppPathFromFolder(QDir(parser.value(dataOption)).absolutePath())
                               : LocateFiles(GetAppPath()).dataFolder;
    PublicModule state;
    const bool loaded = RunStartup(state, folder, [&folder](const QString &, const QString &text) {
        printError(folder + QStringLiteral(": ") + text);
    });
    if (!loaded)
        return 1;

    ViewRequest request;
    if (const QString fault = viewOptions.read(parser, state, request); !fault.isEmpty())
        return usageError(fault);

    MapView view;
    view.setDrawingSize(size->first, size->second);
    if (request.center) {
        view.nViewCenterX = request.center->x;
        view.nViewCenterY = request.center->y;
    } else if (const qint16 tokyo = FindFirstStationNo(state, u"東京")) {
        view.nViewCenterX = state.StationTable[tokyo].nStationX;
        view.nViewCenterY = state.StationTable[tokyo].nStationY;
    }
    state.nMapScale = request.scale != 0 ? request.scale : qint16(1);
    // The pick is drawn where the view shows it; the view does not follow it.
    if (request.pick != 0) {
        switch (request.pickKind) {
        case ListWindow::Station:
            state.nSelectStation = request.pick;
            break;
        case ListWindow::Route:
            state.nSelectRoute = request.pick;
            break;
        case ListWindow::Train:
            state.nSelectTrain = request.pick;
            break;
        }
    }

    MapCanvas canvas(state, view);
    canvas.DrawMap();
    if (!canvas.image().save(parser.value(outputOption), "PNG")) {
        printError(QStringLiteral("cannot write ") + parser.value(outputOption));
        return 1;
    }
    return 0;
}
