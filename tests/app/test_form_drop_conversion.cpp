// A video, an animated GIF or a picture dropped on the window: converted at
// the current quality by the run Convert Pictures uses, into the folder
// beside it, and then played; refusals and errors named in the status bar.
// The clips are made here with the ffmpeg command.
#include "AppTestSupport.h"
#include "support/BmpWriter.h"
#include "support/FfmpegFiles.h"
#include "support/RunText.h"
#include "support/TempDir.h"

#include "app/DropUse.h"
#include "frames/FrameFile.h"

#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using glimtest::FormTest;
using glimtest::TempDir;

const QString kImagePrefix = QString::fromUtf8(glim::kImageCaptionPrefix);
const QString kFramePrefix = "Zarnop : Glimtrace - Frame : ";
const QString kFirstFrameCaption = kFramePrefix + "1";
const QString kComplete = "Complete.";
constexpr int kPlayedMs = 300;

class DropConversionTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        QObject::connect(form.get(), &QWidget::windowTitleChanged, form.get(),
                         [this](const QString& title) { captions << title; });
    }

    // The frame files of folder (beside the sources), 1.frm up to the first
    // one missing.
    std::vector<std::string> Frames(const std::string& folder) const
    {
        std::vector<std::string> texts;
        for (int n = 1; std::filesystem::exists(dir.Path() / folder / glim::FrameFileName(n)); ++n)
            texts.push_back(TempDir::Read(dir.Path() / folder / glim::FrameFileName(n)));
        return texts;
    }

    QStringList ImageCaptions() const { return captions.filter(kImagePrefix); }

    // Opens and plays a sequence of two frames, as the window may be doing
    // when something is dropped on it.
    void PlayASequence()
    {
        std::filesystem::create_directory(dir.Path() / "playing");
        dir.Write("playing/1.frm", "one");
        dir.Write("playing/2.frm", "two");
        form->OpenFramePath(dir.File("playing"));
        ASSERT_TRUE(ui->tmr1->Enabled());
    }

    // Whether the label shows a frame of the sequence PlayASequence plays.
    bool ShowsPlayingFrame() const
    {
        const std::string text = ui->Label1->Text();
        return text == glim::ReadFrameFile(dir.File("playing/1.frm")) ||
               text == glim::ReadFrameFile(dir.File("playing/2.frm"));
    }

    // A drop that stops before any frame leaves the sequence playing: the
    // next tick shows one of its frames.
    void ExpectStillPlaying()
    {
        EXPECT_TRUE(ui->tmr1->Enabled());
        const qsizetype before = captions.size();
        ASSERT_TRUE(glimtest::WaitUntil([&] { return captions.size() > before; }));
        EXPECT_TRUE(ShowsPlayingFrame()) << ui->Label1->Text();
    }

    // The new sequence was not opened.
    void ExpectNotPlaying()
    {
        glimtest::Pump(100); // a started timer would have ticked by now
        EXPECT_FALSE(ui->tmr1->Enabled());
        EXPECT_FALSE(captions.contains(kFirstFrameCaption));
        // Nor anything else: Start / Stop finds no frames to play.
        ui->Stop1->trigger();
        ASSERT_TRUE(glimtest::WaitUntil([&] { return !ui->tmr1->Enabled(); }));
        EXPECT_FALSE(captions.contains(kFirstFrameCaption));
    }

    // No conversion holds the window: Exit closes it at once.
    void ExpectNoRunHoldsTheWindow()
    {
        ui->Exit1->trigger();
        EXPECT_FALSE(form->isVisible()) << "a conversion still held the window";
    }

    TempDir dir;
    QStringList captions;

};

QStringList Numbered(const QString& prefix, int count)
{
    QStringList list;
    for (int n = 1; n <= count; ++n)
        list << prefix + QString::number(n);
    return list;
}

// --- what a drop is for ---------------------------------------------------------

