// The modal dialogs the window opens, behind an interface: the program uses
// Qt's dialogs, tests answer through a script instead of a real modal loop.
#pragma once

#include <QFont>
#include <QString>

#include <optional>

class QWidget;

namespace glim {

struct TOpenRequest {
    QString folder;   // where the dialog opens
    QString fileName; // the name filled in (empty the first time)
    QString filter;   // e.g. "Frame File (*.frm)"; several joined by ";;"
    QString selectedFilter; // the entry selected at opening (empty: the first)
    bool preview = false;   // a picture preview pane at the right of the files
};

class IDialogProvider {
public:
    virtual ~IDialogProvider() = default;
    // The chosen file's full path, or nothing when cancelled.
    virtual std::optional<QString> GetOpenFileName(QWidget* parent, const TOpenRequest& request) = 0;
    // The confirmed font, or nothing when cancelled.
    virtual std::optional<QFont> GetFont(QWidget* parent, const QFont& initial) = 0;
};

} // namespace glim
