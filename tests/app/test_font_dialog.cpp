// The Fonts dialog itself, without its modal loop: it opens on the whole
// font, colour included, and hands back what it shows.
#include "AppTestSupport.h"

#include "app/FontSpec.h"
#include "app/TFontDialogWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Each test builds its dialogs after the fixture's members, so the application from TestApp exists
// before any widget; blue is given as the colour on entry and differs from Qt::darkGreen, so a
// colour handed back shows whether it was kept or replaced.
class FontDialogWindowTest : public testing::Test {
protected:
    QApplication& app_ = glimtest::TestApp();
    const QColor blue{0x10, 0x20, 0xC0};
};

TEST_F(FontDialogWindowTest, OpensTickedOnTheBuiltinFaceAndHandsItBackUnchanged)
{
    ASSERT_TRUE(glim::DefaultFaceSpec()) << "scripts/setup.sh installs the fonts";
    const QFont face = glim::ToQFont(*glim::DefaultFaceSpec());
    // The dialog takes the font and its colour together, so the colour the window shows comes in
    // with the font.
    glim::TFontDialogWindow dialog({face, blue});
    auto* builtin = glimtest::Child<QCheckBox>(dialog, "builtinFace");
    auto* faces = glimtest::Child<QComboBox>(dialog, "builtinFaces");
    EXPECT_TRUE(builtin->isChecked());
    EXPECT_EQ(faces->currentText(), "Glimtrace Fixed 5x8, 8 pixels");
    // Chosen reads the dialog's current state at once, without the modal loop, so each test can
    // check what would be handed back.
    const glim::TDisplayFont chosen = dialog.Chosen();
    EXPECT_EQ(chosen.font.family(), "Glimtrace Fixed 5x8");
    EXPECT_EQ(chosen.font.pixelSize(), 8);
    EXPECT_EQ(chosen.color, blue);
}

TEST_F(FontDialogWindowTest, OffersBothBuiltinFacesAndOpensOnTheOneShown)
{
    QFont vga("Glimtrace VGA 8x8");
    vga.setPixelSize(8);
    glim::TFontDialogWindow dialog({vga, blue});
    auto* faces = glimtest::Child<QComboBox>(dialog, "builtinFaces");
    ASSERT_EQ(faces->count(), 2);
    EXPECT_EQ(faces->itemText(0), "Glimtrace Fixed 5x8, 8 pixels");
    EXPECT_EQ(faces->itemText(1), "Glimtrace VGA 8x8, 8 pixels");
    EXPECT_EQ(faces->currentIndex(), 1);
    EXPECT_EQ(dialog.Chosen().font.family(), "Glimtrace VGA 8x8");

    // Picking a face in the list of built-in faces ticks the box.
    glim::TFontDialogWindow fromList({QFont("DejaVu Sans Mono"), blue});
    auto* builtin = glimtest::Child<QCheckBox>(fromList, "builtinFace");
    auto* listed = glimtest::Child<QComboBox>(fromList, "builtinFaces");
    ASSERT_FALSE(builtin->isChecked());
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's pick, so the
    // test emits it by hand to act as a click in the list.
    listed->setCurrentIndex(1);
    emit listed->activated(1);
    EXPECT_TRUE(builtin->isChecked());
    EXPECT_EQ(fromList.Chosen().font.family(), "Glimtrace VGA 8x8");
}

TEST_F(FontDialogWindowTest, HandsBackTheListedFontWithEffectsAndTheNewColour)
{
    QFont mono("DejaVu Sans Mono");
    mono.setPointSize(12);
    mono.setBold(true);
    mono.setStrikeOut(true);
    glim::TFontDialogWindow dialog({mono, blue});
    EXPECT_FALSE(glimtest::Child<QCheckBox>(dialog, "builtinFace")->isChecked());
    // SetColor changes the colour handed back and the colour button's label, which shows the
    // colour's name.
    dialog.SetColor(Qt::darkGreen);
    const glim::TDisplayFont chosen = dialog.Chosen();
    EXPECT_EQ(chosen.font.family(), "DejaVu Sans Mono");
    EXPECT_TRUE(chosen.font.bold());
    EXPECT_TRUE(chosen.font.strikeOut());
    EXPECT_EQ(chosen.font.pointSize(), 12);
    EXPECT_EQ(chosen.color, QColor(Qt::darkGreen));
    EXPECT_EQ(glimtest::Child<QPushButton>(dialog, "color")->text(), QColor(Qt::darkGreen).name());

    // Ticking the built-in face keeps the effects chosen in the list.
    glimtest::Child<QCheckBox>(dialog, "builtinFace")->setChecked(true);
    // The built-in family takes the place of the listed one, but the strike-out chosen with it is
    // kept.
    const glim::TDisplayFont face = dialog.Chosen();
    EXPECT_TRUE(glim::IsBuiltinFamily(face.font));
    EXPECT_TRUE(face.font.strikeOut());
}

TEST_F(FontDialogWindowTest, FontPartIsEmbeddedWithoutButtonsOfItsOwn)
{
    glim::TFontDialogWindow dialog({QFont("DejaVu Sans Mono"), blue});
    auto* fonts = glimtest::Child<QFontDialog>(dialog, "fonts");
    // The font part is a child widget inside the dialog, not a window of its own, and NoButtons
    // leaves the dialog's own buttons as the only ones.
    EXPECT_FALSE(fonts->isWindow());
    EXPECT_TRUE(fonts->testOption(QFontDialog::NoButtons));
}

} // namespace
