// The picture run on its own: the order in which it calls its hooks, where
// it stops, and that each picture takes the quality of its moment.
#include "base/Errors.h"
#include "batch/PictureRun.h"
#include "batch/TQualitySetting.h"
#include "frames/ColourFile.h"
#include "frames/FrameFile.h"
#include "support/BmpWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using glimtest::TempDir;

constexpr unsigned kWhiteSum = 765; // blue + green + red of white: the blank of the ramp

// Pictures held in memory, named p1, p2, ...; an empty one fails to load.
// Like a video's frames, they may not tell their count before the run, and
// may end in an error instead of a last picture.
class MemoryPictures : public glim::IPictureSequence {
public:
    explicit MemoryPictures(std::vector<std::string> files, bool countKnown = true, bool endsEarly = false)
        : files_(std::move(files)), countKnown_(countKnown), endsEarly_(endsEarly)
    {
        for (std::size_t i = 1; i <= files_.size(); ++i)
            names_.push_back(std::string("p").append(std::to_string(i)));
    }
    std::optional<int32_t> Count() const override
    {
        return countKnown_ ? std::optional<int32_t>(static_cast<int32_t>(files_.size())) : std::nullopt;
    }
    bool Has(int32_t n) override
    {
        asked.push_back(n);
        const bool has = static_cast<std::size_t>(n) <= files_.size();
        if (!has && endsEarly_)
            throw glim::EEndedEarly(n - 1);
        return has;
    }
    const std::string& Name(int32_t n) const override { return names_.at(static_cast<std::size_t>(n - 1)); }
    void Load(int32_t n, glim::TBitmap& bitmap, const glim::PictureUse& use) override
    {
        uses.push_back(use.resolution);
        rows.push_back(use.rowsPerLine);
        everyRow.push_back(use.everyRow);
        const std::string& file = files_.at(static_cast<std::size_t>(n - 1));
        bitmap.LoadFromMemory(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    }

    std::vector<int32_t> asked; // the numbers Has was asked about
    std::vector<int32_t> uses;  // the resolution each Load was told
    std::vector<std::int64_t> rows; // and the rows a line stands for
    std::vector<bool> everyRow;     // and whether it reads them all

private:
    std::vector<std::string> files_;
    std::vector<std::string> names_;
    bool countKnown_;
    bool endsEarly_;
};

// The text of Flat() at `quality`: one line of 12 / quality blanks.
std::string FlatArt(int32_t quality)
{
    std::string text = "\r\n";
    text.append(static_cast<std::size_t>(12 / quality), ' ');
    return text;
}

// 13 pixels wide, `height` rows: 12 / quality characters a line.
std::string Flat(std::size_t height = 2)
{
    return glimtest::MakeBmp24FromSums(
        std::vector<std::vector<unsigned>>(height, std::vector<unsigned>(13, kWhiteSum)));
}

// Records every hook call as "announce:N", "pump", "keep" or
// "start:N/COUNT NAME", the last with "+written" when picture N's frame is
// already on disk then.
struct Recorder {
    explicit Recorder(const TempDir& folder) : dir(folder) {}

    const TempDir& dir;
    std::vector<std::string> log;
    int stopAtKeep = 0; // KeepGoing answers false on this call (from 1)
    int keeps = 0;
    std::vector<int32_t> qualities;
    std::size_t qualityCalls = 0;

