// The picture run on its own: the order in which it calls its hooks, where
// it stops, and that each picture takes the quality of its moment.
#include "base/Errors.h"
#include "batch/PictureRun.h"
#include "batch/TQualitySetting.h"
#include "frames/FrameFile.h"
#include "support/BmpWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using glimtest::TempDir;

constexpr unsigned kWhiteSum = 765; // blue + green + red of white: the blank of the ramp

// Pictures held in memory, named p1, p2, ...; an empty one fails to load.
class MemoryPictures : public glim::IPictureSequence {
public:
    explicit MemoryPictures(std::vector<std::string> files) : files_(std::move(files))
    {
        for (std::size_t i = 1; i <= files_.size(); ++i)
            names_.push_back(std::string("p").append(std::to_string(i)));
    }
    int32_t Count() const override { return static_cast<int32_t>(files_.size()); }
    const std::string& Name(int32_t n) const override { return names_.at(static_cast<std::size_t>(n - 1)); }
    void Load(int32_t n, glim::TBitmap& bitmap) override
    {
        const std::string& file = files_.at(static_cast<std::size_t>(n - 1));
        bitmap.LoadFromMemory(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    }

private:
    std::vector<std::string> files_;
    std::vector<std::string> names_;
};

// The text of Flat() at `quality`: one line of 12 / quality blanks.
std::string FlatArt(int32_t quality)
{
    std::string text = "\r\n";
    text.append(static_cast<std::size_t>(12 / quality), ' ');
    return text;
}

// 13 pixels wide, two rows: 12 / quality characters on one line.
std::string Flat()
{
    return glimtest::MakeBmp24FromSums(std::vector<std::vector<unsigned>>(2, std::vector<unsigned>(13, kWhiteSum)));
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
                log.push_back("start:" + std::to_string(p.Number) + "/" + std::to_string(p.Count) + " " + p.Name +
                              (written ? "+written" : ""));
            },
            .Quality = [this] { return qualities.empty() ? glim::kDefaultQuality : qualities.at(qualityCalls++); },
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

    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(TempDir::Read(dir.Path() / glim::FrameFileName(n)),
                  FlatArt(recorder.qualities[static_cast<std::size_t>(n - 1)]))
            << n;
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

TEST(PictureRun, RunsWithoutHooksAtTheDefaultQuality)
{
    const TempDir dir;
    glim::TAsciiArt art;
    MemoryPictures pictures({Flat()});

    EXPECT_EQ(glim::PictureRun(art, {}).Run(pictures, dir.Path().string()), glim::PictureRunEnd::Complete);

    EXPECT_EQ(TempDir::Read(dir.Path() / "1.frm"), FlatArt(glim::kDefaultQuality));
}

} // namespace
