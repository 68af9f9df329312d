// An open-file dialog that remembers: the first time it opens in its start
// folder, later at the file chosen last, with that name filled in.
#pragma once

#include <QString>

namespace glim {

class TOpenDialog {
public:
    explicit TOpenDialog(QString filter, QString selectedFilter = {}, bool preview = false)
        : Filter(std::move(filter)), SelectedFilter(std::move(selectedFilter)), Preview(preview)
    {
    }

    QString Filter;         // entries joined by ";;"
    QString SelectedFilter; // the entry selected each time it opens (empty: the first)
    bool Preview;           // with a picture preview pane
    QString InitialDir; // the start folder, used until a file has been chosen
    QString FileName;   // full path of the file chosen last

    // The folder it opens in next, and the name filled in there (empty the
    // first time).
    QString StartFolder() const;
    QString StartName() const;
};

} // namespace glim