    glim::PictureRunHooks Hooks()
    {
        return {
            .Announce = [this](int32_t n) { log.push_back("announce:" + std::to_string(n)); },
            .Pump = [this] { log.push_back("pump"); },
            .KeepGoing = [this] { log.push_back("keep"); return ++keeps != stopAtKeep; },
            .Starting = [this](const glim::PictureProgress& p) {
                const bool written = std::filesystem::exists(dir.Path() / glim::FrameFileName(p.Number));
                const std::string count = p.Count ? std::to_string(*p.Count) : "?";
                log.push_back("start:" + std::to_string(p.Number) + "/" + count + " " + p.Name +
                              (written ? "+written" : ""));
            },
            .Quality = [this] { return qualities.empty() ? glim::kDefaultQuality : qualities.at(qualityCalls++); },
            .RowsPerLine = {},
            .Convert = {},
        };
    }
};

TEST(PictureRun, EachPictureIsAnnouncedPumpedTestedStartedThenWritten)
{
    const TempDir dir;
    Recorder recorder{dir};
    glim::TAsciiArt art;
    MemoryPictures pictures({Flat(), Flat()});

    EXPECT_EQ(glim::PictureRun(art, recorder.Hooks()).Run(pictures, dir.Path().string()), glim::PictureRunEnd::Complete);

    const std::vector<std::string> log{"announce:1", "pump", "keep", "start:1/2 p1",
                                       "announce:2", "pump", "keep", "start:2/2 p2"};
    EXPECT_EQ(recorder.log, log);
    EXPECT_EQ(TempDir::Read(dir.Path() / "2.frm"), FlatArt(glim::kDefaultQuality));
}

TEST(PictureRun, StopsWhereKeepGoingSaysNo)
{
    const TempDir dir;
    Recorder recorder{dir};
    recorder.stopAtKeep = 2;
    glim::TAsciiArt art;
    MemoryPictures pictures({Flat(), Flat(), Flat()});

    EXPECT_EQ(glim::PictureRun(art, recorder.Hooks()).Run(pictures, dir.Path().string()), glim::PictureRunEnd::Cancelled);

    EXPECT_EQ(recorder.log.back(), "keep");
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "1.frm"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "2.frm"));
}

TEST(PictureRun, EachPictureTakesTheQualityOfItsMoment)
{
    const TempDir dir;
    Recorder recorder{dir};
    recorder.qualities = {6, 1, 4};
    glim::TAsciiArt art;
    MemoryPictures pictures({Flat(), Flat(), Flat()});

    glim::PictureRun(art, recorder.Hooks()).Run(pictures, dir.Path().string());

    // The sequence is told the quality the picture will be converted at,
    // and the rows of the window's layout at that quality.
    EXPECT_EQ(pictures.uses, recorder.qualities);
    EXPECT_EQ(pictures.rows, (std::vector<std::int64_t>{9, 2, 6}));
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(TempDir::Read(dir.Path() / glim::FrameFileName(n)),
                  FlatArt(recorder.qualities[static_cast<std::size_t>(n - 1)]))
            << n;
}

// Cells of another shape: the hook gives the rows at each picture's
// quality, the sequence fills in those rows and the text has their lines.
TEST(PictureRun, RowsPerLineLaysEachPictureOutAtItsQuality)
{
    constexpr std::size_t kHeight = 12;
    const TempDir dir;
    Recorder recorder{dir};
    recorder.qualities = {1, 3};
    glim::PictureRunHooks hooks = recorder.Hooks();
    std::vector<int32_t> asked;
    hooks.RowsPerLine = [&asked](int32_t quality) {
        asked.push_back(quality);
        return std::int64_t{2} * quality;
    };
    glim::TAsciiArt art;
    MemoryPictures pictures({Flat(kHeight), Flat(kHeight)});

    glim::PictureRun(art, hooks).Run(pictures, dir.Path().string());

    EXPECT_EQ(asked, recorder.qualities);
    EXPECT_EQ(pictures.rows, (std::vector<std::int64_t>{2, 6}));
    for (int n = 1; n <= 2; ++n) {
        const int32_t quality = recorder.qualities[static_cast<std::size_t>(n - 1)];
        std::string lines;
        for (std::size_t line = 0; line < kHeight / static_cast<std::size_t>(2 * quality); ++line)
            lines += FlatArt(quality);
        EXPECT_EQ(TempDir::Read(dir.Path() / glim::FrameFileName(n)), lines) << n;
    }
}

