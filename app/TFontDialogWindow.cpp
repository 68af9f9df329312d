/*
 * Builds one window from Qt's font dialog embedded as a widget, an optional built-in face row
 * above it, a colour button and OK / Cancel. The constructor adds the parts top to bottom into a
 * vertical layout. The built-in row exists only when some face loaded, so builtin_ and
 * builtinFaces_ stay null otherwise. Chosen reads the current state: the listed font when the box
 * is unticked, else the built-in face at its own size with the list's underline and strike-out.
 * color_ changes only through SetColor, which also redraws the button.
 */
#include "app/TFontDialogWindow.h"

#include "app/FontSpec.h"
#include "app/TQtDialogs.h"
#include "display/InstalledFaces.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace glim {
namespace {

const char* const kTitle = "Font";
const char* const kBuiltinText = "Built-in face:";
const char* const kBuiltinFaceText = "%1, %2 pixels";
const char* const kColorLabel = "Colour:";
const char* const kColorTitle = "Colour";
// What the font list starts on while a built-in face is shown: the fixed
// face the display falls back to.
const char* const kStandInFamily = "DejaVu Sans Mono";
constexpr int kSwatchSide = 16;

} // namespace

TFontDialogWindow::TFontDialogWindow(const TDisplayFont& initial, QWidget* parent)
    : QDialog(parent), color_(initial.color)
{
    setWindowTitle(tr(kTitle));
    setLayout(new QVBoxLayout);
    // Without a loaded face no check box is made, and Chosen tests builtin_ for null.
    if (!ShownBuiltinFaces().empty())
        CreateBuiltinChoice(initial.font);
    CreateFontPart(initial);
    CreateColorPart();
    CreateButtons();
}

void TFontDialogWindow::CreateBuiltinChoice(const QFont& initial)
{
    auto* row = new QHBoxLayout;
    builtin_ = new QCheckBox(tr(kBuiltinText), this);
    builtin_->setObjectName("builtinFace");
    builtin_->setChecked(IsBuiltinFamily(initial));
    row->addWidget(builtin_);
    builtinFaces_ = new QComboBox(this);
    builtinFaces_->setObjectName("builtinFaces");
    for (const InstalledFace* face : ShownBuiltinFaces()) {
        const QString family = QLatin1String(face->family);
        // The item data holds the family, which findData searches below; the text shows the family
        // and its cell height in pixels.
        builtinFaces_->addItem(tr(kBuiltinFaceText).arg(family).arg(BuiltinFaceSpec(*face).PixelSize), family);
    }
    // findData gives -1 when the initial family is no built-in one, and max then keeps the list on
    // its first face.
    builtinFaces_->setCurrentIndex(std::max(0, builtinFaces_->findData(initial.family())));
    // Choosing a face means showing it.
    connect(builtinFaces_, &QComboBox::activated, builtin_, [this] { builtin_->setChecked(true); });
    row->addWidget(builtinFaces_);
    row->addStretch();
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void TFontDialogWindow::CreateFontPart(const TDisplayFont& initial)
{
    QFont listed = initial.font;
    if (IsBuiltinFamily(listed))
        listed.setFamily(QLatin1String(kStandInFamily));
    fonts_ = new QFontDialog(this);
    fonts_->setObjectName("fonts");
    // Qt::Widget makes the dialog a child laid out inside this window rather than a window of its
    // own.
    fonts_->setWindowFlags(Qt::Widget);
    fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts_->setCurrentFont(FontForDialog(listed));
    // Escape inside the part would close only the part.
    connect(fonts_, &QDialog::rejected, this, &QDialog::reject);
    layout()->addWidget(fonts_);
    // A QDialog starts hidden, even as a child widget.
    fonts_->show();
}

void TFontDialogWindow::CreateColorPart()
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr(kColorLabel), this));
    colorButton_ = new QPushButton(this);
    colorButton_->setObjectName("color");
    // Without auto-default, pressing Enter while the button has focus reaches OK instead of
    // opening the picker.
    colorButton_->setAutoDefault(false);
    connect(colorButton_, &QPushButton::clicked, this, &TFontDialogWindow::PickColor);
    row->addWidget(colorButton_);
    row->addStretch();
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    // Needs colorButton_ created first; fills its swatch and text from the initial colour.
    SetColor(color_);
}

void TFontDialogWindow::CreateButtons()
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout()->addWidget(buttons);
}

void TFontDialogWindow::SetColor(const QColor& color)
{
    color_ = color;
    QPixmap swatch(kSwatchSide, kSwatchSide);
    swatch.fill(color);
    colorButton_->setIcon(QIcon(swatch));
    colorButton_->setText(color.name());
}

void TFontDialogWindow::PickColor()
{
    const QColor picked = QColorDialog::getColor(color_, this, tr(kColorTitle));
    // getColor gives an invalid colour on Cancel, and the old colour then stays.
    if (picked.isValid())
        SetColor(picked);
}

TDisplayFont TFontDialogWindow::Chosen() const
{
    const QFont listed = fonts_->currentFont();
    if (builtin_ == nullptr || !builtin_->isChecked())
        return {listed, color_};
    // The same static face list filled the combo box, so its current index picks the matching
    // face.
    const InstalledFace* chosen = ShownBuiltinFaces()[static_cast<std::size_t>(builtinFaces_->currentIndex())];
    QFont face = ToQFont(BuiltinFaceSpec(*chosen));
    // Only the effects come from the list; the family and size are the built-in face's own.
    face.setUnderline(listed.underline());
    face.setStrikeOut(listed.strikeOut());
    return {face, color_};
}

} // namespace glim
