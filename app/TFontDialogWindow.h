// The Fonts dialog: Qt's font dialog (face, style, size, strike-out and
// underline) as a part of one window with the text colour beside it, and
// OK / Cancel for both. Where the built-in face is installed, a check box at
// the top names it ("Built-in face: Glimtrace VGA 8x8, 8 pixels"); the dialog
// opens with it ticked while the display shows that face, and OK keeps it,
// with the effects and colour chosen below. Unticked, the font chosen in the
// list applies. Qt's font list cannot hold the face: it is no system font.
#pragma once

#include "app/IDialogProvider.h"

#include <QDialog>

class QCheckBox;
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
    void CreateBuiltinChoice(bool ticked);
    void CreateFontPart(const TDisplayFont& initial);
    void CreateColorPart();
    void CreateButtons();
    void PickColor();

    QCheckBox* builtin_ = nullptr; // none where the face is not installed
    QFontDialog* fonts_ = nullptr;
    QPushButton* colorButton_ = nullptr;
    QColor color_;
};

} // namespace glim
