#include "quelbrindialog.h"

#include "formsettings.h"
#include "frmmap.h"
#include "logicaldpi.h"
#include "programwindows.h"
#include "publicmodule.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QShortcut>

QuelbrinDialog::QuelbrinDialog(PublicModule &state, ProgramWindows &windows, QWidget *parent,
                               int helpContextId, int clientWidthTwips, int clientHeightTwips)
    : QDialog(parent), m_state(state), m_windows(windows), m_helpContextId(helpContextId)
{
    // A dialog frame with a caption and a close box only; no task bar entry (it has an owner),
    // and above every other window while it is open.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(twipsToPixelsX(clientWidthTwips), twipsToPixelsY(clientHeightTwips));
    setSizeGripEnabled(false);

    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, [this] {
        if (m_windows.showHelpTopic)
            m_windows.showHelpTopic(m_helpContextId);
    });
}

void QuelbrinDialog::place(QWidget *control, int left, int top, int width, int height)
{
    const int x = twipsToPixelsX(left);
    const int y = twipsToPixelsY(top);
    // Right and bottom edges are converted too, so that neighbours meet where they meet in twips.
    control->setGeometry(x, y, twipsToPixelsX(left + width) - x, twipsToPixelsY(top + height) - y);
}

int QuelbrinDialog::twipsToPixelsX(int twips) const
{
    return TwipsToPixels(twips, LogicalDpiX(*this));
}

int QuelbrinDialog::twipsToPixelsY(int twips) const
{
    return TwipsToPixels(twips, LogicalDpiY(*this));
}

void QuelbrinDialog::dismiss()
{
    m_state.bDialogClosed = true;
    hide();
}

void QuelbrinDialog::reject()
{
    if (m_closingForExit)
        QDialog::reject();
    else
        dismiss();
}

void QuelbrinDialog::setVisible(bool visible)
{
    if (visible == isVisible() || (!visible && !isVisible())) {
        QDialog::setVisible(visible);
        return;
    }
    if (!visible)
        m_lastPlace = pos();
    else if (m_lastPlace)
        move(*m_lastPlace);
    QDialog::setVisible(visible);
}

bool QuelbrinDialog::isMapVisible() const
{
    if (!m_windows.map)
        return false;
    if (const QMdiSubWindow *sub = m_windows.map->subWindow())
        return sub->isVisible();
    return m_windows.map->isVisible();
}

void QuelbrinDialog::dialogHidden()
{
    if (m_state.bDialogClosed && isMapVisible())
        m_windows.map->DrawMap();
}

void QuelbrinDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        dialogShown();
}

void QuelbrinDialog::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // At the end of the run the map window may already be gone.
    if (!event->spontaneous() && !m_closingForExit)
        dialogHidden();
}

void QuelbrinDialog::closeEvent(QCloseEvent *event)
{
    if (m_closingForExit) {
        QDialog::closeEvent(event);
        return;
    }
    // Closed by the user: hidden, and kept for the next use.
    event->ignore();
    dismiss();
}
