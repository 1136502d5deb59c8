#include "startup.h"

#include "publicmodule.h"
#include "quelbrinversion.h"

#include <QCoreApplication>

QString AppPathFromFolder(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString GetAppPath()
{
    return AppPathFromFolder(QCoreApplication::applicationDirPath());
}

QString SettingsFilePath(const QString &appPath)
{
    return appPath + QStringLiteral("Quelbrin.ini");
}

QString BuildVersionText()
{
    return QStringLiteral("v") + QString::fromUtf8(QUELBRIN_VERSION);
}

QString GetFileName(const QString &path)
{
    const qsizetype separator = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(separator + 1).left(100);
}

bool RunStartup(PublicModule &state, const QString &appPath, const ReadMessageSink &sink)
{
    state.strAppTitle = QStringLiteral("Quelbrin");
    state.strAppVersion = BuildVersionText();

    state.strStationFile = appPath + QStringLiteral("駅データ.csv");
    state.strRouteFile = appPath + QStringLiteral("路線データ.csv");
    state.strTrainFile = appPath + QStringLiteral("列車データ.csv");

    // The route reader looks up station names for its bounding boxes, so stations come first.
    if (!ReadStationData(state, state.strStationFile, sink))
        return false;
    if (!ReadRouteData(state, state.strRouteFile, sink))
        return false;
    if (!ReadTrainData(state, state.strTrainFile, sink))
        return false;

    state.lColor = kDefaultColors;
    state.bDialogClosed = true;

    state.strHelpFile = appPath + QStringLiteral("QUELBRIN.HLP");
    return true;
}
