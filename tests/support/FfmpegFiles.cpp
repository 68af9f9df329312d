/*
 * Wraps the ffmpeg command through RunProcess. RunFfmpeg prepends fixed options and records a
 * non-zero exit as a test failure. MakeTestPattern renders the lavfi test source into a file in a
 * temporary folder. ExtractBmpFrames decodes a file into numbered BMP files and collects their
 * paths.
 */
#include "support/FfmpegFiles.h"

#include "support/ProcessRun.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace glimtest {

namespace {

constexpr const char* kPatternSize = "64x48";
constexpr int kPatternRate = 2;

} // namespace

std::string RunFfmpeg(std::vector<std::string> args)
{
    // -nostdin stops ffmpeg reading the terminal, -v error limits standard error to errors, and -y
    // overwrites existing files.
    args.insert(args.begin(), {GLIM_FFMPEG_PATH, "-nostdin", "-v", "error", "-y"});
    const ProcessResult run = RunProcess(args);
    // EXPECT rather than ASSERT, so standard error is still returned after a failure.
    EXPECT_EQ(run.status, 0) << testing::PrintToString(args) << "\n" << run.err;
    return run.err;
}

std::string MakeTestPattern(const TempDir& dir, const std::string& name, int frames,
                            const std::vector<std::string>& outputArgs)
{
    const std::string output = dir.File(name);
    std::vector<std::string> args = {"-f", "lavfi", "-i",
                                     std::string("testsrc=size=") + kPatternSize + ":rate=" +
                                         std::to_string(kPatternRate),
                                     "-frames:v", std::to_string(frames)};
    args.insert(args.end(), outputArgs.begin(), outputArgs.end());
    args.push_back(output);
    RunFfmpeg(args);
    return output;
}

std::vector<std::string> ExtractBmpFrames(const TempDir& dir, const std::string& source)
{
    const std::filesystem::path folder = dir.Path() / (std::filesystem::path(source).filename().string() + ".frames");
    std::filesystem::create_directories(folder);
    // Passthrough keeps each decoded frame without duplicating or dropping any; %d numbers the
    // files from 1.
    RunFfmpeg({"-i", source, "-fps_mode", "passthrough", "-pix_fmt", "bgr24", (folder / "%d.bmp").string()});
    std::vector<std::string> frames;
    // Collects paths up to the first missing number.
    for (int n = 1; std::filesystem::exists(folder / (std::to_string(n) + ".bmp")); ++n)
        frames.push_back((folder / (std::to_string(n) + ".bmp")).string());
    return frames;
}

} // namespace glimtest
