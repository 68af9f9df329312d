/*
 * Before any file is chosen the dialog opens in InitialDir with no name, later at FileName's
 * folder and name.
 */
#include "app/TOpenDialog.h"

#include <QFileInfo>

namespace glim {

QString TOpenDialog::StartFolder() const
{
    return FileName.isEmpty() ? InitialDir : QFileInfo(FileName).absolutePath();
}

QString TOpenDialog::StartName() const
{
    return FileName.isEmpty() ? QString() : QFileInfo(FileName).fileName();
}

} // namespace glim