// A style of the caller's own: the hook gets each loaded picture in the
// layout of the picture's quality and rows, its text becomes the frame,
// and the sequence is told that every row is read.
TEST(PictureRun, AConvertHookWritesItsOwnTextOfTheLayout)
{
    constexpr std::size_t kHeight = 12;
    const TempDir dir;
    Recorder recorder{dir};
    recorder.qualities = {1, 3};
    glim::PictureRunHooks hooks = recorder.Hooks();
    hooks.RowsPerLine = [](int32_t quality) { return std::int64_t{2} * quality; };
    std::string text;
    hooks.Convert = [&text](const glim::TBitmap& bitmap, const glim::TextLayout& layout) {
        text = std::to_string(bitmap.Height()) + " rows: " + std::to_string(layout.lines) + " x " +
               std::to_string(layout.characters) + " of " + std::to_string(layout.rowsPerLine);
        return glim::OwnConversion{text};
    };
    glim::TAsciiArt art;
    MemoryPictures pictures({Flat(kHeight), Flat(kHeight)});

    glim::PictureRun(art, hooks).Run(pictures, dir.Path().string());

    EXPECT_EQ(pictures.everyRow, (std::vector<bool>{true, true}));
    EXPECT_EQ(TempDir::Read(dir.Path() / glim::FrameFileName(1)), "12 rows: 6 x 12 of 2");
    EXPECT_EQ(TempDir::Read(dir.Path() / glim::FrameFileName(2)), "12 rows: 2 x 4 of 6");

    // Without the hook the ramp converts, reading only each line's first row.
    Recorder plain{dir};
    MemoryPictures ramp({Flat(kHeight)});
    glim::PictureRun(art, plain.Hooks()).Run(ramp, dir.Path().string());
    EXPECT_EQ(ramp.everyRow, std::vector<bool>{false});
    // 12 rows in lines of the window's 5 at the default quality.
    EXPECT_EQ(TempDir::Read(dir.Path() / glim::FrameFileName(1)),
              FlatArt(glim::kDefaultQuality) + FlatArt(glim::kDefaultQuality) + FlatArt(glim::kDefaultQuality));
}

// A conversion with colours: they go beside the frame as its colour file,
// made for the frame's text; one without leaves no colour file.
TEST(PictureRun, AConvertHooksColoursGoBesideTheirFrame)
{
    const TempDir dir;
    Recorder recorder{dir};
    glim::PictureRunHooks hooks = recorder.Hooks();
    const std::string text = "\r\nab\r\ncd";
    const glim::ColourGrid grid{2, 2, {{0x102030, 0xF0E0D0}, {1, 2}, {3, 4}, {0xFFFFFF, 0}}};
    int call = 0;
    hooks.Convert = [&](const glim::TBitmap&, const glim::TextLayout&) {
        return glim::OwnConversion{text, ++call == 1 ? &grid : nullptr};
    };
    glim::TAsciiArt art;
    MemoryPictures pictures({Flat(12), Flat(12)});

    glim::PictureRun(art, hooks).Run(pictures, dir.Path().string());

    const std::string first = (dir.Path() / glim::FrameFileName(1)).string();
    EXPECT_EQ(glim::ColourFile::Read(glim::ColourFile::PathBeside(first), glim::ReadFrameFile(first)), grid);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / glim::ColourFile::Name(2)));
}

TEST(PictureRun, AFailingPictureEndsTheRunAndKeepsTheFramesBefore)
{
    const TempDir dir;
    Recorder recorder{dir};
    glim::TAsciiArt art;
    MemoryPictures pictures({Flat(), "", Flat()});

    EXPECT_THROW(glim::PictureRun(art, recorder.Hooks()).Run(pictures, dir.Path().string()), glim::Exception);

    EXPECT_EQ(recorder.log.back(), "start:2/3 p2");
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "1.frm"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "2.frm"));
}

