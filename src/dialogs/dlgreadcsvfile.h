#pragma once

#include "datareaders.h"
#include "quelbrindialog.h"

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The data file reload dialog: reads any of the three data files again, from the same or other
// paths, always in the order station, route, train. Each file read refills its list and clears
// its selection. A failed reading leaves the tables half overwritten, so the run must end: the
// dialog then hides without setting bDialogClosed (no redraw of the broken tables) and
// readFailed() tells the frame to close.
//
// The frame opens it with: state.bDialogClosed = false; dlg->hide(); dlg->exec(); and then ends
// the run (after saving its settings) when dlg->readFailed() is true.
class dlgReadCSVFile : public QuelbrinDialog
{
    Q_OBJECT

public:
    dlgReadCSVFile(PublicModule &state, ProgramWindows &windows, QWidget *parent = nullptr);

    // True when a reader failed during the last showing.
    bool readFailed() const { return m_readFailed; }

    // Asks the user for a data file, starting at the given path; an empty string when cancelled.
    // Opens the system's file dialog unless replaced (tests answer it themselves). Takes the
    // place of the common dialog control's file choice.
    using FilePicker = std::function<QString(QWidget *parent, const QString &initial)>;
    FilePicker pickFile;
    // Shows a reader's failure; a plain message box unless replaced.
    ReadMessageSink showMessage;

    // The filter of the file dialog.
    static QString fileFilter();

    std::array<QLineEdit *, 3> txtDataFileName{};
    std::array<QPushButton *, 3> btnDataFile{};
    std::array<QCheckBox *, 3> chkDataFile{};
    QPushButton *ReadButton;
    QPushButton *CancelButton;

protected:
    void dialogShown() override;

private:
    void browseDataFile(int i);
    void updateEnabledRows();
    void readCheckedFiles();

    std::array<QGroupBox *, 3> m_frames{};
    bool m_readFailed = false;
};
