// The real dialogs: Qt's open-file dialog and font dialog, modal.
#pragma once

#include "app/IDialogProvider.h"

namespace glim {

// The font as Qt's font dialog must be given it. The dialog picks a face of
// the family by its style name; without one it can land on another face (for
// DejaVu Sans Mono, whose regular face is "Book", on the oblique one), and OK
// would then change a font the user did not touch.
QFont FontForDialog(QFont font);

class TQtDialogs : public IDialogProvider {
public:
    std::optional<QString> GetOpenFileName(QWidget* parent, const TOpenRequest& request) override;
    std::optional<QFont> GetFont(QWidget* parent, const QFont& initial) override;
};

} // namespace glim
