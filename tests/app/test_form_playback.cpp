// The window playing real frame folders through its timer, the dialogs
// answered through the seam, and errors discarded while playback goes on.
#include "AppTestSupport.h"
#include "support/TempDir.h"

#include "app/TFrameLabel.h"
#include "app/TIntervalTimer.h"
#include "app/TWindowServices.h"

#include <QAction>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

using glimtest::FormTest;
using glimtest::TempDir;

// Each frame caption is this prefix followed by the frame number, so stripping the prefix leaves
// just the number, for example "2".
const QString kCaptionPrefix = "Zarnop : Glimtrace - Frame : ";

// Adds two things to the plain window fixture: a record of the frame numbers shown, and a way to
// open a folder by answering the Open Frame dialog through the seam.
class PlaybackTest : public FormTest {
protected:
    // Records the frame number of every caption the window shows.
    void RecordCaptions()
    {
        // The form is the context object, so the connection ends with the form. The bare title
        // "Zarnop : Glimtrace" lacks the prefix and is not recorded, so only frames actually shown
        // end up in the record.
        QObject::connect(form.get(), &QWidget::windowTitleChanged, form.get(), [this](const QString& title) {
            if (title.startsWith(kCaptionPrefix))
                shown << title.mid(kCaptionPrefix.size());
        });
    }

    // The answer must be queued before Open Frame is triggered, because the dialog takes it during
    // the trigger. The chosen file need not exist: its folder is what gets played.
    void OpenFolder(const TempDir& dir, const char* chosen)
    {
        dialogs.openAnswers.push_back(QString::fromStdString(dir.File(chosen)));
        ui->Open1->trigger();
    }

    // The recorded frame numbers as text, in the order they were shown.
    QStringList shown;
};

TEST_F(PlaybackTest, TicksPlayARealFolderInALoop)
{
    TempDir dir;
    dir.Write("1.frm", "A");
    dir.Write("2.frm", "BB\r\nbb");
    dir.Write("3.frm", "CCC\n");
    RecordCaptions();
    OpenFolder(dir, "2.frm");
    EXPECT_TRUE(ui->tmr1->Enabled());

    // The chosen file's folder, all three of its frames: the captions wrap
    // after 3, and the label shows the frame the caption names.
    ui->TrackBar1->setValue(1);
    // This waits for five captions, which is enough to see the wrap. The slider was just set to 1,
    // and its hint reports that value as the timer interval, so ticks follow each other quickly.
    ASSERT_TRUE(glimtest::WaitUntil([&] { return shown.size() >= 5; }));
    // The sequence starts at 1 even though 2.frm was chosen, and it wraps after 3.
    EXPECT_EQ(shown.mid(0, 5), QStringList({"1", "2", "3", "1", "2"}));
    ui->Stop1->trigger();
    // Each frame is expected as its file's text with a leading "\r\n". The lone "\n" that ends
    // 3.frm does not show: "CCC\n" is expected as "\r\nCCC".
    const QStringList frames{"\r\nA", "\r\nBB\r\nbb", "\r\nCCC"};
    // The last caption picks the expected text. For example, a last caption of "2" selects
    // frames[1], the text of 2.frm.
    EXPECT_EQ(QString::fromStdString(ui->Label1->Text()), frames[shown.last().toInt() - 1]);
    // The slider's width follows the window frame: it is 30 pixels narrower than the frame.
    EXPECT_EQ(ui->TrackBar1->width(), form->frameGeometry().width() - 30);
}

TEST_F(PlaybackTest, FailingFramesAreSkippedWhileTheTimerGoesOn)
{
    TempDir dir;
    dir.Write("1.frm", "one");
    dir.Write("3.frm", "three");
    // Three files are counted here, so frame numbers 1 to 3 are tried. The missing 2.frm is passed
    // over, which gives captions 1, 3, 1, 3.
    dir.Write("intro.frm", "not a number"); // counted, so 2.frm is looked for
    RecordCaptions();
    OpenFolder(dir, "1.frm");
    ui->TrackBar1->setValue(1);
    ASSERT_TRUE(glimtest::WaitUntil([&] { return shown.size() >= 4; }));
    EXPECT_EQ(shown.mid(0, 4), QStringList({"1", "3", "1", "3"}));
    // A failed frame does not stop the timer.
    EXPECT_TRUE(ui->tmr1->Enabled());
}

