// Convert Pictures from the window: the picture dialog asked through the seam,
// frames written into the picture folder, commands handled at the run's event
// pump, and a quit during a run that waits for the run to return.
#include "AppTestSupport.h"
#include "support/BmpWriter.h"
#include "support/TempDir.h"

#include "app/QuitSignals.h"
#include "app/TIntervalTimer.h"
#include "app/TOpenPictureDialog.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace {

using glimtest::FormTest;
using glimtest::FormUi;
using glimtest::TempDir;

// The window's title during a run is this prefix and the number of the picture being converted,
// e.g. "3" while the third picture's pump runs.
const QString kImagePrefix = "Zarnop : Glimtrace _ Image : ";

// Three rows of six mid-grey pixels as a 24-bit bitmap; any picture that converts will do.
std::string SmallPicture()
{
    const glimtest::Bgr grey{128, 128, 128};
    return glimtest::MakeBmp24(std::vector<std::vector<glimtest::Bgr>>(3, std::vector<glimtest::Bgr>(6, grey)));
}

class ConversionTest : public FormTest {
protected:
    // Writes p1.bmp to pcount.bmp; the frames 1.frm, 2.frm and so on are written into the same
    // folder.
    void WritePictures(int count)
    {
        for (int i = 1; i <= count; ++i)
            dir.Write(QStringLiteral("p%1.bmp").arg(i).toStdString(), SmallPicture());
    }

    bool FrameExists(int n) const
    {
        return std::filesystem::exists(dir.Path() / QStringLiteral("%1.frm").arg(n).toStdString());
    }

    // Counts from 1.frm upwards and stops at the first missing file, so with 1.frm and 2.frm
    // present it returns 2.
    int FramesWritten() const
    {
        int n = 0;
        while (FrameExists(n + 1))
            ++n;
        return n;
    }

    // Runs action at the event pump of picture n.
    void AtPump(int n, std::function<void()> action)
    {
        // Made on first use and kept as a member, so the actions stay hooked to the form for the
        // whole Convert call.
        if (!pumpActions_)
            pumpActions_.emplace(*form);
        pumpActions_->At(n, std::move(action));
    }

    // No conversion holds the window, and none is noted to close it later:
    // Exit closes it at once.
    void ExpectNoRunHoldsTheWindow()
    {
        ui->Exit1->trigger();
        EXPECT_FALSE(form->isVisible()) << "a conversion still held the window";
    }

    void Convert(const char* chosen = "p1.bmp")
    {
        // The scripted answer is what the picture dialog returns; the run ends before trigger
        // returns, so the tests read its frames straight after.
        dialogs.openAnswers.push_back(QString::fromStdString(dir.File(chosen)));
        ui->ConvertPictures1->trigger();
    }

    TempDir dir;

private:
    std::optional<glimtest::PumpActions> pumpActions_;
};

