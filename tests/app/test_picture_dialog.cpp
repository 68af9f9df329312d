// The picture dialog as Qt builds it (filters, the entry it opens on, the
// preview pane at the right) and the preview pane on good and bad files.
#include "AppTestSupport.h"
#include "support/BmpWriter.h"
#include "support/TempDir.h"

#include "app/TOpenPictureDialog.h"
#include "app/TPicturePreview.h"
#include "app/TQtDialogs.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using glimtest::TempDir;

// Builds a height × width 24-bit BMP of one colour, row by row, so the tests control the picture's
// exact size.
std::string Bmp(int width, int height)
{
    const glimtest::Bgr red{0, 0, 255};
    return glimtest::MakeBmp24(std::vector<std::vector<glimtest::Bgr>>(
        static_cast<std::size_t>(height), std::vector<glimtest::Bgr>(static_cast<std::size_t>(width), red)));
}

// A bitmaps-only dialog with the preview pane, opening in dir.
glim::TOpenDialog BitmapsWithPreview(const TempDir& dir)
{
    glim::TOpenDialog dialog("Bitmaps (*.bmp)", "", true);
    // The temp folder becomes the starting folder, so a bare name typed into the name box, such as
    // "tall.bmp" below, is looked up there.
    dialog.InitialDir = QString::fromStdString(dir.Path().string());
    return dialog;
}

TEST(PictureDialog, QtDialogHasTheEntriesTheBitmapsSelectedAndAPreview)
{
    glimtest::TestApp();
    TempDir dir;
    glim::TOpenPictureDialog dlgOpenPic1;
    dlgOpenPic1.InitialDir = QString::fromStdString(dir.Path().string());
    const auto dialog = glim::CreateOpenFileDialog(nullptr, dlgOpenPic1);
    // The dialog must offer the full PictureFilterEntries() list, with the bitmap entry
    // preselected.
    EXPECT_EQ(dialog->nameFilters(), glim::PictureFilterEntries());
    EXPECT_EQ(dialog->selectedNameFilter(), "Bitmaps (*.bmp)");
    // AnyFile is the mode the dialog is built with, and the test holds it to that.
    EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
    EXPECT_EQ(dialog->directory().absolutePath(), dlgOpenPic1.InitialDir);
    EXPECT_NE(dialog->findChild<glim::TPicturePreview*>(), nullptr);
}

TEST(PictureDialog, OpensAtTheFileChosenLastWithItsNameFilledIn)
{
    glimtest::TestApp();
    TempDir dir;
    const std::string chosen = dir.Write("dusk.bmp", Bmp(2, 2));
    dir.Write("dawn.bmp", Bmp(2, 2));
    glim::TOpenPictureDialog dlgOpenPic1;
    // InitialDir says "/", but the dialog must open in the chosen file's folder: a set FileName
    // wins over InitialDir.
    dlgOpenPic1.InitialDir = QStringLiteral("/");
    dlgOpenPic1.FileName = QString::fromStdString(chosen);
    const auto dialog = glim::CreateOpenFileDialog(nullptr, dlgOpenPic1);
    EXPECT_EQ(dialog->directory().absolutePath(), QString::fromStdString(dir.Path().string()));
    // Joining with ';' and comparing with one path checks that exactly one file is selected and
    // that it is named in full.
    EXPECT_EQ(dialog->selectedFiles().join(';').toStdString(), chosen); // one file, named in full
}

TEST(PictureDialog, FrameDialogHasNoPreview)
{
    glimtest::TestApp();
    glim::TOpenDialog dlgOpen1("Frame File (*.frm)");
    dlgOpen1.InitialDir = QStringLiteral("/");
    const auto dialog = glim::CreateOpenFileDialog(nullptr, dlgOpen1);
    EXPECT_EQ(dialog->nameFilters(), QStringList({"Frame File (*.frm)"}));
    EXPECT_EQ(dialog->findChild<glim::TPicturePreview*>(), nullptr);
}

