// dlgFont1: holds a font, shows the font dialog on it, and keeps the user's
// choice only when it is confirmed.
#pragma once

#include "app/IDialogProvider.h"

namespace glim {

class TFontDialog {
public:
    QFont Font;

    // True when the user confirmed; Font then holds the choice.
    bool Execute(IDialogProvider& dialogs, QWidget* parent)
    {
        const auto chosen = dialogs.GetFont(parent, Font);
        if (chosen)
            Font = *chosen;
        return chosen.has_value();
    }
};

} // namespace glim