TEST_F(ConversionTest, PictureDialogOffersTheFiveEntriesOpeningOnBitmaps)
{
    // With no answer queued the dialog returns cancelled.
    ui->ConvertPictures1->trigger(); // unscripted: cancelled
    ASSERT_EQ(dialogs.openDialogs.size(), 1u);
    const glim::TOpenDialog& dialog = dialogs.openDialogs[0];
    EXPECT_EQ(dialog.Filter.split(";;"),
              QStringList({"All (*.bmp *.ico *.emf *.wmf)", "Bitmaps (*.bmp)", "Icons (*.ico)",
                           "Enhanced Metafiles (*.emf)", "Metafiles (*.wmf)"}));
    EXPECT_EQ(dialog.SelectedFilter, "Bitmaps (*.bmp)");
    EXPECT_TRUE(dialog.Preview);
    // The first dialog opens in the application's folder with no name; after a run it opens on the
    // chosen file's folder and name.
    EXPECT_EQ(dialog.StartFolder(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(dialog.StartName(), "");
}

TEST_F(ConversionTest, CancelledDialogLeavesThePlayerStoppedAndNothingElse)
{
    // The player is started first to show that even a cancelled conversion stops it.
    ui->tmr1->SetEnabled(true);
    ui->ConvertPictures1->trigger();
    EXPECT_FALSE(ui->tmr1->Enabled());
    EXPECT_EQ(form->windowTitle(), "Zarnop : Glimtrace");
    EXPECT_EQ(ui->stat1Panel->text(), "");
    ExpectNoRunHoldsTheWindow();
}

TEST_F(ConversionTest, ConvertsEveryPictureOfTheFolderAndRemembersTheFile)
{
    WritePictures(3);
    Convert("p2.bmp");
    // Only p2 was chosen, yet all three pictures of the folder gave frames.
    EXPECT_EQ(FramesWritten(), 3);
    EXPECT_EQ(form->windowTitle(), kImagePrefix + "3");
    EXPECT_EQ(ui->stat1Panel->text(), "Complete.");

    ui->ConvertPictures1->trigger(); // cancelled, but it shows where it opens
    ASSERT_EQ(dialogs.openDialogs.size(), 2u);
    EXPECT_EQ(dialogs.openDialogs[1].StartFolder(), QString::fromStdString(dir.Path().string()));
    EXPECT_EQ(dialogs.openDialogs[1].StartName(), "p2.bmp");
    ExpectNoRunHoldsTheWindow();
}

TEST_F(ConversionTest, CancelConvertFromTheMenuAtTheThirdPump)
{
    WritePictures(5);
    // The third pump comes before picture 3's frame, so 1.frm and 2.frm are kept, the title shows
    // 3 and no "Complete." is shown.
    AtPump(3, [this] { ui->CancelConvert1->trigger(); });
    Convert();
    EXPECT_EQ(FramesWritten(), 2);
    EXPECT_EQ(form->windowTitle(), kImagePrefix + "3");
    EXPECT_EQ(ui->stat1Panel->text(), "");
}

// What each later pump saw of the window while a quit was pending.
struct PumpView {
    bool visible;
    int frames;
};

// quit asks the window to close; cancelAtSecondPump also cancels the run at pump 2; expectFrames
// and expectStatus are what the run leaves.
struct QuitCase {
    const char* name;
    void (*quit)(glim::TForm1& form, const FormUi& ui);
    bool cancelAtSecondPump;
    int expectFrames;
    const char* expectStatus;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const QuitCase& c, std::ostream* os)
{
    *os << c.name;
}

void ExitMenu(glim::TForm1&, const FormUi& ui)
{
    ui.Exit1->trigger();
}

class QuitDuringRun : public ConversionTest, public testing::WithParamInterface<QuitCase> {};

TEST_P(QuitDuringRun, WindowStaysUntilTheRunReturnsThenCloses)
{
    const QuitCase& c = GetParam();
    constexpr int kPictures = 4;
    WritePictures(kPictures);
    std::vector<PumpView> views;
    // The quit is asked at pump 1; each later pump records whether the window was still shown and
    // how many frames existed.
    AtPump(1, [&] { c.quit(*form, *ui); });
    for (int n = 2; n <= kPictures; ++n)
        AtPump(n, [&, n] {
            views.push_back({form->isVisible(), FramesWritten()});
            if (c.cancelAtSecondPump && n == 2)
                ui->CancelConvert1->trigger();
        });
    Convert();

    EXPECT_TRUE(form->isVisible()) << "the window closed before the run returned";
    for (const PumpView& view : views) {
        EXPECT_TRUE(view.visible);
        // The view of pump n is at index n minus 2 and sees n minus 1 frames, e.g. pump 3 sees
        // 1.frm and 2.frm.
        EXPECT_EQ(view.frames, static_cast<int>(&view - views.data()) + 1);
    }
    EXPECT_EQ(FramesWritten(), c.expectFrames);
    EXPECT_EQ(ui->stat1Panel->text(), c.expectStatus);
    // The noted quit is carried out after the run returns, so the test waits for it instead of
    // checking at once.
    EXPECT_TRUE(glimtest::WaitUntil([&] { return !form->isVisible(); })) << "the noted quit was not carried out";
}

// In ExitThenCancel the cancel at pump 2 comes before picture 2's frame, so only 1.frm is written
// and no "Complete." shows.
INSTANTIATE_TEST_SUITE_P(
    Window, QuitDuringRun,
    testing::Values(QuitCase{"ExitMenu", ExitMenu, false, 4, "Complete."},
                    QuitCase{"CloseButton", [](glim::TForm1& f, const FormUi&) { f.close(); }, false, 4, "Complete."},
                    QuitCase{"ExitThenCancel", ExitMenu, true, 1, ""}),
    [](const auto& tc) { return std::string(tc.param.name); });

// SIGTERM and SIGHUP reach the window through QuitSignals as a quit request:
// during a run it stops at the next pump, as by Cancel Convert, so no frame
// is cut short, and the window closes once the run has returned; idle, the
// window closes at once.
class QuitSignal : public ConversionTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        ConversionTest::SetUp(); // the application first: the notifier needs its event loop
        quitSignals_ = std::make_unique<glim::QuitSignals>();
        // The signal's Quit reaches the window as the same request a close would make.
        QObject::connect(quitSignals_.get(), &glim::QuitSignals::Quit, form.get(), &glim::TForm1::QuitRequest);
    }

private:
    std::unique_ptr<glim::QuitSignals> quitSignals_;
};

