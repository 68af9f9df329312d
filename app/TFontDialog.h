// dlgFont1: holds a font and its colour, shows the font dialog on them, and
// keeps the user's choice only when it is confirmed.
#pragma once

#include "app/IDialogProvider.h"

namespace glim {

class TFontDialog {
public:
    QFont Font;
    QColor Color;

    // True when the user confirmed; Font and Color then hold the choice.
    bool Execute(IDialogProvider& dialogs, QWidget* parent)
    {
        const auto chosen = dialogs.GetFont(parent, {Font, Color});
        if (chosen) {
            Font = chosen->font;
            Color = chosen->color;
        }
        return chosen.has_value();
    }
};

} // namespace glim
