// The modal dialogs the window opens, behind an interface: the program uses
// Qt's dialogs, tests answer through a script instead of a real modal loop.
#pragma once

#include <QFont>
#include <QString>

#include <optional>

class QWidget;

namespace glim {

class TOpenDialog;

class IDialogProvider {
public:
    virtual ~IDialogProvider() = default;
    // Shows dialog as its fields describe it; the chosen file's full path, or
    // nothing when cancelled. Remembering the choice is the caller's part.
    virtual std::optional<QString> GetOpenFileName(QWidget* parent, const TOpenDialog& dialog) = 0;
    // The confirmed font, or nothing when cancelled.
    virtual std::optional<QFont> GetFont(QWidget* parent, const QFont& initial) = 0;
};

} // namespace glim
