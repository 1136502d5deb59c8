#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The names of the files the program reads and writes, each defined once.
inline const QString kStationFileName = QStringLiteral("駅データ.csv");
inline const QString kRouteFileName = QStringLiteral("路線データ.csv");
inline const QString kTrainFileName = QStringLiteral("列車データ.csv");
inline const QString kHelpFileName = QStringLiteral("QUELBRIN.HLP");
inline const QString kSettingsFileName = QStringLiteral("Quelbrin.ini");

// Where one run of the program finds its files.
//
// A program folder that holds the three data files (the build folder, a copy on a USB stick) is
// used for everything, as it always was: the data, the help file and the settings file. An
// installed program, whose folder is /usr/bin or the like, finds its data and help in a
// "quelbrin" folder of the data folders and keeps its settings in the user's configuration
// folder, since it cannot write beside itself.
struct FileLocations
{
    // The folder the three data files are read from, with "/" at its end.
    QString dataFolder;
    // Whether dataFolder holds all three. When no folder does, dataFolder is the first folder
    // looked in that holds any of them (else the program folder), so that the reader's message
    // names the file that is missing there.
    bool dataFound = false;
    // Every folder looked in for the data files, in order, each with "/" at its end.
    QStringList searchedFolders;
    // The help file: in dataFolder when it is there, else in the first folder looked in that
    // holds it, else where it would be in dataFolder (the help window then says it is missing).
    QString helpFile;
    // The folder of the settings file, with "/" at its end; it may not exist yet.
    QString settingsFolder;

    QString settingsFile() const { return settingsFolder + kSettingsFileName; }
};

// The folders looked in for the data files and the help file, in this order: the program folder
// appPath (with "/" at its end), the "quelbrin" folder of $XDG_DATA_HOME (default
// ~/.local/share) and of each folder of $XDG_DATA_DIRS (default /usr/local/share:/usr/share),
// then share/quelbrin beside the program's own folder, for an install under a prefix that the
// data folders do not list. Each folder once, with "/" at its end; relative entries of the
// variables are ignored.
QStringList DataFolderCandidates(const QString &appPath);

// The user's folder for the settings file, $XDG_CONFIG_HOME/Quelbrin/ (default
// ~/.config/Quelbrin/), with "/" at its end.
QString UserSettingsFolder();

// Whether the program can create files in the folder.
bool IsWritableFolder(const QString &folder);

using FolderWritableTest = std::function<bool(const QString &folder)>;

// Decides where the files of a program in appPath (with "/" at its end) are. The settings file
// stays beside the program when it is already there, or when the program folder holds the data
// files and folderIsWritable says it can be written; otherwise it is in UserSettingsFolder().
// Only looks: creates and writes nothing.
FileLocations LocateFiles(const QString &appPath,
                          const FolderWritableTest &folderIsWritable = IsWritableFolder);

// Creates the settings file's folder when it is missing, so that the first save can write the
// file. Returns whether the folder exists afterwards.
bool CreateSettingsFolder(const FileLocations &locations);

// The lines that follow a start-up message when the data files were found in no folder: every
// folder looked in, one a line.
QString SearchedFoldersNote(const QStringList &folders);

// Where the file dialog that picks a data file starts: the path in the text box when it is an
// absolute one, else that text taken inside dataFolder (the folder the data came from), so that
// an empty or relative text does not start in whatever the working folder happens to be.
QString DataFilePickStart(const QString &typed, const QString &dataFolder);
