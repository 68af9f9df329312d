// glimtrace-cli and glimtrace-cli-media, run as separate programs: the runs
// that need no FFmpeg never load its libraries (the dynamic loader's own
// report, LD_DEBUG=files, which follows an exec too), the others are
// handed over and give what glimtrace-cli-media gives, and the hand-over
// finds glimtrace-cli-media from glimtrace-cli's real path alone.
#include "frames/FrameFile.h"
#include "support/BmpWriter.h"
#include "support/FfmpegFiles.h"
#include "support/ProcessRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using glimtest::TempDir;

// The loader names each library it loads in a line "file=NAME [...]".
const char* const kFfmpegLibraries[] = {"file=libavcodec", "file=libavformat", "file=libavutil", "file=libswscale"};
const char* const kLibc = "file=libc.so";

glimtest::ProcessResult RunWithLoaderReport(const std::vector<std::string>& argv)
{
    glimtest::ProcessOptions options;
    options.environment = {"LD_DEBUG=files"};
    return glimtest::RunProcess(argv, options);
}

bool LoadedFfmpeg(const std::string& loaderReport)
{
    for (const char* library : kFfmpegLibraries)
        if (loaderReport.find(library) != std::string::npos)
            return true;
    return false;
}

std::string Picture()
{
    return glimtest::MakeBmp24FromSums({{0, 300, 600, 765}, {765, 500, 200, 0}, {100, 200, 300, 400}});
}

TEST(MediaHandOver, RunsWithoutFfmpegNeverLoadIt)
{
    const TempDir dir;
    fs::create_directory(dir.File("pictures"));
    fs::create_directory(dir.File("frames"));
    const std::string picture = dir.Write("pictures/1.bmp", Picture());
    dir.Write("frames/" + glim::FrameFileName(1), "\r\nWW  ");
    const std::vector<std::vector<std::string>> runs = {
        {"--version"},
        {"play", "--raw", "--once", dir.File("frames")},
        {"convert", "--stdout", picture},
        {"convert", dir.File("pictures")},
        {"export", dir.File("frames"), dir.File("out.cast")},
    };
    for (std::vector<std::string> args : runs) {
        args.insert(args.begin(), GLIM_CLI_PATH);
        const glimtest::ProcessResult r = RunWithLoaderReport(args);
        EXPECT_EQ(r.status, 0) << args[1] << ": " << r.err;
        // The report is there, so its silence about FFmpeg counts.
        EXPECT_NE(r.err.find(kLibc), std::string::npos) << args[1];
        EXPECT_FALSE(LoadedFfmpeg(r.err)) << args[1];
    }
}

TEST(MediaHandOver, APictureForFfmpegGivesWhatTheMediaProgramGives)
{
    const TempDir dir;
    const std::string png = glimtest::MakeTestPattern(dir, "pattern.png", 1);
    const glimtest::ProcessResult handedOver = RunWithLoaderReport({GLIM_CLI_PATH, "convert", "--stdout", png});
    const glimtest::ProcessResult direct = glimtest::RunProcess({GLIM_CLI_MEDIA_PATH, "convert", "--stdout", png});
    EXPECT_EQ(handedOver.status, 0) << handedOver.err;
    EXPECT_TRUE(LoadedFfmpeg(handedOver.err));
    EXPECT_EQ(direct.status, 0) << direct.err;
    EXPECT_FALSE(direct.out.empty());
    EXPECT_EQ(handedOver.out, direct.out);
}

// A link to glimtrace-cli finds glimtrace-cli-media where glimtrace-cli
// lies; a copy of glimtrace-cli elsewhere finds none, whatever PATH and
// the current folder hold, and says so in one line.
TEST(MediaHandOver, FindsTheMediaProgramFromItsOwnRealPathOnly)
{
    const TempDir dir;
    const std::string png = glimtest::MakeTestPattern(dir, "pattern.png", 1);
    const fs::path link = dir.Path() / "glimtrace-cli";
    fs::create_symlink(GLIM_CLI_PATH, link);
    const glimtest::ProcessResult linked = glimtest::RunProcess({link.string(), "convert", "--stdout", png});
    EXPECT_EQ(linked.status, 0) << linked.err;
    EXPECT_FALSE(linked.out.empty());

    const fs::path copy = dir.Path() / "bin" / "glimtrace-cli";
    fs::create_directory(copy.parent_path());
    fs::copy_file(GLIM_CLI_PATH, copy);
    const fs::path mediaFolder = fs::path(GLIM_CLI_MEDIA_PATH).parent_path();
    glimtest::ProcessOptions elsewhere;
    elsewhere.cwd = mediaFolder.string();
    elsewhere.environment = {"PATH=" + mediaFolder.string()};
    const fs::path fromCli = fs::relative(GLIM_CLI_MEDIA_PATH, fs::path(GLIM_CLI_PATH).parent_path());
    const std::string expected = (copy.parent_path() / fromCli).lexically_normal().string();
    const glimtest::ProcessResult copied = glimtest::RunProcess({copy.string(), "convert", "--stdout", png}, elsewhere);
    EXPECT_EQ(copied.status, 1);
    EXPECT_EQ(copied.out, "");
    EXPECT_EQ(copied.err,
              "glimtrace-cli: FFmpeg support is not installed: " + expected + ": No such file or directory\n");
    // What needs no FFmpeg still runs.
    EXPECT_EQ(glimtest::RunProcess({copy.string(), "--version"}, elsewhere).status, 0);
}

} // namespace