TEST(PictureDialog, PreviewFollowsTheFileUnderTheCursor)
{
    glimtest::TestApp();
    TempDir dir;
    const std::string picture = dir.Write("wide.bmp", Bmp(40, 10));
    const auto dialog = glim::CreateOpenFileDialog(nullptr, BitmapsWithPreview(dir));
    auto* preview = dialog->findChild<glim::TPicturePreview*>();
    ASSERT_NE(preview, nullptr);
    // Emits the signal the dialog sends when the highlighted entry changes, which exercises the
    // preview's connection without navigating the file list.
    emit dialog->currentChanged(QString::fromStdString(picture));
    EXPECT_EQ(preview->SizeText(), "40 × 10");
}

TEST(PictureDialog, PreviewFollowsANameTypedIntoTheNameBox)
{
    glimtest::TestApp();
    TempDir dir;
    dir.Write("tall.bmp", Bmp(6, 30));
    const auto dialog = glim::CreateOpenFileDialog(nullptr, BitmapsWithPreview(dir));
    auto* preview = dialog->findChild<glim::TPicturePreview*>();
    auto* nameEdit = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(nameEdit, nullptr);
    // A key event with Key_unknown and text makes the line edit insert that text as typing would,
    // so the change flows on to the preview.
    const auto type = [nameEdit](const QString& text) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QCoreApplication::sendEvent(nameEdit, &key);
    };
    type("tall.bmp");
    EXPECT_EQ(preview->SizeText(), "6 × 30");
    // Appending "x" gives "tall.bmpx", which names no file, so the preview clears to an empty
    // size.
    type("x");
    EXPECT_EQ(preview->SizeText(), "");
}

struct PreviewCase {
    const char* name;
    const char* file;       // written into a fresh folder; "" names the folder itself
    std::string bytes;
    const char* expectSize; // "" when no picture is shown
};

void PrintTo(const PreviewCase& c, std::ostream* os)
{
    *os << c.name;
}

class Preview : public testing::TestWithParam<PreviewCase> {};

TEST_P(Preview, ShowsSizeAndPictureOrNothing)
{
    glimtest::TestApp();
    TempDir dir;
    glim::TPicturePreview pane;
    pane.resize(160, 200);
    // The pane first shows a valid 2 × 2 picture, so each case proves that the new path replaces
    // or clears it, not merely that an empty pane stays empty.
    pane.ShowFile(QString::fromStdString(dir.Write("before.bmp", Bmp(2, 2))));
    ASSERT_EQ(pane.SizeText(), "2 × 2");

    // An empty file name passes the folder's own path instead of writing a file.
    const std::string path = *GetParam().file ? dir.Write(GetParam().file, GetParam().bytes) : dir.Path().string();
    pane.ShowFile(QString::fromStdString(path));
    EXPECT_EQ(pane.SizeText(), GetParam().expectSize);
    // The picture must be null exactly when no size is expected, so the text and the picture never
    // disagree.
    EXPECT_EQ(pane.Picture().isNull(), *GetParam().expectSize == '\0');
}

// BitmapUnderOtherName shows that the file's content, not its extension, decides what is shown,
// and the last four cases show that a text file, broken header, empty file or folder all clear the
// pane.
INSTANTIATE_TEST_SUITE_P(App, Preview,
                         testing::Values(PreviewCase{"Bitmap", "p.bmp", Bmp(300, 120), "300 × 120"},
                                         PreviewCase{"BitmapUnderOtherName", "p.txt", Bmp(5, 7), "5 × 7"},
                                         PreviewCase{"Text", "notes.txt", "just words", ""},
                                         PreviewCase{"BrokenBitmap", "bad.bmp", "BM broken", ""},
                                         PreviewCase{"EmptyFile", "empty.bmp", "", ""},
                                         PreviewCase{"Folder", "", "", ""}),
                         [](const auto& tc) { return std::string(tc.param.name); });

} // namespace
