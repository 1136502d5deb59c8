#pragma once

#include "publicmodule.h"
#include "quelbrindialog.h"

#include <array>
#include <functional>
#include <optional>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

// The colour settings dialog: the eight highlight colours of the map, changed in its swatches
// and copied into the shared state only by OK. The map window writes them to the settings file
// when it next saves its settings.
//
// The frame opens it with: state.bDialogClosed = false; dlg->hide(); dlg->exec();
class dlgConfig : public QuelbrinDialog
{
    Q_OBJECT

public:
    dlgConfig(PublicModule &state, ProgramWindows &windows, QWidget *parent = nullptr);

    // Asks the user for a colour, starting at the given one; nothing when cancelled. Opens the
    // system's colour dialog unless replaced (tests answer it themselves). Takes the place of
    // the common dialog control's colour choice.
    using ColorPicker =
        std::function<std::optional<ColorValue>(QWidget *parent, ColorValue initial)>;
    ColorPicker pickColor;

    // The colour swatch i shows now.
    ColorValue swatchColor(int i) const { return m_swatches[i]; }

    std::array<QPushButton *, kColorSlotCount> btnColor{};
    QPushButton *OKButton;
    QPushButton *btnDefault;
    QPushButton *CancelButton;

protected:
    void dialogShown() override;

private:
    void setSwatch(int i, ColorValue color);
    void chooseColor(int i);
    void restoreDefaultColors();
    void applyColors();

    QGroupBox *m_frame;
    std::array<QFrame *, kColorSlotCount> shaColor{};
    std::array<ColorValue, kColorSlotCount> m_swatches{};
};

// Conversions between the data store's 0x00BBGGRR and Qt's colours.
QColor ToQColor(ColorValue color);
ColorValue FromQColor(const QColor &color);