TEST(DropUse, FoldersAndFrameFilesOpenEverythingElseConverts)
{
    const TempDir dir;
    std::filesystem::create_directory(dir.Path() / "seq");
    std::filesystem::create_directory_symlink(dir.Path() / "seq", dir.Path() / "link.mp4");
    dir.Write("clip", "x");
    const struct {
        std::string path;
        glim::DropUse use;
    } cases[] = {
        {dir.File("seq"), glim::DropUse::OpenSequence},
        {dir.File("link.mp4"), glim::DropUse::OpenSequence},
        {dir.File("seq/3.frm"), glim::DropUse::OpenSequence}, // missing: it fails as Open Frame does
        {dir.File("seq/3.FRM"), glim::DropUse::OpenSequence},
        {dir.File("clip.mp4"), glim::DropUse::Convert},
        {dir.File("clip"), glim::DropUse::Convert},
        {dir.File("3.frm.gif"), glim::DropUse::Convert},
        {dir.File("picture.bmp"), glim::DropUse::Convert},
    };
    for (const auto& c : cases)
        EXPECT_EQ(glim::DropUseOf(c.path), c.use) << c.path;
}

// --- a drop that converts ------------------------------------------------------------

struct SourceCase {
    const char* name;
    // Makes the source in the folder; returns its path.
    std::function<std::string(const TempDir& dir)> make;
    const char* folder; // where its frames go
    int frames;
    int interval; // the slider's after the drop: the source's own, or where it was
};

void PrintTo(const SourceCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string SmallBmp()
{
    std::vector<std::vector<glimtest::Bgr>> rows(6, std::vector<glimtest::Bgr>(9, glimtest::Bgr{40, 90, 200}));
    rows[2][4] = glimtest::Bgr{250, 250, 250};
    return glimtest::MakeBmp24(rows);
}

constexpr int kPatternInterval = 500; // the test pattern's 2 frames a second
constexpr int kSliderBefore = 120;    // set before the drop

const SourceCase kSources[] = {
    {"Video", [](const TempDir& d) { return glimtest::MakeTestPattern(d, "clip.mp4", 4, {"-pix_fmt", "yuv420p"}); },
     "clip", 4, kPatternInterval},
    {"AnimatedGif", [](const TempDir& d) { return glimtest::MakeTestPattern(d, "moving.gif", 3); }, "moving", 3,
     kPatternInterval},
    {"Picture", [](const TempDir& d) { return glimtest::MakeTestPattern(d, "still.png", 1, {"-update", "1"}); },
     "still", 1, kSliderBefore},
    {"Bitmap", [](const TempDir& d) { return d.Write("dot.bmp", SmallBmp()); }, "dot", 1, kSliderBefore},
};

class DropSource : public DropConversionTest, public testing::WithParamInterface<SourceCase> {};

// The quality is stepped to 2 first: the drop converts at the current one.
TEST_P(DropSource, ConvertsEveryFrameAtTheCurrentQualityThenPlaysThem)
{
    constexpr int kQuality = 2;
    const SourceCase& c = GetParam();
    const std::string source = c.make(dir);
    std::vector<std::string> expected;
    if (c.frames == 1 && source.ends_with(".bmp"))
        expected.push_back(glimtest::RunTextOfBmp(source, kQuality));
    else
        for (const std::string& bmp : glimtest::ExtractBmpFrames(dir, source))
            expected.push_back(glimtest::RunTextOfBmp(bmp, kQuality));
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(c.frames));
    ui->ud1->DownButton()->click();
    ASSERT_EQ(ui->stat1Panel->text(), QString("Quality = %1").arg(kQuality));
    PlayASequence();
    ui->TrackBar1->setValue(kSliderBefore);
    std::vector<bool> timerAtPumps;
    glimtest::PumpActions pumps(*form);
    for (int n = 1; n <= c.frames; ++n)
        pumps.At(n, [&] { timerAtPumps.push_back(ui->tmr1->Enabled()); });
    captions.clear();

    const glimtest::DropOutcome drop = glimtest::DropFileOnForm(*form, source);

    EXPECT_TRUE(drop.dropAccepted);
    EXPECT_EQ(drop.action, Qt::CopyAction);
    EXPECT_EQ(timerAtPumps, std::vector<bool>(static_cast<std::size_t>(c.frames), false));
    EXPECT_EQ(ImageCaptions(), Numbered(kImagePrefix, c.frames));
    EXPECT_EQ(ui->stat1Panel->text(), kComplete);
    EXPECT_EQ(Frames(c.folder), expected);
    // Then it plays, as Open Frame of its first frame would: its folder's
    // frames, all of them (the captions wrap after the last).
    EXPECT_TRUE(ui->tmr1->Enabled());
    ASSERT_TRUE(glimtest::WaitUntil([&] { return captions.contains(kFirstFrameCaption); }))
        << captions.join(", ").toStdString();
    EXPECT_EQ(ui->Label1->Text(), glim::ReadFrameFile((dir.Path() / c.folder / "1.frm").string()));
    // At the source's speed: the slider moved as a user would move it, and
    // the timer follows it.
    EXPECT_EQ(ui->TrackBar1->value(), c.interval);
    EXPECT_EQ(ui->tmr1->Interval(), c.interval);
    // The title changes only between frames: a single frame's shows once.
    QStringList played = Numbered(kFramePrefix, c.frames);
    if (c.frames > 1)
        played << kFirstFrameCaption;
    ui->TrackBar1->setValue(1);
    const qsizetype afterRun = captions.lastIndexOf(kImagePrefix + QString::number(c.frames)) + 1;
    // Long enough for many ticks at 1 ms; it ends early once more came.
    glimtest::WaitUntil([&] { return captions.size() - afterRun > played.size(); }, kPlayedMs);
    EXPECT_EQ(captions.mid(afterRun, played.size()), played) << captions.join(", ").toStdString();
    if (c.frames == 1) {
        EXPECT_EQ(captions.size() - afterRun, 1) << captions.join(", ").toStdString();
    }
    ExpectNoRunHoldsTheWindow();
}

