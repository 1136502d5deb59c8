#include "dlgconfig.h"

#include "helptopics.h"

#include <QColor>
#include <QColorDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

QColor ToQColor(ColorValue color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

ColorValue FromQColor(const QColor &color)
{
    return ColorValue(color.red()) | ColorValue(color.green()) << 8 |
           ColorValue(color.blue()) << 16;
}

namespace {

// The row labels, in slot order.
const char *const kSlotLabels[kColorSlotCount] = {
    "選択駅",
    "選択路線",
    "選択路線の停車駅",
    "選択列車の走行区間",
    "選択列車の通過駅，結節点",
    "選択列車の停車駅（一部路線）",
    "選択列車の停車駅（全線）",
    "非選択駅",
};

// Layout in twips.
constexpr int kFrameLeft = 120;
constexpr int kFrameTop = 120;
constexpr int kFrameWidth = 4560;
constexpr int kRowTop = 300; // first row, inside the frame
constexpr int kRowHeight = 360;
constexpr int kButtonTop = kFrameTop + kRowTop + 8 * kRowHeight + 120 + 180;

} // namespace

dlgConfig::dlgConfig(PublicModule &state, ProgramWindows &windows, QWidget *parent)
    : QuelbrinDialog(state, windows, parent, kHelpConfigDialog, kFrameLeft * 2 + kFrameWidth,
                     kButtonTop + 375 + 180),
      OKButton(new QPushButton(QStringLiteral("OK"), this)),
      btnDefault(new QPushButton(QStringLiteral("デフォルト"), this)),
      CancelButton(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this)),
      m_frame(new QGroupBox(QStringLiteral("路線地図の表示色"), this))
{
    setObjectName(QStringLiteral("dlgConfig"));
    setWindowTitle(QStringLiteral("各種設定"));
    pickColor = [](QWidget *owner, ColorValue initial) -> std::optional<ColorValue> {
        const QColor chosen = QColorDialog::getColor(ToQColor(initial), owner);
        if (!chosen.isValid())
            return std::nullopt;
        return FromQColor(chosen);
    };

    place(m_frame, kFrameLeft, kFrameTop, kFrameWidth, kRowTop + 8 * kRowHeight + 120);
    for (int i = 0; i < kColorSlotCount; ++i) {
        const int top = kRowTop + i * kRowHeight;
        auto *label = new QLabel(QString::fromUtf8(kSlotLabels[i]), m_frame);
        place(label, 180, top + 60, 2760, 252);
        shaColor[i] = new QFrame(m_frame);
        shaColor[i]->setFrameShape(QFrame::Box);
        shaColor[i]->setAutoFillBackground(true);
        place(shaColor[i], 3000, top + 30, 720, 270);
        btnColor[i] = new QPushButton(QStringLiteral("..."), m_frame);
        btnColor[i]->setAutoDefault(false);
        place(btnColor[i], 3840, top + 15, 480, 300);
        label->setBuddy(btnColor[i]);
        connect(btnColor[i], &QPushButton::clicked, this, [this, i] { chooseColor(i); });
    }
    place(OKButton, 240, kButtonTop, 1215, 375);
    place(btnDefault, 1680, kButtonTop, 1215, 375);
    place(CancelButton, 3120, kButtonTop, 1215, 375);
    OKButton->setDefault(true);

    connect(OKButton, &QPushButton::clicked, this, &dlgConfig::applyColors);
    connect(btnDefault, &QPushButton::clicked, this, &dlgConfig::restoreDefaultColors);
    connect(CancelButton, &QPushButton::clicked, this, &dlgConfig::dismiss);
}

void dlgConfig::setSwatch(int i, ColorValue color)
{
    m_swatches[i] = color & 0xFFFFFF;
    QPalette palette = shaColor[i]->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    shaColor[i]->setPalette(palette);
}

void dlgConfig::dialogShown()
{
    // What an earlier showing picked without OK is dropped.
    for (int i = 0; i < kColorSlotCount; ++i)
        setSwatch(i, m_state.lColor[i]);
}

void dlgConfig::chooseColor(int i)
{
    if (!pickColor)
        return;
    const ColorValue remembered = m_swatches[i];
    const std::optional<ColorValue> chosen = pickColor(this, remembered);
    setSwatch(i, chosen ? *chosen : remembered);
}

void dlgConfig::restoreDefaultColors()
{
    for (int i = 0; i < kColorSlotCount; ++i)
        setSwatch(i, kDefaultColors[i]);
}

void dlgConfig::applyColors()
{
    for (int i = 0; i < kColorSlotCount; ++i)
        m_state.lColor[i] = m_swatches[i];
    dismiss();
}
