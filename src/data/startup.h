#pragma once

#include "datareaders.h"

#include <QString>

struct PublicModule;

// The folder of the running executable with "/" at its end ("/" itself stays "/"). Data file
// and settings file paths are built by appending a file name.
QString GetAppPath();

// The same rule for a given folder.
QString AppPathFromFolder(const QString &folder);

// The settings file of the program folder appPath (which ends in "/").
QString SettingsFilePath(const QString &appPath);

// "v" and the build's version number, as the version dialog shows it: "v1.02".
QString BuildVersionText();

// The text after the last "/" or "\" of a path (a path typed or stored on another system may
// use either), at most its first 100 characters.
QString GetFileName(const QString &path);

// Prepares the state and reads the three data files of appPath (which ends in "/") in the order
// stations, routes, trains; a failed read has reported itself and skips the rest. On success the
// colours hold their defaults and true is returned; the caller then shows the main window.
bool RunStartup(PublicModule &state, const QString &appPath, const ReadMessageSink &sink);
