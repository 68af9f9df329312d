// An open-file dialog that remembers: the first time it opens in its start
// folder, later at the file chosen last, with that name filled in.
#pragma once

#include "app/IDialogProvider.h"

#include <QString>

#include <optional>

namespace glim {

class TOpenDialog {
public:
    explicit TOpenDialog(QString filter, QString selectedFilter = {}, bool preview = false)
        : Filter(std::move(filter)), SelectedFilter(std::move(selectedFilter)), Preview(preview)
    {
    }

    QString Filter;         // entries joined by ";;"
    QString SelectedFilter; // the entry selected each time it opens
    bool Preview;           // with a picture preview pane
    QString InitialDir; // the start folder, used until a file has been chosen
    QString FileName;   // full path of the file chosen last

    // Shows the dialog; the chosen full path, or nothing when cancelled.
    std::optional<QString> Execute(IDialogProvider& dialogs, QWidget* parent);
    // Where the next Execute opens and which name it fills in.
    TOpenRequest NextRequest() const;
};

} // namespace glim
