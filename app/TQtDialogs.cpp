#include "app/TQtDialogs.h"

#include "app/TFontDialogWindow.h"
#include "app/TOpenDialog.h"
#include "app/TPicturePreview.h"

#include <QFileDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QLineEdit>

namespace glim {
namespace {

// Qt's own dialog names its file-name box so.
const char* const kFileNameEditName = "fileNameEdit";

// Puts a preview pane right of everything in the dialog's grid, fed by the
// file under the cursor and by a name typed into the name box (typing only
// highlights the file in the list, which moves no cursor).
void AddPreview(QFileDialog& dialog)
{
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid)
        return;
    auto* preview = new TPicturePreview(&dialog);
    grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, &TPicturePreview::ShowFile);
    if (auto* nameEdit = dialog.findChild<QLineEdit*>(QString::fromLatin1(kFileNameEditName))) {
        QObject::connect(nameEdit, &QLineEdit::textEdited, preview, [&dialog, preview](const QString& typed) {
            preview->ShowFile(dialog.directory().absoluteFilePath(typed));
        });
    }
}

} // namespace

std::unique_ptr<QFileDialog> CreateOpenFileDialog(QWidget* parent, const TOpenDialog& request)
{
    auto dialog = std::make_unique<QFileDialog>(parent);
    if (request.Preview)
        dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // One file; a typed name is taken as it stands, existing or not.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(request.Filter.split(QStringLiteral(";;")));
    if (!request.SelectedFilter.isEmpty())
        dialog->selectNameFilter(request.SelectedFilter);
    dialog->setDirectory(request.StartFolder());
    if (const QString name = request.StartName(); !name.isEmpty())
        dialog->selectFile(name);
    dialog->setSizeGripEnabled(true);
    if (request.Preview)
        AddPreview(*dialog);
    return dialog;
}

std::optional<QString> TQtDialogs::GetOpenFileName(QWidget* parent, const TOpenDialog& request)
{
    const auto dialog = CreateOpenFileDialog(parent, request);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().front();
}

QFont FontForDialog(QFont font)
{
    font.setStyleName(QFontInfo(font).styleName());
    return font;
}

std::optional<TDisplayFont> TQtDialogs::GetFont(QWidget* parent, const TDisplayFont& initial)
{
    TFontDialogWindow dialog(initial, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Chosen();
}

} // namespace glim
