// quelbrin-render: draws the map as the map window does and writes it as a PNG or PDF picture,
// without any window. For README pictures, tests and anyone without a display.

#include "course.h"
#include "mapexporter.h"
#include "mapview.h"
#include "picturefile.h"
#include "publicmodule.h"
#include "startup.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

void printError(const QString &text)
{
    std::fprintf(stderr, "quelbrin-render: %s\n", qPrintable(text));
}

// A row of a table given by its index (1..count) or by its exact name.
template <typename NameOf>
std::optional<qint16> findRow(const QString &value, qint16 count, NameOf nameOf)
{
    bool isNumber = false;
    const int index = value.toInt(&isNumber);
    if (isNumber)
        return (index >= 1 && index <= count) ? std::optional<qint16>(qint16(index)) : std::nullopt;
    for (qint16 i = 1; i <= count; ++i) {
        if (nameOf(i) == value)
            return i;
    }
    return std::nullopt;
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
        QStringLiteral("Folder of the three data files (default: the program's folder)."),
        QStringLiteral("DIR"));
    const QCommandLineOption centerOption(
        QStringLiteral("center"),
        QStringLiteral("View centre in map pixels (default: the station 東京)."),
        QStringLiteral("X,Y"));
    const QCommandLineOption scaleOption(QStringLiteral("scale"),
                                         QStringLiteral("Magnification 1, 2, 4 or 8 (default 1)."),
                                         QStringLiteral("S"), QStringLiteral("1"));
    const QCommandLineOption sizeOption(
        QStringLiteral("size"), QStringLiteral("Drawing area in pixels (default 1280x800)."),
        QStringLiteral("WxH"), QStringLiteral("1280x800"));
    const QCommandLineOption stationOption(QStringLiteral("station"),
                                           QStringLiteral("Select a station by index or name."),
                                           QStringLiteral("N|NAME"));
    const QCommandLineOption routeOption(QStringLiteral("route"),
                                         QStringLiteral("Select a route by index or name."),
                                         QStringLiteral("N|NAME"));
    const QCommandLineOption trainOption(QStringLiteral("train"),
                                         QStringLiteral("Select a train by index or name."),
                                         QStringLiteral("N|NAME"));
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
    parser.addOptions({dataOption, centerOption, scaleOption, sizeOption, stationOption,
                       routeOption, trainOption, extentOption, legendOption, scaleBarOption,
                       outputOption});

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
    const int selectionCount = int(parser.isSet(stationOption)) + int(parser.isSet(routeOption)) +
                               int(parser.isSet(trainOption));
    if (selectionCount > 1)
        return usageError(QStringLiteral("at most one of --station, --route, --train"));

    bool scaleOk = false;
    const int scale = parser.value(scaleOption).toInt(&scaleOk);
    if (!scaleOk || (scale != 1 && scale != 2 && scale != 4 && scale != 8))
        return usageError(QStringLiteral("--scale must be 1, 2, 4 or 8"));
    const QString extentName = parser.value(extentOption);
    PictureRequest request;
    request.magnification = scale;
    request.legend = parser.isSet(legendOption);
    request.scaleBar = parser.isSet(scaleBarOption);
    if (extentName == QStringLiteral("view"))
        request.extent = PictureExtent::View;
    else if (extentName == QStringLiteral("japan"))
        request.extent = PictureExtent::Japan;
    else if (extentName == QStringLiteral("pick"))
        request.extent = PictureExtent::Pick;
    else
        return usageError(QStringLiteral("--extent must be view, japan or pick"));
    if (request.extent == PictureExtent::Pick && selectionCount == 0)
        return usageError(QStringLiteral("--extent pick needs --station, --route or --train"));
    const auto size = parsePair(parser.value(sizeOption).toLower(), u'x');
    if (!size || size->first < 1 || size->second < 1 || size->first > 16384 || size->second > 16384)
        return usageError(QStringLiteral("--size must be WxH, each 1 to 16384"));

    const QString folder = parser.isSet(dataOption)
                               ? AppPathFromFolder(QDir(parser.value(dataOption)).absolutePath())
                               : GetAppPath();
    PublicModule state;
    const bool loaded = RunStartup(state, folder, [&folder](const QString &, const QString &text) {
        printError(folder + QStringLiteral(": ") + text);
    });
    if (!loaded)
        return 1;

    MapView view;
    view.setDrawingSize(size->first, size->second);
    if (parser.isSet(centerOption)) {
        const auto center = parsePair(parser.value(centerOption), u',');
        if (!center || center->first < -32768 || center->first > 32767 || center->second < -32768 ||
            center->second > 32767)
            return usageError(QStringLiteral("--center must be X,Y in map pixels"));
        view.nViewCenterX = qint16(center->first);
        view.nViewCenterY = qint16(center->second);
    } else if (const qint16 tokyo = FindFirstStationNo(state, u"東京")) {
        view.nViewCenterX = state.StationTable[tokyo].nStationX;
        view.nViewCenterY = state.StationTable[tokyo].nStationY;
    }
    state.nMapScale = qint16(scale);

    // At most one selection, by table index or exact name.
    struct Selection
    {
        const QCommandLineOption &option;
        const char *what;
        qint16 count;
        std::function<QString(qint16)> nameOf;
        qint16 &target;
    };
    const Selection selections[] = {
        {stationOption, "station", state.nStationCount,
         [&](qint16 i) { return state.StationTable[i].strStationName; }, state.nSelectStation},
        {routeOption, "route", state.nRouteCount,
         [&](qint16 i) { return state.RouteTable[i].strRouteName; }, state.nSelectRoute},
        {trainOption, "train", state.nTrainCount,
         [&](qint16 i) { return state.TrainTable[i].strTrainName; }, state.nSelectTrain},
    };
    for (const Selection &selection : selections) {
        if (!parser.isSet(selection.option))
            continue;
        const QString value = parser.value(selection.option);
        const auto row = findRow(value, selection.count, selection.nameOf);
        if (!row)
            return usageError(
                QStringLiteral("no such %1: %2").arg(QString::fromLatin1(selection.what), value));
        selection.target = *row;
    }

    const QString output = parser.value(outputOption);
    MapExporter exporter(state, view, request);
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