INSTANTIATE_TEST_SUITE_P(Window, DropSource, testing::ValuesIn(kSources),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(DropConversionTest, CancelConvertAtAPumpKeepsTheFramesBeforeAndPlaysNothing)
{
    const std::string clip = glimtest::MakeTestPattern(dir, "clip.mkv", 5);
    glimtest::PumpActions pumps(*form);
    pumps.At(3, [&] { ui->CancelConvert1->trigger(); });

    glimtest::DropFileOnForm(*form, clip);

    EXPECT_EQ(Frames("clip").size(), 2u);
    EXPECT_EQ(form->windowTitle(), kImagePrefix + "3");
    EXPECT_EQ(ui->stat1Panel->text(), "");
    ExpectNotPlaying();
    ExpectNoRunHoldsTheWindow();
}

// A quit during the run is only noted: the run goes to its end, the window
// closes after it.
TEST_F(DropConversionTest, ExitDuringTheRunClosesTheWindowAfterIt)
{
    const std::string clip = glimtest::MakeTestPattern(dir, "clip.mkv", 3);
    std::vector<bool> visibleAtPumps;
    glimtest::PumpActions pumps(*form);
    pumps.At(1, [&] { ui->Exit1->trigger(); });
    for (int n = 2; n <= 3; ++n)
        pumps.At(n, [&] { visibleAtPumps.push_back(form->isVisible()); });

    glimtest::DropFileOnForm(*form, clip);

    EXPECT_EQ(visibleAtPumps, std::vector<bool>(2, true));
    EXPECT_EQ(Frames("clip").size(), 3u);
    EXPECT_EQ(ui->stat1Panel->text(), kComplete);
    EXPECT_TRUE(glimtest::WaitUntil([&] { return !form->isVisible(); })) << "the noted quit was not carried out";
}

// --- refusals and errors --------------------------------------------------------------

TEST_F(DropConversionTest, AFolderThatHoldsASequenceIsRefusedAndKept)
{
    const std::string clip = glimtest::MakeTestPattern(dir, "clip.mp4", 3);
    std::filesystem::create_directory(dir.Path() / "clip");
    dir.Write("clip/1.frm", "old");
    PlayASequence();

    glimtest::DropFileOnForm(*form, clip);

    EXPECT_EQ(ui->stat1Panel->text(), "Cannot convert clip.mp4: clip/ already holds frame files");
    EXPECT_EQ(Frames("clip"), std::vector<std::string>{"old"});
    EXPECT_TRUE(ImageCaptions().isEmpty());
    ExpectStillPlaying();
    ExpectNoRunHoldsTheWindow();
}

struct BadSource {
    const char* name;
    std::function<std::string(const TempDir& dir)> make; // returns the file's path
    // The status text, given the number of frame files kept.
    std::function<QString(std::size_t kept)> status;
    bool runStarts; // frames were written, and the player stopped for them
};

void PrintTo(const BadSource& c, std::ostream* os)
{
    *os << c.name;
}

// A name that markup would read as something else: it shows as it is.
const char* const kMarkupName = "<b>notes&amp; <i>.mp4";

const BadSource kBadSources[] = {
    {"TextNamedMp4", [](const TempDir& d) { return d.Write(kMarkupName, "These are words, not a video.\n"); },
     [](std::size_t) { return QString("Cannot convert %1: neither a picture nor a video").arg(kMarkupName); },
     false},
    {"SoundOnly",
     [](const TempDir& d) {
         glimtest::RunFfmpeg({"-f", "lavfi", "-i", "sine=duration=0.5", d.File("sound.m4a")});
         return d.File("sound.m4a");
     },
     [](std::size_t) { return QString("Cannot convert sound.m4a: no video stream"); }, false},
    // Opening a FIFO waits for a writer: the window must not. Should it try,
    // writers come for a while (so a faulty window fails this test instead
    // of hanging it), each giving it an empty stream.
    {"Fifo",
     [](const TempDir& d) {
         const std::string path = d.File("pipe.mp4");
         ::mkfifo(path.c_str(), 0600);
         std::thread([path] {
             constexpr auto kStep = std::chrono::milliseconds(100);
             constexpr int kSteps = 100;
             for (int i = 0; i < kSteps; ++i) {
                 std::this_thread::sleep_for(kStep);
                 const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                 if (fd >= 0)
                     ::close(fd); // every open that waits gets its writer and an empty stream
             }
         }).detach();
         return path;
     },
     [](std::size_t) { return QString("Cannot convert pipe.mp4: not a regular file"); }, false},
    {"CutClip",
     [](const TempDir& d) {
         const std::string whole = TempDir::Read(glimtest::MakeTestPattern(d, "whole.mkv", 30, {"-g", "5"}));
         return d.Write("cut.mkv", whole.substr(0, whole.size() / 2));
     },
     [](std::size_t kept) {
         return QString("cut.mkv: ended early after frame %1; its frames are kept in cut/").arg(kept);
     },
     true},
};

class DropBadSource : public DropConversionTest, public testing::WithParamInterface<BadSource> {};

TEST_P(DropBadSource, ShowsItsReasonNamingTheFile)
{
    const BadSource& c = GetParam();
    const std::string source = c.make(dir);
    const std::string folder = std::filesystem::path(source).stem().string();
    PlayASequence();

    glimtest::DropFileOnForm(*form, source);

    const std::size_t kept = Frames(folder).size();
    EXPECT_EQ(ui->stat1Panel->textFormat(), Qt::PlainText);
    EXPECT_EQ(ui->stat1Panel->text(), c.status(kept));
    if (c.runStarts) {
        EXPECT_GT(kept, 0u);
        EXPECT_FALSE(ui->tmr1->Enabled());
        // Start / Stop plays the sequence that played before, not the cut
        // clip's frames.
        ui->Stop1->trigger();
        ExpectStillPlaying();
    } else {
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / folder)) << "a folder was made for nothing";
        ExpectStillPlaying();
    }
    ExpectNoRunHoldsTheWindow();
}

INSTANTIATE_TEST_SUITE_P(Window, DropBadSource, testing::ValuesIn(kBadSources),
                         [](const auto& tc) { return std::string(tc.param.name); });

} // namespace
