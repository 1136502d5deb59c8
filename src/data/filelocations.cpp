#include "filelocations.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

QString withSlash(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    return clean.endsWith(u'/') ? clean : clean + u'/';
}

bool holds(const QString &folder, const QString &name)
{
    return QFileInfo(folder + name).isFile();
}

const QString *const kDataFileNames[] = {&kStationFileName, &kRouteFileName, &kTrainFileName};

bool holdsAllDataFiles(const QString &folder)
{
    for (const QString *name : kDataFileNames) {
        if (!holds(folder, *name))
            return false;
    }
    return true;
}

bool holdsAnyDataFile(const QString &folder)
{
    for (const QString *name : kDataFileNames) {
        if (holds(folder, *name))
            return true;
    }
    return false;
}

} // namespace

QStringList DataFolderCandidates(const QString &appPath)
{
    QStringList folders{withSlash(appPath)};
    const auto add = [&folders](const QString &folder) {
        // The data folder variables are meant to hold absolute paths only; a relative one would
        // depend on the working folder.
        if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
            return;
        const QString candidate = withSlash(folder);
        if (!folders.contains(candidate))
            folders.append(candidate);
    };
    // $XDG_DATA_HOME first, then each folder of $XDG_DATA_DIRS.
    const QStringList dataFolders =
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &folder : dataFolders)
        add(folder + QStringLiteral("/quelbrin"));
    add(folders.first() + QStringLiteral("../share/quelbrin"));
    return folders;
}

QString UserSettingsFolder()
{
    // Like the data folders, the configuration folder must be absolute: a relative one would put
    // the settings wherever the program was started from. Such a value counts as unset.
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (!QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return withSlash(config + QStringLiteral("/Quelbrin"));
}

bool IsWritableFolder(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

FileLocations LocateFiles(const QString &appPath, const FolderWritableTest &folderIsWritable)
{
    FileLocations locations;
    locations.searchedFolders = DataFolderCandidates(appPath);
    const QString programFolder = locations.searchedFolders.first();

    const QStringList &folders = locations.searchedFolders;
    const auto found = std::find_if(folders.begin(), folders.end(), holdsAllDataFiles);
    locations.dataFound = found != folders.end();
    if (locations.dataFound) {
        locations.dataFolder = *found;
    } else {
        const auto partial = std::find_if(folders.begin(), folders.end(), holdsAnyDataFile);
        locations.dataFolder = partial != folders.end() ? *partial : programFolder;
    }

    // The help that came with the data, if any.
    locations.helpFile = locations.dataFolder + kHelpFileName;
    if (!holds(locations.dataFolder, kHelpFileName)) {
        for (const QString &folder : folders) {
            if (holds(folder, kHelpFileName)) {
                locations.helpFile = folder + kHelpFileName;
                break;
            }
        }
    }

    // A portable copy keeps its settings with it; an installed program cannot write beside
    // itself and uses the user's folder.
    const bool besideProgram = holds(programFolder, kSettingsFileName) ||
                               (locations.dataFound && locations.dataFolder == programFolder &&
                                folderIsWritable(programFolder));
    locations.settingsFolder = besideProgram ? programFolder : UserSettingsFolder();
    return locations;
}

bool CreateSettingsFolder(const FileLocations &locations)
{
    return QDir().mkpath(locations.settingsFolder);
}

QString SearchedFoldersNote(const QStringList &folders)
{
    return QStringLiteral("データファイルを探したフォルダー：\n") + folders.join(u'\n');
}

QString DataFilePickStart(const QString &typed, const QString &dataFolder)
{
    if (QDir::isAbsolutePath(typed))
        return typed;
    return withSlash(dataFolder) + typed;
}
