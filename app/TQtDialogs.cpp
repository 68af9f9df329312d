#include "app/TQtDialogs.h"

#include <QFileDialog>
#include <QFontInfo>
#include <QFontDialog>

namespace glim {

std::optional<QString> TQtDialogs::GetOpenFileName(QWidget* parent, const TOpenRequest& request)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // One file; a typed name is taken as it stands, existing or not.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(request.filter);
    dialog.setDirectory(request.folder);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

QFont FontForDialog(QFont font)
{
    font.setStyleName(QFontInfo(font).styleName());
    return font;
}

std::optional<QFont> TQtDialogs::GetFont(QWidget* parent, const QFont& initial)
{
    QFontDialog dialog(FontForDialog(initial), parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedFont();
}

} // namespace glim
