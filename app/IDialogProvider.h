// The modal dialogs the window opens, behind an interface: the program uses
// Qt's dialogs, tests answer through a script instead of a real modal loop.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QWidget;

namespace glim {

class TOpenDialog;

// A display font as the font dialog shows and answers it: the face, style,
// size and effects, and the text colour, which QFont does not carry.
struct TDisplayFont {
    QFont font;
    QColor color;
    bool operator==(const TDisplayFont&) const = default;
};

class IDialogProvider {
public:
    virtual ~IDialogProvider() = default;
    // Shows dialog as its fields describe it; the chosen file's full path, or
    // nothing when cancelled. Remembering the choice is the caller's part.
    virtual std::optional<QString> GetOpenFileName(QWidget* parent, const TOpenDialog& dialog) = 0;
    // The confirmed font and colour, or nothing when cancelled.
    virtual std::optional<TDisplayFont> GetFont(QWidget* parent, const TDisplayFont& initial) = 0;
};

} // namespace glim
