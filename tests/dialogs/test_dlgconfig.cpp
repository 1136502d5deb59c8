/*
 * Tests the colour dialog: its swatches are working copies of the colour slots and reach
 * state.lColor only through OK, Default refills the swatches with the default colours, and each
 * colour button opens a picker started at its swatch. The fixture replaces the picker with a
 * lambda that records its starting colour and returns a preset answer, and fills every slot with
 * one colour so that any change shows. A last test ties the stored byte order of a colour value to
 * blue, green, red.
 */
#include "dialogfixture.h"
#include "dlgconfig.h"
#include "profilefile.h"

#include <QPushButton>

using namespace testsupport;

namespace {

class ColourDialog : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        dialog = std::make_unique<dlgConfig>(state, windows, area.get());
        // An empty optional stands for a picker the user cancelled.
        dialog->pickColor = [this](QWidget *, ColorValue initial) -> std::optional<ColorValue> {
            pickerStartedAt.push_back(initial);
            return answer;
        };
        // Every slot gets the same colour, so after the dialog a slot's value shows whether it was
        // changed.
        for (ColorValue &color : state.lColor)
            color = 0x010203;
    }

    std::unique_ptr<dlgConfig> dialog;
    std::optional<ColorValue> answer;
    std::vector<ColorValue> pickerStartedAt;
};

} // namespace

TEST_F(ColourDialog, DefaultTakesEffectOnlyWithOk)
{
    struct Case
    {
        const char *name;
        bool ok;
    };
    for (const Case c : {Case{"cancel", false}, Case{"ok", true}}) {
        SCOPED_TRACE(c.name);
        runModal(*dialog, [&] {
            // On the second showing this proves the swatches were reloaded from the slots,
            // dropping the Default pressed before Cancel.
            EXPECT_EQ(dialog->swatchColor(lColorSelectTrain), 0x010203u);
            QTest::mouseClick(dialog->btnDefault, Qt::LeftButton);
            for (int i = 0; i < kColorSlotCount; ++i)
                EXPECT_EQ(dialog->swatchColor(i), kExpectedDefaultColors[i]);
            QTest::mouseClick(c.ok ? dialog->OKButton : dialog->CancelButton, Qt::LeftButton);
        });
        EXPECT_TRUE(state.bDialogClosed);
        for (int i = 0; i < kColorSlotCount; ++i)
            EXPECT_EQ(state.lColor[i], c.ok ? kExpectedDefaultColors[i] : 0x010203u);
        // The map was redrawn in the colours in use.
        EXPECT_EQ(stationPixel(1), PixelColor(state.lColor[lColorNoSelectStation]));
    }
}

TEST_F(ColourDialog, PickerStartsAtTheSwatchAndACancelKeepsIt)
{
    runModal(*dialog, [&] {
        answer = 0x00AA11;
        // The first pick lands on the swatch; a cancelled second pick leaves it, and the picker
        // was started at the filled colour, then at the first pick.
        QTest::mouseClick(dialog->btnColor[lColorSelectRoute], Qt::LeftButton);
        EXPECT_EQ(dialog->swatchColor(lColorSelectRoute), 0x00AA11u);
        answer.reset();
        QTest::mouseClick(dialog->btnColor[lColorSelectRoute], Qt::LeftButton);
        EXPECT_EQ(dialog->swatchColor(lColorSelectRoute), 0x00AA11u);
        EXPECT_EQ(pickerStartedAt, (std::vector<ColorValue>{0x010203, 0x00AA11}));
        QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
    });
    EXPECT_EQ(state.lColor[lColorSelectRoute], 0x010203u);
    // The next showing drops the unconfirmed pick.
    runModal(*dialog, [&] {
        EXPECT_EQ(dialog->swatchColor(lColorSelectRoute), 0x010203u);
        answer = 0x0000FF;
        QTest::mouseClick(dialog->btnColor[lColorNoSelectStation], Qt::LeftButton);
        QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
    });
    EXPECT_EQ(state.lColor[lColorNoSelectStation], 0x0000FFu);
    // Station 1 is unselected, so the redraw after OK paints it in the newly confirmed colour.
    EXPECT_EQ(stationPixel(1), PixelColor(0x0000FF));

    // The map window writes the colours to the settings file when it saves its settings.
    map->SaveSettingsOnClose();
    // The key is named after the slot, in the map window's section; -1 comes back only if the key
    // is missing.
    EXPECT_EQ(ProfileFile(state.strIniFile).readInt(u8("frmMap"), u8("lColorNoSelectStation"), -1),
              0x0000FF);
}

TEST(ColourConversion, StoreOrderIsBlueGreenRed)
{
    // 0x0080FF read from the high byte down is blue 0x00, green 0x80, red 0xFF, giving QColor(255,
    // 128, 0); FromQColor reverses the mapping.
    EXPECT_EQ(ToQColor(0x0080FF), QColor(255, 128, 0));
    EXPECT_EQ(FromQColor(QColor(255, 128, 0)), 0x0080FFu);
}