TEST_F(PlaybackTest, FolderWithoutFramesStopsAtFirstTick)
{
    TempDir dir;
    RecordCaptions();
    // x.frm does not exist and the folder is empty, yet Open Frame still starts the timer.
    OpenFolder(dir, "x.frm");
    EXPECT_TRUE(ui->tmr1->Enabled());
    // The first tick finds no frames and turns the timer off again.
    ASSERT_TRUE(glimtest::WaitUntil([&] { return !ui->tmr1->Enabled(); }));
    EXPECT_EQ(form->windowTitle(), "Zarnop : Glimtrace");
    EXPECT_TRUE(shown.isEmpty()) << "a frame was shown";
    // The label keeps its "..." placeholder because no frame ever reached it.
    EXPECT_EQ(ui->Label1->Text(), "...");
}

TEST_F(PlaybackTest, LargeFrameMakesTheWindowScroll)
{
    TempDir dir;
    std::string frame;
    // The frame is 80 lines of 200 characters, too large for the viewport in both directions.
    for (int row = 0; row < 80; ++row)
        frame += std::string(200, '#') + "\r\n";
    dir.Write("1.frm", frame);
    OpenFolder(dir, "1.frm");
    // Emitting Tick directly shows frame 1 at once, without waiting for the timer.
    emit ui->tmr1->Tick();
    glimtest::Pump(50);
    const QScrollArea* scroll = ui->scroll;
    EXPECT_GT(ui->Label1->width(), scroll->viewport()->width());
    EXPECT_GT(ui->Label1->height(), scroll->viewport()->height());
    EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    EXPECT_GE(scroll->verticalScrollBar()->maximum(), 48 + ui->Label1->height() - scroll->viewport()->height());
}

