#pragma once

#include <QRect>

struct PublicModule;
class QWidget;

// The frame's placement on the screens: the normal placement it keeps to return to while it is
// maximised, restored from the settings file within reach of a screen, and the maximised state
// made by hand where no window manager maximises the window. Works on any top-level widget; the
// frame forwards its show, move, resize and state-change events.
class FramePlacement
{
public:
    explicit FramePlacement(QWidget &window);

    // The outer rectangle (window-system frame included) of the normal state.
    QRect normalGeometry() const { return m_normalGeometry; }

    // Places the window at the default normal placement on the primary screen.
    void setDefault();
    // Applies the window's section of the settings file, then holds the normal placement where
    // the user can reach it.
    void restore(PublicModule &state);
    // Writes the window's section of the settings file.
    void save(PublicModule &state);
    // Holds the normal placement inside the available area of a screen (KeepReachable) and
    // applies it unless the window is maximised or minimised.
    void keepReachable();

    void showMaximized();
    // Whether the window covers its screen's available area, as a maximised window does whether
    // or not a window manager maximised it.
    bool fillsAvailableArea() const;

    // The window was shown. The first time, once the window system has had time to frame it:
    // without a window manager a maximised window is made to fill the available area by hand;
    // with one, a normal window gets its outer placement again, now that the frame is known.
    void shown();
    // The window moved or was resized: a normal placement of the user's is kept.
    void moved();
    // The window's state changed from oldState: back from maximised, it returns to its own
    // normal placement, not to whatever the window system kept.
    void stateChanged(Qt::WindowStates oldState);
    // The window is closing: its moves from now on are not the user's.
    void stopTracking() { m_tracking = false; }

private:
    void applyNormalGeometry();

    QWidget &m_window;
    QRect m_normalGeometry;
    bool m_shownBefore = false;
    // Until the window system has placed the shown window, its moves are not the user's.
    bool m_settled = false;
    bool m_tracking = true;
};
