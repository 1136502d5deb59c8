// quelbrin-render: draws the map as the map window does and writes it as a PNG or PDF picture,
// without any window. For README pictures, tests and anyone without a display.

#include "course.h"
#include "filelocations.h"
#include "mapexporter.h"
#include "mapview.h"
#include "picturefile.h"
#include "publicmodule.h"
#include "startup.h"
#include "viewoptions.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <optional>

namespace {

void printError(const QString &text)
{
    std::fprintf(stderr, "quelbrin-render: %s\n", qPrintable(text));
}

} // namespace

int main(int argc, char *argv[])
{
    // The legend's text needs fonts, hence a GUI application; it never shows a window, so it
    // runs on the offscreen platform whatever display there is or is not.
    // Its start-up notes about the session (no runtime folder outside a desktop session) are
    // not the renderer's to print: standard error carries only its own messages.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QtMessageHandler defaultHandler =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtFatalMsg)
                std::fprintf(stderr, "%s\n", qPrintable(text));
        });
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(defaultHandler);
    QCoreApplication::setApplicationName(QStringLiteral("quelbrin-render"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Draws the Quelbrin map into a PNG picture, or PDF for a FILE ending in .pdf."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption dataOption(
        QStringLiteral("data"),
        QStringLiteral("Folder of the three data files (default: the program's folder, or "
                       "where an installed program keeps them)."),
        QStringLiteral("DIR"));
    const QCommandLineOption sizeOption(
        QStringLiteral("size"), QStringLiteral("Drawing area in pixels (default 1280x800)."),
        QStringLiteral("WxH"), QStringLiteral("1280x800"));
    const QCommandLineOption extentOption(
        QStringLiteral("extent"),
        QStringLiteral("What to draw: the view of --center and --size, the whole of Japan, or "
                       "the selected station, route or train with a margin (default view)."),
        QStringLiteral("view|japan|pick"), QStringLiteral("view"));
    const QCommandLineOption legendOption(QStringLiteral("legend"),
                                          QStringLiteral("Add a legend in the top-left corner."));
    const QCommandLineOption scaleBarOption(
        QStringLiteral("scale-bar"), QStringLiteral("Add a scale bar in the bottom-right corner."));
    const QCommandLineOption outputOption(
        QStringList{QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("The file to write: PDF when its name ends in .pdf, otherwise PNG."),
        QStringLiteral("FILE"));
    parser.addOptions(
        {dataOption, sizeOption, extentOption, legendOption, scaleBarOption, outputOption});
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

    PictureRequest picture;
    picture.legend = parser.isSet(legendOption);
    picture.scaleBar = parser.isSet(scaleBarOption);
    const QString extentName = parser.value(extentOption);
    if (extentName == QStringLiteral("view"))
        picture.extent = PictureExtent::View;
    else if (extentName == QStringLiteral("japan"))
        picture.extent = PictureExtent::Japan;
    else if (extentName == QStringLiteral("pick"))
        picture.extent = PictureExtent::Pick;
    else
        return usageError(QStringLiteral("--extent must be view, japan or pick"));
    const auto size = ParseIntegerPair(parser.value(sizeOption).toLower(), u'x');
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
    if (picture.extent == PictureExtent::Pick && request.pick == 0)
        return usageError(QStringLiteral("--extent pick needs --station, --route or --train"));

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
    picture.magnification = state.nMapScale;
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

    const QString output = parser.value(outputOption);
    MapExporter exporter(state, view, picture);
    if (!exporter.refusal().isEmpty()) {
        printError(QStringLiteral("cannot write ") + output + QStringLiteral(": ") +
                   exporter.refusal());
        return 1;
    }
    const ExportResult result = WritePictureFile(exporter, output);
    if (result.status != ExportResult::Written) {
        printError(QStringLiteral("cannot write ") + output);
        return 1;
    }
    return 0;
}