// No answer is queued, so the seam's dialog is cancelled. The timer still starts, and the dialog
// opened in the program's folder with no file name and the frame filter.
TEST_F(FormTest, CancelledOpenStartsTimerInTheProgramsFolder)
{
    ui->Open1->trigger();
    EXPECT_TRUE(ui->tmr1->Enabled());
    ASSERT_EQ(dialogs.openDialogs.size(), 1u);
    EXPECT_EQ(dialogs.openDialogs[0].StartFolder(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(dialogs.openDialogs[0].StartName(), "");
    EXPECT_EQ(dialogs.openDialogs[0].Filter, "Frame File (*.frm)");
}

TEST_F(FormTest, SecondOpenStartsAtTheFileChosenFirst)
{
    TempDir dir;
    // Only one answer is queued: the first open takes 7.frm and the second is cancelled.
    dialogs.openAnswers.push_back(QString::fromStdString(dir.File("7.frm")));
    ui->Open1->trigger();
    ui->Open1->trigger();
    ASSERT_EQ(dialogs.openDialogs.size(), 2u);
    // The second dialog opens in the folder of the file chosen first, with that file's name filled
    // in.
    EXPECT_EQ(dialogs.openDialogs[1].StartFolder(), QString::fromStdString(dir.Path().string()));
    EXPECT_EQ(dialogs.openDialogs[1].StartName(), "7.frm");
}

// No font answer is queued, so the font dialog is cancelled. It was given the built-in face at 8
// pixels along with the label's colour, and the label's font, colour and size stay unchanged.
TEST_F(FormTest, FontDialogOpensOnLabelFontAndColourAndCancelKeepsThem)
{
    const QFont before = ui->Label1->DisplayFont();
    ui->Label1->SetTextColor(QColor(0x12, 0x34, 0x56));
    const QSize sizeBefore = ui->Label1->size();
    ui->Fonts1->trigger();
    ASSERT_EQ(dialogs.fontsGiven.size(), 1u);
    EXPECT_EQ(dialogs.fontsGiven[0].font.family(), "Glimtrace Fixed 5x8") << "the built-in face is shown at start";
    EXPECT_EQ(dialogs.fontsGiven[0].font.pixelSize(), 8);
    EXPECT_EQ(dialogs.fontsGiven[0].color, QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(ui->Label1->DisplayFont(), before);
    EXPECT_TRUE(ui->Label1->ShowsBuiltinFace());
    EXPECT_EQ(ui->Label1->TextColor(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(ui->Label1->size(), sizeBefore);
}

TEST_F(FormTest, ConfirmedFontAndColourApplyAndTheBuiltinFaceComesBack)
{
    QFont big("DejaVu Sans Mono");
    big.setPointSize(24);
    big.setBold(true);
    big.setUnderline(true);
    const QColor red(0xC0, 0x10, 0x20);
    dialogs.fontAnswers.push_back(glim::TDisplayFont{big, red});
    const QSize sizeBefore = ui->Label1->size();
    ui->Fonts1->trigger();
    // FontSpecOf reads back what the label now uses. Its colour is packed as 0xRRGGBB, so red
    // 0xC0, green 0x10 and blue 0x20 read as 0xC01020.
    const glim::TFontSpec now = glim::FontSpecOf(*ui->Label1);
    EXPECT_EQ(now.Family, "DejaVu Sans Mono");
    EXPECT_TRUE(now.Bold);
    EXPECT_TRUE(now.Underline);
    EXPECT_EQ(now.Color, 0xC01020u);
    EXPECT_FALSE(ui->Label1->ShowsBuiltinFace());
    EXPECT_GT(now.PixelSize, 24) << "24 points are more than 24 pixels";
    EXPECT_GT(ui->Label1->width(), sizeBefore.width());
    EXPECT_GT(ui->Label1->height(), sizeBefore.height());

    // The next opening starts on what was chosen, colour included.
    QFont builtin("Glimtrace Fixed 5x8");
    builtin.setPixelSize(8);
    dialogs.fontAnswers.push_back(glim::TDisplayFont{builtin, red});
    ui->Fonts1->trigger();
    ASSERT_EQ(dialogs.fontsGiven.size(), 2u);
    EXPECT_EQ(dialogs.fontsGiven[1].font.family(), "DejaVu Sans Mono");
    EXPECT_EQ(dialogs.fontsGiven[1].color, red);
    EXPECT_TRUE(ui->Label1->ShowsBuiltinFace());
    EXPECT_EQ(ui->Label1->size(), sizeBefore);
}

// Picks which dialog throws: the Open Frame dialog when inOpen is true, the font dialog otherwise.
struct ThrowCase {
    const char* name;
    bool inOpen;
};

void PrintTo(const ThrowCase& c, std::ostream* os)
{
    *os << c.name;
}

class ThrowingDialog : public FormTest, public testing::WithParamInterface<ThrowCase> {};

TEST_P(ThrowingDialog, ErrorIsDiscardedAndHandlerEndsThere)
{
    // Exactly one of the two dialogs throws in each case.
    dialogs.throwInOpen = GetParam().inOpen;
    dialogs.throwInFont = !GetParam().inOpen;
    const QFont fontBefore = ui->Label1->DisplayFont();
    // An exception that escaped into Qt would end the test program here.
    (GetParam().inOpen ? ui->Open1 : ui->Fonts1)->trigger();
    // The timer stays off, which shows that the handler stopped at the throw, before its step that
    // starts the timer.
    EXPECT_FALSE(ui->tmr1->Enabled()) << "the failed Open Frame must not reach its last step";
    EXPECT_EQ(ui->Label1->DisplayFont(), fontBefore);
    EXPECT_EQ(form->windowTitle(), "Zarnop : Glimtrace");
}

INSTANTIATE_TEST_SUITE_P(Errors, ThrowingDialog,
                         testing::Values(ThrowCase{"OpenFrame", true}, ThrowCase{"Fonts", false}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// A dialog that throws while playback is running must leave the running timer alone.
TEST_F(PlaybackTest, ErrorInOpenLeavesRunningPlaybackRunning)
{
    TempDir dir;
    dir.Write("1.frm", "one");
    dir.Write("2.frm", "two");
    RecordCaptions();
    OpenFolder(dir, "1.frm");
    ui->TrackBar1->setValue(1);
    dialogs.throwInOpen = true;
    ui->Open1->trigger();
    const auto before = shown.size();
    // Three more captions after the failed open show that ticks are still arriving.
    ASSERT_TRUE(glimtest::WaitUntil([&] { return shown.size() >= before + 3; }));
    EXPECT_TRUE(ui->tmr1->Enabled());
}

} // namespace