TEST_P(QuitSignal, DuringARunStopsItBetweenPicturesThenCloses)
{
    WritePictures(4);
    // Raised at picture 2's pump, the run stops before that picture's frame: only 1.frm exists and
    // the title stays at 2.
    AtPump(2, [] { ::raise(GetParam()); });
    Convert();
    EXPECT_EQ(FramesWritten(), 1);
    EXPECT_EQ(form->windowTitle(), kImagePrefix + "2");
    EXPECT_EQ(ui->stat1Panel->text(), "");
    EXPECT_TRUE(glimtest::WaitUntil([&] { return !form->isVisible(); })) << "the window stayed";
}

TEST_P(QuitSignal, WhenIdleClosesTheWindow)
{
    ::raise(GetParam());
    EXPECT_TRUE(glimtest::WaitUntil([&] { return !form->isVisible(); })) << "the window stayed";
}

// glibc's sigabbrev_np names each case by the signal's short name, TERM or HUP.
INSTANTIATE_TEST_SUITE_P(Window, QuitSignal, testing::Values(SIGTERM, SIGHUP),
                         [](const auto& tc) { return std::string(::sigabbrev_np(tc.param)); });

TEST_F(ConversionTest, QuitDuringAFailingRunClosesAfterTheError)
{
    WritePictures(1);
    // The second picture cannot be read, so the run fails after 1.frm; the quit noted at pump 1 is
    // carried out after the error.
    dir.Write("p2.bmp", "BM no picture here");
    AtPump(1, [this] { ui->Exit1->trigger(); });
    Convert();
    EXPECT_EQ(FramesWritten(), 1);
    EXPECT_EQ(form->windowTitle(), kImagePrefix + "2");
    EXPECT_TRUE(glimtest::WaitUntil([&] { return !form->isVisible(); }));
}

TEST_F(ConversionTest, FailingMenuCommandAtThePumpIsDiscardedAndTheRunGoesOn)
{
    WritePictures(3);
    // The Open dialog throws at the pump; the run discards the failure and still writes all three
    // frames, and the two dialogs counted are the picture dialog and Open.
    AtPump(2, [this] {
        dialogs.throwInOpen = true;
        ui->Open1->trigger();
    });
    Convert();
    EXPECT_EQ(dialogs.openDialogs.size(), 2u) << "Open Frame did not run at the pump";
    EXPECT_EQ(FramesWritten(), 3);
    EXPECT_EQ(ui->stat1Panel->text(), "Complete.");
}

TEST_F(ConversionTest, FailingTicksAtThePumpAreDiscardedAndTheRunGoesOn)
{
    constexpr int kPictures = 4;
    WritePictures(kPictures);
    TempDir frames;
    // The opened sequence has no 1.frm, so each tick of the player fails; the slider at 1 sets a 1
    // ms interval.
    frames.Write("intro.frm", "counted, but there is no 1.frm to show");
    AtPump(1, [&] {
        dialogs.openAnswers.push_back(QString::fromStdString(frames.File("intro.frm")));
        ui->Open1->trigger(); // starts the player
        ui->TrackBar1->setValue(1);
    });
    for (int n = 2; n <= kPictures; ++n)
        AtPump(n, [] { QThread::msleep(3); }); // a tick falls due at every later pump
    int ticks = 0;
    QObject::connect(ui->tmr1, &glim::TIntervalTimer::Tick, form.get(), [&] { ++ticks; });
    Convert();
    EXPECT_GE(ticks, 1) << "no tick ran at a pump";
    EXPECT_EQ(FramesWritten(), kPictures);
    EXPECT_EQ(ui->stat1Panel->text(), "Complete.");
}

TEST_F(ConversionTest, EveryCommandStaysAvailableDuringARun)
{
    WritePictures(2);
    std::vector<QString> unavailable;
    AtPump(1, [&] {
        // Every action of the three menus is checked while the run is at its first pump.
        for (const QMenu* menu : {ui->File1, ui->Help1, ui->pm1})
            for (const QAction* a : menu->actions())
                if (!a->isEnabled() || !a->isVisible())
                    unavailable.push_back(a->text());
    });
    Convert();
    EXPECT_EQ(FramesWritten(), 2);
    // gtest streams the message only on failure, so front() is read only when the list has an
    // entry.
    EXPECT_TRUE(unavailable.empty()) << unavailable.front().toStdString();
}

TEST_F(ConversionTest, ExitOutsideARunClosesAtOnce)
{
    // With no run ever started, Exit closes the window at once.
    ExpectNoRunHoldsTheWindow();
}

} // namespace
