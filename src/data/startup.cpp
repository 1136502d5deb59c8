#include "startup.h"

#include "filelocations.h"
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
    return appPath + kSettingsFileName;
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

    state.strStationFile = appPath + kStationFileName;
    state.strRouteFile = appPath + kRouteFileName;
    state.strTrainFile = appPath + kTrainFileName;

    // The route reader looks up station names for its bounding boxes, so stations come first.
    if (!ReadStationData(state, state.strStationFile, sink))
        return false;
    if (!ReadRouteData(state, state.strRouteFile, sink))
        return false;
    if (!ReadTrainData(state, state.strTrainFile, sink))
        return false;

    // Built now so that the first search while the user types does not wait for it.
    state.FoldedSearch();

    state.lColor = kDefaultColors;
    state.bDialogClosed = true;

    state.strHelpFile = appPath + kHelpFileName;
    return true;
}

bool RunStartup(PublicModule &state, const FileLocations &locations, const ReadMessageSink &sink)
{
    if (!RunStartup(state, locations.dataFolder, sink))
        return false;
    state.strHelpFile = locations.helpFile;
    return true;
}
