#include "frmmainmdi.h"
#include "messagebox.h"
#include "publicmodule.h"
#include "quelbrinversion.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QString::fromUtf8(QUELBRIN_VERSION));

    PublicModule state;
    const bool loaded =
        RunStartup(state, GetAppPath(), [](const QString &title, const QString &text) {
            ShowPlainMessage(nullptr, title, text);
        });
    if (!loaded)
        return 1;

    frmMainMDI frame(state, GetAppPath());
    frame.show();
    return app.exec();
}
