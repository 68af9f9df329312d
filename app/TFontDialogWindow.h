// The Fonts dialog: Qt's font dialog (face, style, size, strike-out and
// underline) as a part of one window with the text colour beside it, and
// OK / Cancel for both. Where a built-in face is installed, a check box at
// the top ("Built-in face:") with a choice of the installed ones beside it
// ("Glimtrace Fixed 5x8, 8 pixels", "Glimtrace VGA 8x8, 8 pixels"); the
// dialog opens with it ticked on the face the display shows, if it shows
// one, and OK keeps the face chosen, with the effects and colour chosen
// below. Unticked, the font chosen in the list applies. Qt's font list
// cannot hold the faces: they are no system fonts.
#pragma once

#include "app/IDialogProvider.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFontDialog;
class QPushButton;

namespace glim {

class TFontDialogWindow : public QDialog {
    Q_OBJECT
public:
    explicit TFontDialogWindow(const TDisplayFont& initial, QWidget* parent = nullptr);

    // The font and colour as the dialog shows them now.
    TDisplayFont Chosen() const;
    void SetColor(const QColor& color);

private:
    void CreateBuiltinChoice(const QFont& initial);
    void CreateFontPart(const TDisplayFont& initial);
    void CreateColorPart();
    void CreateButtons();
    void PickColor();

    QCheckBox* builtin_ = nullptr; // none where no built-in face is installed
    QComboBox* builtinFaces_ = nullptr;
    QFontDialog* fonts_ = nullptr;
    QPushButton* colorButton_ = nullptr;
    QColor color_;
};

} // namespace glim
