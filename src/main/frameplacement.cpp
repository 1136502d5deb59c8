#include "frameplacement.h"

#include "formsettings.h"
#include "framegeometry.h"
#include "windowsettingsadapter.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

QList<QRect> availableAreas()
{
    QList<QRect> areas;
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            areas.append(screen->availableGeometry());
    }
    return areas;
}

// Places a top-level window by its outer rectangle, window-system frame included: move() takes
// the frame's position, resize() the size inside it.
void setOuterGeometry(QWidget &window, const QRect &outer)
{
    const QSize frameExtra = window.frameGeometry().size() - window.geometry().size();
    window.resize(outer.size() - frameExtra);
    window.move(outer.topLeft());
}

// The settings file's view of the frame: its placement is the outer rectangle the user sees,
// and in the maximised state the normal placement the frame keeps to return to.
class FrameSettingsAdapter : public WindowSettingsAdapter
{
public:
    // fillsScreen: the frame covers the available area, which counts as maximised even where
    // no window manager maximised it.
    FrameSettingsAdapter(QWidget &frame, QRect &normalGeometry, bool fillsScreen)
        : WindowSettingsAdapter(&frame, frame.objectName()), m_frame(frame),
          m_normal(normalGeometry), m_fillsScreen(fillsScreen)
    {
    }

    FormWindowState formWindowState() const override
    {
        const FormWindowState state = WindowSettingsAdapter::formWindowState();
        return state == FormWindowState::Normal && m_fillsScreen && m_frame.isVisible()
                   ? FormWindowState::Maximized
                   : state;
    }

    QRect formGeometry() const override { return m_normal; }
    void setFormGeometry(const QRect &geometry) override
    {
        m_normal = QRect(geometry.topLeft(), geometry.size().expandedTo(QSize(160, 120)));
        if (!m_frame.isMaximized() && !m_frame.isMinimized())
            setOuterGeometry(m_frame, m_normal);
    }

private:
    QWidget &m_frame;
    QRect &m_normal;
    bool m_fillsScreen;
};

} // namespace

FramePlacement::FramePlacement(QWidget &window) : m_window(window) {}

void FramePlacement::setDefault()
{
    const QList<QRect> areas = availableAreas();
    const QRect primary = areas.isEmpty() ? QRect(0, 0, 1024, 768) : areas.first();
    m_normalGeometry = DefaultNormalGeometry(primary);
    m_window.setGeometry(m_normalGeometry);
}

void FramePlacement::restore(PublicModule &state)
{
    FrameSettingsAdapter settings(m_window, m_normalGeometry, fillsAvailableArea());
    LoadFormSettings(state, settings);
    keepReachable();
}

void FramePlacement::save(PublicModule &state)
{
    FrameSettingsAdapter settings(m_window, m_normalGeometry, fillsAvailableArea());
    SaveFormSettings(state, settings);
}

void FramePlacement::keepReachable()
{
    m_normalGeometry = KeepReachable(m_normalGeometry, availableAreas());
    if (!m_window.isMaximized() && !m_window.isMinimized())
        applyNormalGeometry();
}

void FramePlacement::showMaximized()
{
    m_window.setWindowState(Qt::WindowMaximized);
    m_window.show();
}

bool FramePlacement::fillsAvailableArea() const
{
    const QScreen *screen = m_window.screen();
    if (!screen)
        return true;
    return FillsArea(m_window.frameGeometry(), screen->availableGeometry());
}

void FramePlacement::shown()
{
    if (m_shownBefore)
        return;
    m_shownBefore = true;
    // A window manager has framed the window by the time the timer runs; one that has not is
    // taken to be absent. Placements applied before the window manager framed the window could
    // not allow for the frame; the outer rectangle is applied again once the frame is known.
    QTimer::singleShot(300, &m_window, [this] {
        const bool framed = m_window.frameGeometry() != m_window.geometry();
        if (m_window.isMaximized() && !fillsAvailableArea() && !framed) {
            if (const QScreen *screen = m_window.screen())
                m_window.setGeometry(screen->availableGeometry());
        } else if (framed && m_window.windowState() == Qt::WindowNoState) {
            applyNormalGeometry();
        }
        m_settled = true;
    });
}

void FramePlacement::moved()
{
    // A window filling the screen is a maximised one, even where no window manager says so.
    if (m_settled && m_tracking && m_window.isVisible() &&
        m_window.windowState() == Qt::WindowNoState && !fillsAvailableArea())
        m_normalGeometry = m_window.frameGeometry();
}

void FramePlacement::stateChanged(Qt::WindowStates oldState)
{
    if ((oldState & Qt::WindowMaximized) && m_window.windowState() == Qt::WindowNoState)
        applyNormalGeometry();
}

void FramePlacement::applyNormalGeometry()
{
    setOuterGeometry(m_window, m_normalGeometry);
}
