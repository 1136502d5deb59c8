#include "frmmainmdi.h"
#include "messagebox.h"
#include "profilefile.h"
#include "publicmodule.h"
#include "qttranslations.h"
#include "quelbrinversion.h"
#include "startup.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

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
    if (!hasDisplay(argc, argv)) {
        std::fputs("quelbrin: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are "
                   "not set); start it in a desktop session or under xvfb-run\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    InstallQtTranslations(app);
    const QString appPath = GetAppPath();

    // What a save killed before its last step left beside the settings file.
    ProfileFile(SettingsFilePath(appPath)).removeLeftoverSaveFiles();
    QCoreApplication::setApplicationVersion(QString::fromUtf8(QUELBRIN_VERSION));

    PublicModule state;
    const bool loaded =
        RunStartup(state, appPath, [&appPath](const QString &title, const QString &text) {
            // Also on standard error: where no one sees the screen (a virtual display), the
            // message box alone would leave the program waiting silently.
            std::fprintf(stderr, "quelbrin: %s: %s\n", qPrintable(appPath), qPrintable(text));
            std::fflush(stderr);
            ShowPlainMessage(nullptr, title, text);
        });
    if (!loaded)
        return 1;

    frmMainMDI frame(state, appPath);
    frame.show();
    return app.exec();
}
