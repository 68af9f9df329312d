#include "app/TOpenDialog.h"

#include <QFileInfo>

namespace glim {

TOpenRequest TOpenDialog::NextRequest() const
{
    if (FileName.isEmpty())
        return {InitialDir, QString(), Filter, SelectedFilter, Preview};
    const QFileInfo last(FileName);
    return {last.absolutePath(), last.fileName(), Filter, SelectedFilter, Preview};
}

std::optional<QString> TOpenDialog::Execute(IDialogProvider& dialogs, QWidget* parent)
{
    auto chosen = dialogs.GetOpenFileName(parent, NextRequest());
    if (chosen)
        FileName = *chosen;
    return chosen;
}

} // namespace glim
