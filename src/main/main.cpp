#include "filelocations.h"
#include "frmmainmdi.h"
#include "messagebox.h"
#include "profilefile.h"
#include "publicmodule.h"
#include "qttranslations.h"
#include "quelbrinversion.h"
#include "startup.h"
#include "terminationwatcher.h"
#include "viewoptions.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Whether Qt has anything to show the windows on. Without a display server Qt's platform plugin
// aborts with a long, confusing message, so the program says it in one line instead. A platform
// chosen on purpose (QT_QPA_PLATFORM, -platform) is left to Qt: offscreen needs no display.
bool hasDisplay(int argc, char *argv[])
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return true;
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    // Without a display, --help, --version and a usage error are still answered; only a run that
    // would open the window stops.
    const bool display = hasDisplay(argc, argv);
    std::unique_ptr<QCoreApplication> app;
    if (display)
        app = std::make_unique<QApplication>(argc, argv); // takes Qt's own options off the list
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quelbrin"));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(QUELBRIN_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Quelbrin shows Japan's railway network: stations, routes and trains."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const ViewOptions viewOptions(parser, QStringLiteral("the pick, or the settings file"),
                                  QStringLiteral("the settings file"));
    // A usage error exits with 2 before any window opens, as quelbrin-render does.
    auto usageError = [](const QString &text) {
        std::fprintf(stderr, "quelbrin: %s\nTry 'quelbrin --help'.\n", qPrintable(text));
        return 2;
    };
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(helpOption) || parser.optionNames().contains(QStringLiteral("help-all")))
        parser.showHelp(0); // to standard output; does not return
    if (parser.isSet(versionOption))
        parser.showVersion(); // to standard output, exit 0
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("unexpected argument ") +
                          parser.positionalArguments().constFirst());
    if (const QString fault = viewOptions.checkValues(parser); !fault.isEmpty())
        return usageError(fault);

    if (!display) {
        std::fputs("quelbrin: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are "
                   "not set); start it in a desktop session or under xvfb-run\n",
                   stderr);
        return 1;
    }
    InstallQtTranslations(*app);
    // The frame, its children and the dialogs all take the application's icon.
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/quelbrin-%1.png").arg(size));
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral(QUELBRIN_APP_ID));
    // Ended by the session or by kill: close as the user does, so that the settings are saved.
    TerminationWatcher termination;
    QObject::connect(&termination, &TerminationWatcher::terminationRequested, app.get(),
                     [] { CloseAllWindowsAfterDialogs(); });
    const FileLocations files = LocateFiles(GetAppPath());

    // What a save killed before its last step left beside the settings file.
    ProfileFile(files.settingsFile()).removeLeftoverSaveFiles();

    PublicModule state;
    const bool loaded =
        RunStartup(state, files, [&files](const QString &title, const QString &reason) {
            const QString text = files.dataFound ? reason
                                                 : reason + QStringLiteral("\n\n") +
                                                       SearchedFoldersNote(files.searchedFolders);
            // Also on standard error: where no one sees the screen (a virtual display), the
            // message box alone would leave the program waiting silently.
            std::fprintf(stderr, "quelbrin: %s: %s\n", qPrintable(files.dataFolder),
                         qPrintable(text));
            std::fflush(stderr);
            ShowPlainMessage(nullptr, title, text);
        });
    if (!loaded)
        return 1;

    // A name that is not in the data is a usage error too: no window opens.
    ViewRequest request;
    if (const QString fault = viewOptions.read(parser, state, request); !fault.isEmpty())
        return usageError(fault);

    CreateSettingsFolder(files);
    frmMainMDI frame(state, files.settingsFolder);
    frame.show();
    frame.openOnRequest(request);
    return app->exec();
}
