#pragma once

#include <QRect>
#include <QString>

struct PublicModule;

enum class FormWindowState { Normal = 0, Minimized = 1, Maximized = 2 };

// What the settings file needs of a window. The frame, the map window and the three lists
// implement it; tests implement it without any widget. Geometry is in device independent pixels,
// which the settings file holds in twips (1/1440 inch), converted with the window's logical DPI;
// grid column widths are twips on both sides.
class FormSettingsWindow
{
public:
    virtual ~FormSettingsWindow() = default;

    // The window's name, which is also its section in the settings file: "frmMainMDI", "frmMap",
    // "frmInfoStation", "frmInfoRoute" or "frmInfoTrain".
    virtual QString formName() const = 0;

    // Position in the parent (the frame's client area for child windows) and size.
    virtual QRect formGeometry() const = 0;
    virtual void setFormGeometry(const QRect &geometry) = 0;
    virtual double formLogicalDpiX() const = 0;
    virtual double formLogicalDpiY() const = 0;

    virtual FormWindowState formWindowState() const = 0;
    virtual void setFormWindowState(FormWindowState state) = 0;

    virtual bool isFormVisible() const = 0;
    virtual void setFormVisible(bool visible) = 0;

    // The list grid's columns, widths in twips; windows without a grid have none. A width read
    // from the file is handed over as it stands: the window decides what it can use.
    virtual int gridColumnCount() const { return 0; }
    virtual qint64 gridColumnWidth(int /*column*/) const { return 0; }
    virtual void setGridColumnWidth(int /*column*/, qint64 /*twips*/) {}
};

// Writes the window's keys to its section of state.strIniFile: column widths of a list, the
// frame's WindowState unless it is minimised, Visible, and only in the normal state its
// position and size, for the map window followed by the eight colours and nMapScale.
void SaveFormSettings(const PublicModule &state, const FormSettingsWindow &window);

// Applies the window's keys from its section of state.strIniFile, each right after its read:
// position and size, column widths, Visible, WindowState and, for the map window, the colours.
// Missing keys keep the current values, except that a missing Visible hides the window.
void LoadFormSettings(PublicModule &state, FormSettingsWindow &window);

// Twips <-> pixels at a logical DPI, rounded half to even.
int TwipsToPixels(qint64 twips, double dpi);
qint64 PixelsToTwips(int pixels, double dpi);
