// The real dialogs: Qt's open-file dialog and font dialog, modal.
#pragma once

#include "app/IDialogProvider.h"

namespace glim {

class TQtDialogs : public IDialogProvider {
public:
    std::optional<QString> GetOpenFileName(QWidget* parent, const TOpenRequest& request) override;
    std::optional<QFont> GetFont(QWidget* parent, const QFont& initial) override;
};

} // namespace glim
