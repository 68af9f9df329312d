// The Fonts dialog itself, without its modal loop: it opens on the whole
// font, colour included, and hands back what it shows.
#include "AppTestSupport.h"

#include "app/FontSpec.h"
#include "app/TFontDialogWindow.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class FontDialogWindowTest : public testing::Test {
protected:
    QApplication& app_ = glimtest::TestApp();
    const QColor blue{0x10, 0x20, 0xC0};
};

TEST_F(FontDialogWindowTest, OpensTickedOnTheBuiltinFaceAndHandsItBackUnchanged)
{
    ASSERT_NE(glim::BuiltinFace(), nullptr) << "scripts/setup.sh installs the console font";
    const QFont face = glim::ToQFont(glim::BuiltinFaceSpec());
    glim::TFontDialogWindow dialog({face, blue});
    auto* builtin = glimtest::Child<QCheckBox>(dialog, "builtinFace");
    EXPECT_TRUE(builtin->isChecked());
    EXPECT_TRUE(builtin->text().contains("Glimtrace VGA 8x8"));
    EXPECT_TRUE(builtin->text().contains("8"));
    const glim::TDisplayFont chosen = dialog.Chosen();
    EXPECT_TRUE(glim::IsBuiltinFamily(chosen.font));
    EXPECT_EQ(chosen.font.pixelSize(), 8);
    EXPECT_EQ(chosen.color, blue);
}

TEST_F(FontDialogWindowTest, HandsBackTheListedFontWithEffectsAndTheNewColour)
{
    QFont mono("DejaVu Sans Mono");
    mono.setPointSize(12);
    mono.setBold(true);
    mono.setStrikeOut(true);
    glim::TFontDialogWindow dialog({mono, blue});
    EXPECT_FALSE(glimtest::Child<QCheckBox>(dialog, "builtinFace")->isChecked());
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
    const glim::TDisplayFont face = dialog.Chosen();
    EXPECT_TRUE(glim::IsBuiltinFamily(face.font));
    EXPECT_TRUE(face.font.strikeOut());
}

TEST_F(FontDialogWindowTest, FontPartIsEmbeddedWithoutButtonsOfItsOwn)
{
    glim::TFontDialogWindow dialog({QFont("DejaVu Sans Mono"), blue});
    auto* fonts = glimtest::Child<QFontDialog>(dialog, "fonts");
    EXPECT_FALSE(fonts->isWindow());
    EXPECT_TRUE(fonts->testOption(QFontDialog::NoButtons));
}

} // namespace
