#pragma once

#include <QDialog>
#include <QPoint>

#include <optional>

struct PublicModule;
class ProgramWindows;

// What the five dialogs share. Each is a fixed-size modal dialog that stays above every other
// window and is made once, then only hidden and shown again until the run ends.
//
// Protocol with the shared state: the command that opens a dialog clears bDialogClosed; every
// way the user dismisses it (its buttons, Esc, the close box) sets bDialogClosed before the
// dialog hides. When the dialog has hidden itself and bDialogClosed is set, a visible map window
// is redrawn, so that whatever the dialog chose shows on the map. The close box only hides the
// dialog until setClosingForExit(true); then a close really closes it and touches nothing else.
class QuelbrinDialog : public QDialog
{
    Q_OBJECT

public:
    // The help topic F1 opens in the dialog.
    int helpContextId() const { return m_helpContextId; }

    // Set by the frame at the end of a run, before it closes the dialog for good.
    void setClosingForExit(bool exiting) { m_closingForExit = exiting; }
    bool closingForExit() const { return m_closingForExit; }

    // Esc: the same as the close box.
    void reject() override;

    // A dialog shown again comes back where it was when it hid, wherever a window manager would
    // place a newly mapped window.
    void setVisible(bool visible) override;

protected:
    // The client area is given in twips (1/1440 inch) and converted with the logical DPI, so
    // that the layout keeps its proportions on any screen.
    QuelbrinDialog(PublicModule &state, ProgramWindows &windows, QWidget *parent, int helpContextId,
                   int clientWidthTwips, int clientHeightTwips);

    // Places a control by its left, top, width and height in twips.
    void place(QWidget *control, int left, int top, int width, int height);
    int twipsToPixelsX(int twips) const;
    int twipsToPixelsY(int twips) const;

    // Sets bDialogClosed and hides the dialog, ending its modal run.
    void dismiss();

    // Runs each time the dialog is shown.
    virtual void dialogShown() {}
    // Runs after the dialog was hidden by the user or the program (not at the end of the run):
    // redraws a visible map once the dialog is closed.
    virtual void dialogHidden();

    // Whether the map window is on screen in the frame, minimised or not.
    bool isMapVisible() const;

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    PublicModule &m_state;
    ProgramWindows &m_windows;

private:
    int m_helpContextId;
    bool m_closingForExit = false;
    // Where the dialog's frame was when it last hid; empty before the first showing.
    std::optional<QPoint> m_lastPlace;
};
