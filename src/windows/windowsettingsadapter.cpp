#include "windowsettingsadapter.h"

#include "logicaldpi.h"

#include <QWidget>

WindowSettingsAdapter::WindowSettingsAdapter(QWidget *window, QString name)
    : m_window(window), m_name(std::move(name))
{
}

QRect WindowSettingsAdapter::formGeometry() const
{
    if (!m_window)
        return {};
    // The placement in the normal state, even while maximised: that is what the file keeps.
    return m_window->isWindow() ? m_window->normalGeometry() : m_window->geometry();
}

void WindowSettingsAdapter::setFormGeometry(const QRect &geometry)
{
    if (!m_window)
        return;
    // Odd sizes from a hand-edited file are held to something the user can still grab.
    const QRect held(geometry.topLeft(), geometry.size().expandedTo(QSize(80, 40)));
    if (m_window->isWindow() && (m_window->isMaximized() || m_window->isMinimized())) {
        // Keep the state; the placement applies when the window returns to normal.
        const Qt::WindowStates states = m_window->windowState();
        m_window->setWindowState(Qt::WindowNoState);
        m_window->setGeometry(held);
        m_window->setWindowState(states);
        return;
    }
    m_window->setGeometry(held);
}

double WindowSettingsAdapter::formLogicalDpiX() const
{
    return m_window ? LogicalDpiX(*m_window) : 96.0;
}

double WindowSettingsAdapter::formLogicalDpiY() const
{
    return m_window ? LogicalDpiY(*m_window) : 96.0;
}

FormWindowState WindowSettingsAdapter::formWindowState() const
{
    if (!m_window)
        return FormWindowState::Normal;
    if (m_window->isMinimized())
        return FormWindowState::Minimized;
    if (m_window->isMaximized())
        return FormWindowState::Maximized;
    return FormWindowState::Normal;
}

void WindowSettingsAdapter::setFormWindowState(FormWindowState state)
{
    if (!m_window)
        return;
    switch (state) {
    case FormWindowState::Normal:
        m_window->setWindowState(m_window->windowState() &
                                 ~(Qt::WindowMinimized | Qt::WindowMaximized));
        break;
    case FormWindowState::Minimized:
        m_window->setWindowState(m_window->windowState() | Qt::WindowMinimized);
        break;
    case FormWindowState::Maximized:
        m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) |
                                 Qt::WindowMaximized);
        break;
    }
}

bool WindowSettingsAdapter::isFormVisible() const
{
    // A child counts as shown when it is not hidden itself, even before the frame appears.
    return m_window && !m_window->isHidden();
}

void WindowSettingsAdapter::setFormVisible(bool visible)
{
    if (m_window)
        m_window->setVisible(visible);
}
