// The real dialogs: Qt's open-file dialog and our font dialog (TFontDialogWindow), modal.
#pragma once

#include "app/IDialogProvider.h"

#include <memory>

class QFileDialog;

namespace glim {

// The font as Qt's font dialog must be given it. The dialog picks a face of
// the family by its style name; without one it can land on another face (for
// DejaVu Sans Mono, whose regular face is "Book", on the oblique one), and OK
// would then change a font the user did not touch.
QFont FontForDialog(QFont font);

// The open-file dialog as request describes it, set up but not yet shown.
// With a preview it is Qt's own (non-native) dialog, which has room for the pane.
std::unique_ptr<QFileDialog> CreateOpenFileDialog(QWidget* parent, const TOpenDialog& request);

class TQtDialogs : public IDialogProvider {
public:
    std::optional<QString> GetOpenFileName(QWidget* parent, const TOpenDialog& request) override;
    std::optional<TDisplayFont> GetFont(QWidget* parent, const TDisplayFont& initial) override;
};

} // namespace glim
