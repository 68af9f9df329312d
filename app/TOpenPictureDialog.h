// dlgOpenPic1: the open dialog for pictures. One entry per picture format,
// "All" in front, opening on the bitmaps, with a preview pane.
#pragma once

#include "app/TOpenDialog.h"

#include <QStringList>

namespace glim {

// The dialog's entries in order, as the user sees them.
QStringList PictureFilterEntries();
// The entry it opens on: the bitmaps, which the conversion reads.
QString PictureBitmapsEntry();

class TOpenPictureDialog : public TOpenDialog {
public:
    TOpenPictureDialog();
};

} // namespace glim
