/*
 * Turns a video's frames, or BMP files, into the texts the program's conversion gives, so media
 * tests can compare the two. RunFrames opens the file as MediaFrames and hands it to RunSequence,
 * which runs a PictureRun with TAsciiArt into a new folder and reads back every frame file in
 * order. TextsOfBmps applies TextOfBmp to each BMP in turn.
 */
#include "MediaTestSupport.h"

#include "batch/PictureRun.h"
#include "converter/TAsciiArt.h"
#include "frames/FrameFile.h"
#include "media/MediaFrames.h"
#include "support/RunText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

namespace mediatest {

glim::MediaRunOptions Options(double fps, double start, std::optional<double> duration, std::int32_t columns)
{
    glim::MediaRunOptions options;
    options.fps = fps;
    options.start = start;
    options.duration = duration;
    options.columns = columns;
    return options;
}

std::vector<std::string> RunFrames(const glimtest::TempDir& dir, const std::string& source,
                                   const glim::MediaRunOptions& options, std::int32_t quality)
{
    glim::media::MediaFrames frames(source, options);
    return RunSequence(dir, frames, quality);
}

std::vector<std::string> RunSequence(const glimtest::TempDir& dir, glim::IPictureSequence& frames,
                                     std::int32_t quality)
{
    // The counter gives each call its own folder under the same TempDir (run1, run2, …), so
    // earlier runs' files never mix in.
    static std::atomic<int> runs{0};
    const std::filesystem::path folder = dir.Path() / ("run" + std::to_string(++runs));
    std::filesystem::create_directories(folder);
    glim::TAsciiArt art;
    // Only the quality hook is set, answering the given quality for every frame.
    glim::PictureRun run(art, glim::PictureRunHooks{{}, {}, {}, {}, [quality] { return quality; }, {}, {}});
    EXPECT_EQ(run.Run(frames, folder.string()), glim::PictureRunEnd::Complete);
    std::vector<std::string> texts;
    for (int32_t n = 1; n <= run.Written(); ++n)
        texts.push_back(glimtest::TempDir::Read(folder / glim::FrameFileName(n)));
    // After, say, 3 written frames, no fourth file may exist, so Written counts every file the run
    // made.
    EXPECT_FALSE(std::filesystem::exists(folder / glim::FrameFileName(run.Written() + 1)));
    return texts;
}

std::string TextOfBmp(const std::string& bmp, std::int32_t quality)
{
    return glimtest::RunTextOfBmp(bmp, quality);
}

std::vector<std::string> TextsOfBmps(const std::vector<std::string>& bmps, std::int32_t quality)
{
    std::vector<std::string> texts;
    for (const std::string& bmp : bmps)
        texts.push_back(TextOfBmp(bmp, quality));
    return texts;
}

} // namespace mediatest