TEST(PictureRun, ASequenceOfUnknownCountRunsUntilItHasNoMorePictures)
{
    const TempDir dir;
    Recorder recorder{dir};
    glim::TAsciiArt art;
    MemoryPictures pictures({Flat(), Flat()}, false);
    glim::PictureRun run(art, recorder.Hooks());

    EXPECT_EQ(run.Run(pictures, dir.Path().string()), glim::PictureRunEnd::Complete);

    const std::vector<std::string> log{"announce:1", "pump", "keep", "start:1/? p1",
                                       "announce:2", "pump", "keep", "start:2/? p2"};
    EXPECT_EQ(recorder.log, log);
    EXPECT_EQ(pictures.asked, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(run.Written(), 2);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "3.frm"));
}

// Whether each frame is written at once or behind the next picture's
// conversion, a run that ends early counts the frames it wrote, and a frame
// that cannot be written (its name taken by a folder) ends the run with its
// own error, before any later picture's.
TEST(PictureRun, WrittenCountsTheFramesOfACancelledOrFailedRun)
{
    enum class Ends { Complete, Cancelled, Fails, FailsWriting };
    struct Case {
        const char* what;
        int stopAtKeep;
        bool endsEarly;
        std::vector<std::string> files;
        bool secondFrameTaken; // 2.frm is a folder
        Ends ends;
        int32_t written;
    };
    const Case cases[] = {
        {"cancelled before the second", 2, false, {Flat(), Flat(), Flat()}, false, Ends::Cancelled, 1},
        {"second fails to load", 0, false, {Flat(), "", Flat()}, false, Ends::Fails, 1},
        {"sequence ends early", 0, true, {Flat(), Flat()}, false, Ends::Fails, 2},
        {"second cannot be written", 0, false, {Flat(), Flat(), Flat()}, true, Ends::FailsWriting, 1},
        {"last cannot be written", 0, false, {Flat(), Flat()}, true, Ends::FailsWriting, 1},
        {"second cannot be written, third fails to load", 0, false, {Flat(), Flat(), ""}, true, Ends::FailsWriting, 1},
    };
    for (const bool writeBehind : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (writeBehind ? ", written behind" : ", written at once"));
            const TempDir dir;
            if (c.secondFrameTaken)
                std::filesystem::create_directory(dir.Path() / glim::FrameFileName(2));
            Recorder recorder{dir};
            recorder.stopAtKeep = c.stopAtKeep;
            glim::PictureRunHooks hooks = recorder.Hooks();
            hooks.WriteBehind = writeBehind;
            glim::TAsciiArt art;
            MemoryPictures pictures(c.files, false, c.endsEarly);
            glim::PictureRun run(art, hooks);
            Ends ends = Ends::Complete;
            try {
                ends = run.Run(pictures, dir.Path().string()) == glim::PictureRunEnd::Cancelled ? Ends::Cancelled
                                                                                                 : Ends::Complete;
            } catch (const glim::EFCreateError&) {
                ends = Ends::FailsWriting;
            } catch (const glim::Exception&) {
                ends = Ends::Fails;
            }
            EXPECT_EQ(ends, c.ends);
            EXPECT_EQ(run.Written(), c.written);
            EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path() / glim::FrameFileName(c.written)));
            EXPECT_FALSE(std::filesystem::is_regular_file(dir.Path() / glim::FrameFileName(c.written + 1)));
            EXPECT_FALSE(std::filesystem::exists(dir.Path() / glim::FrameFileName(c.written + 2)));
        }
    }
}

TEST(PictureRun, RunsWithoutHooksAtTheDefaultQuality)
{
    const TempDir dir;
    glim::TAsciiArt art;
    MemoryPictures pictures({Flat()});

    EXPECT_EQ(glim::PictureRun(art, {}).Run(pictures, dir.Path().string()), glim::PictureRunEnd::Complete);

    EXPECT_EQ(TempDir::Read(dir.Path() / "1.frm"), FlatArt(glim::kDefaultQuality));
}

} // namespace
