#include "formsettings.h"

#include "numbers.h"
#include "profilefile.h"
#include "publicmodule.h"

#include <limits>

namespace {

constexpr double kTwipsPerInch = 1440.0;

bool isListWindow(const QString &name)
{
    return name == u"frmInfoRoute" || name == u"frmInfoStation" || name == u"frmInfoTrain";
}

QString columnKey(int column)
{
    return QStringLiteral("grdInfo.ColWidth(%1)").arg(column);
}

} // namespace

int TwipsToPixels(qint64 twips, double dpi)
{
    const double pixels = roundHalfEven(double(twips) * dpi / kTwipsPerInch);
    // A hand-edited size far beyond any screen is held where Qt can still use it.
    return int(std::clamp(pixels, -1.0e6, 1.0e6));
}

qint64 PixelsToTwips(int pixels, double dpi)
{
    return qint64(roundHalfEven(double(pixels) * kTwipsPerInch / dpi));
}

void SaveFormSettings(const PublicModule &state, const FormSettingsWindow &window)
{
    const QString section = window.formName();
    // Collected in the order of the keys, then written to the file at once.
    std::vector<ProfileFile::KeyValue> values;
    auto add = [&](const QString &key, qint64 value) {
        values.emplace_back(key, QString::number(value));
    };

    if (isListWindow(section)) {
        for (int column = 0; column < window.gridColumnCount(); ++column)
            add(columnKey(column), window.gridColumnWidth(column));
    }
    const FormWindowState windowState = window.formWindowState();
    if (section == u"frmMainMDI" && windowState != FormWindowState::Minimized)
        add(QStringLiteral("WindowState"), int(windowState));
    values.emplace_back(QStringLiteral("Visible"),
                        window.isFormVisible() ? QStringLiteral("True") : QStringLiteral("False"));

    // A maximised or minimised window leaves its last normal placement in the file.
    if (windowState == FormWindowState::Normal) {
        const QRect geometry = window.formGeometry();
        add(QStringLiteral("Height"), PixelsToTwips(geometry.height(), window.formLogicalDpiY()));
        add(QStringLiteral("Left"), PixelsToTwips(geometry.x(), window.formLogicalDpiX()));
        add(QStringLiteral("Top"), PixelsToTwips(geometry.y(), window.formLogicalDpiY()));
        add(QStringLiteral("Width"), PixelsToTwips(geometry.width(), window.formLogicalDpiX()));
        if (section == u"frmMap") {
            for (int slot = 0; slot < kColorSlotCount; ++slot)
                add(QString::fromLatin1(kColorSlotNames[slot]), state.lColor[slot]);
            add(QStringLiteral("nMapScale"), state.nMapScale);
        }
    }
    ProfileFile(state.strIniFile).writeStrings(section, values);
}

void LoadFormSettings(PublicModule &state, FormSettingsWindow &window)
{
    // One reading of the file for all the window's keys.
    const ProfileFile::Snapshot profile = ProfileFile(state.strIniFile).load();
    const QString section = window.formName();
    const double dpiX = window.formLogicalDpiX();
    const double dpiY = window.formLogicalDpiY();

    // Each value is read with the window's current value as default and applied at once.
    auto readPixels = [&](const char *key, int current, double dpi) {
        return TwipsToPixels(
            profile.readInt(section, QString::fromLatin1(key), PixelsToTwips(current, dpi)), dpi);
    };
    QRect geometry = window.formGeometry();
    geometry.setHeight(std::max(0, readPixels("Height", geometry.height(), dpiY)));
    window.setFormGeometry(geometry);
    geometry = window.formGeometry();
    geometry.moveLeft(readPixels("Left", geometry.x(), dpiX));
    window.setFormGeometry(geometry);
    geometry = window.formGeometry();
    geometry.moveTop(readPixels("Top", geometry.y(), dpiY));
    window.setFormGeometry(geometry);
    geometry = window.formGeometry();
    geometry.setWidth(std::max(0, readPixels("Width", geometry.width(), dpiX)));
    window.setFormGeometry(geometry);

    if (isListWindow(section)) {
        for (int column = 0; column < window.gridColumnCount(); ++column)
            window.setGridColumnWidth(column, profile.readInt(section, columnKey(column),
                                                              window.gridColumnWidth(column)));
    }

    const QString visible =
        profile.readString(section, QStringLiteral("Visible"), QStringLiteral("False"), 9);
    if (visible.contains(u"True"))
        window.setFormVisible(true);
    else if (visible.contains(u"False"))
        window.setFormVisible(false);

    const qint64 windowState =
        profile.readInt(section, QStringLiteral("WindowState"), int(window.formWindowState()));
    if (windowState >= int(FormWindowState::Normal) &&
        windowState <= int(FormWindowState::Maximized))
        window.setFormWindowState(FormWindowState(windowState));

    if (section == u"frmMap") {
        for (int slot = 0; slot < kColorSlotCount; ++slot) {
            const qint64 color = profile.readInt(
                section, QString::fromLatin1(kColorSlotNames[slot]), state.lColor[slot]);
            // Only the three colour bytes mean anything; a hand-edited value keeps those.
            state.lColor[slot] = ColorValue(quint64(color) & 0xFFFFFF);
        }
    }
}
