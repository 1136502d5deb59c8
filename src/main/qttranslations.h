#pragma once

class QCoreApplication;

// Loads Qt's own Japanese texts (the colour picker, the file chooser, the message boxes' standard
// buttons), so that nothing the toolkit draws speaks English in a Japanese program. Looks in Qt's
// translations folder; returns false, changing nothing, where they are not installed.
bool InstallQtTranslations(QCoreApplication &app);
