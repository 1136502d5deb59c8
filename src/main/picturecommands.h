#pragma once

#include <QObject>
#include <QString>

#include <functional>

struct PublicModule;
class ProgramWindows;
class QWidget;

// The ファイル menu's pictures of the map: saved as PNG or PDF, copied to the clipboard,
// printed. The pictures themselves come from MapExporter, drawn like the map window; this class
// asks the user and keeps the window responsive while a large picture is made.
class PictureCommands : public QObject
{
    Q_OBJECT

public:
    PictureCommands(PublicModule &state, ProgramWindows &windows, QWidget *frame);

    // Asks what to save and where (the choices are kept in the settings file), then draws and
    // writes the picture on another thread with a progress dialog and a cancel button. A failure
    // is shown in a message box naming the file.
    void savePicture();

    // Puts the map window's view, as the window shows it, on the clipboard.
    void copyMap();

    // Shows the print preview of the view, or of the extent last chosen for saving, fitted to
    // the page with the map window's caption as title, the legend and scale bar as last chosen,
    // and the data files' dates at the foot.
    void printMap();

    // The page's footer: each data file's name with the date and time it was last changed.
    QString dataFilesFooter() const;

    // Whether a picture is being made; the commands do nothing meanwhile.
    bool busy() const { return m_busy; }

signals:
    // A save has ended: written, cancelled or failed (then with the message shown).
    void saveFinished(bool written, const QString &error);

private:
    PublicModule &m_state;
    ProgramWindows &m_windows;
    QWidget *m_frame;
    bool m_busy = false;
};
