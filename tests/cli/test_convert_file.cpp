// glimtrace-cli convert FILE, run as a separate program: a video's, a GIF's
// or a picture's frames in the folder beside it, each the text of ffmpeg's
// own BMP of that frame; the options that pick, scale and place them; the
// refusal of an existing sequence and --replace after a complete and a
// stopped run; one error line for each kind of bad file; and --mask for a
// folder of other pictures.
#include "frames/ColourFile.h"
#include "frames/FrameFile.h"
#include "support/BmpWriter.h"
#include "support/FfmpegFiles.h"
#include "support/FrameTexts.h"
#include "support/ProcessRun.h"
#include "support/RunText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <regex>

namespace {

using glimtest::ErrorOutput;
using glimtest::ProcessOptions;
using glimtest::ProcessResult;
using glimtest::TempDir;

// The quality a run uses when no --quality is given. The references made by TextOf at this default
// must match what such a run writes.
constexpr int kDefaultQuality = 3;
// 128 plus SIGINT's number 2: the exit status of a run stopped by Ctrl-C.
constexpr int kExitInterrupted = 130;

// Prepends the program's path and the convert subcommand, so each case passes only its own options
// and source.
ProcessResult Convert(const std::vector<std::string>& args, const ProcessOptions& options = {})
{
    std::vector<std::string> argv{GLIM_CLI_PATH, "convert"};
    argv.insert(argv.end(), args.begin(), args.end());
    return glimtest::RunProcess(argv, options);
}

// The text a frame should have: the shared helper's conversion of one of ffmpeg's BMPs at the
// given quality. This is the reference every sequence is compared with.
std::string TextOf(const std::string& bmp, int quality = kDefaultQuality)
{
    return glimtest::RunTextOfBmp(bmp, quality);
}

// A clip of ffmpeg's moving test pattern, 10 frames a second.
std::string MakeClip(const TempDir& dir, const std::string& name, int frames,
                     const std::vector<std::string>& outputArgs = {}, const std::string& size = "48x36")
{
    // ffmpeg applies options to the file that follows them, so the caller's output options go
    // after the frame count and before the output name.
    std::vector<std::string> args = {"-f", "lavfi", "-i", "testsrc2=size=" + size + ":rate=10", "-frames:v",
                                     std::to_string(frames)};
    args.insert(args.end(), outputArgs.begin(), outputArgs.end());
    args.push_back(dir.File(name));
    glimtest::RunFfmpeg(args);
    return dir.File(name);
}

using glimtest::FrameTexts;

// References for a whole sequence, in the order of the BMPs given, all at one quality.
std::vector<std::string> TextsOf(const std::vector<std::string>& bmps, int quality = kDefaultQuality)
{
    std::vector<std::string> texts;
    for (const std::string& bmp : bmps)
        texts.push_back(TextOf(bmp, quality));
    return texts;
}

TEST(ConvertFile, EveryFrameOfAClipGoesBesideIt)
{
    const TempDir dir;
    // ffmpeg's own BMPs of the same four frames, for the reference texts.
    const std::string clip = MakeClip(dir, "clip.mp4", 4, {"-pix_fmt", "yuv420p"});
    const std::vector<std::string> bmps = glimtest::ExtractBmpFrames(dir, clip);

    // Quality 2 rather than the default, so the references below are made at 2 as well.
    const ProcessResult r = Convert({"--quality", "2", clip});

    EXPECT_EQ(r.status, 0) << r.err;
    // 10 frames a second gives 100 ms a frame. The summary names the folder the sequence went
    // into: the clip's path without its extension.
    EXPECT_EQ(r.out, "Complete. 4 frames in " + dir.File("clip") +
                         "\nplays at 100 ms a frame (10 frames per second), kept in frames.interval for play and export\n");
    // The interval is kept beside the frames as milliseconds and a line break.
    EXPECT_EQ(TempDir::Read(dir.Path() / "clip" / "frames.interval"), "100\n");
    // Each frame's progress goes to the error stream with the container's frame count. Standard
    // output keeps only the summary.
    EXPECT_EQ(r.err, "frame 1 of 4: " + clip + "\nframe 2 of 4: " + clip + "\nframe 3 of 4: " + clip +
                         "\nframe 4 of 4: " + clip + "\n");
    EXPECT_EQ(FrameTexts(dir.Path() / "clip"), TextsOf(bmps, 2));
}

TEST(ConvertFile, GifsPicturesAndBmpFilesAreSequencesToo)
{
    const TempDir dir;
    struct Case {
        std::string file;
        std::size_t frames;
    };
    // One source of each other kind, all from the same test pattern, so each goes through the same
    // comparison.
    const Case cases[] = {
        {MakeClip(dir, "animated.gif", 3), 3},
        {MakeClip(dir, "picture.png", 1), 1},
        // A BMP file goes through the program's own loader.
        {MakeClip(dir, "still.bmp", 1, {"-pix_fmt", "bgr24"}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<std::string> bmps = glimtest::ExtractBmpFrames(dir, c.file);
        const ProcessResult r = Convert({c.file});
        EXPECT_EQ(r.status, 0) << r.err;
        // A single picture has no speed to tell.
        EXPECT_EQ(r.out.find("plays at"), c.frames > 1 ? 1 + r.out.find('\n') : std::string::npos) << r.out;
        // The sequence's folder is the file's path without its extension; "animated.gif" gives
        // "animated".
        const std::filesystem::path folder = std::filesystem::path(c.file).replace_extension();
        EXPECT_EQ(FrameTexts(folder), TextsOf(bmps));
        // Checked apart from the texts, so a sequence that fails to match also shows whether
        // frames are missing.
        EXPECT_EQ(FrameTexts(folder).size(), c.frames);
    }
}

TEST(ConvertFile, OptionsPickScaleAndPlaceTheFrames)
{
    const TempDir dir;
    // 20 frames, 0.1 s apart.
    const std::string clip = MakeClip(dir, "clip.mkv", 20, {"-pix_fmt", "yuv420p"});
    // All 20 reference texts; each case picks from these by index.
    const std::vector<std::string> all = TextsOf(glimtest::ExtractBmpFrames(dir, clip));
    ASSERT_EQ(all.size(), 20U);
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::size_t> frames; // indexes into all
        std::string interval;
    };
    // At 10 frames a second frame i shows at i × 0.1 s. --fps 5 keeps every other frame. Starting
    // at 1.5 s keeps frames 15 to 19. Starting at 0.45 s for 0.3 s keeps frames 5, 6 and 7: 0.5,
    // 0.6 and 0.7 s fall inside, and 0.4 s is before the start.
    const Case cases[] = {
        {"5 a second", {"--fps", "5"}, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18}, "200 ms a frame (5 frames"},
        {"from 1.5 s as a clock time", {"--start", "0:00:01.5"}, {15, 16, 17, 18, 19}, "100 ms a frame (10 frames"},
        {"0.3 s from 0.45 s", {"--start=0.45", "--duration", "0.3"}, {5, 6, 7}, "100 ms a frame (10 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.args;
        // Each case writes into its own folder, named by its description, so no case meets
        // another's frames.
        args.insert(args.end(), {"--out", dir.File(c.what), clip});
        const ProcessResult r = Convert(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(c.interval), std::string::npos) << r.out;
        // Without a count from the container, progress counts up alone.
        EXPECT_NE(r.err.find("frame 2: "), std::string::npos) << r.err;
        std::vector<std::string> expected;
        for (const std::size_t i : c.frames)
            expected.push_back(all.at(i));
        // Compared in order, which also shows that the frames are numbered from 1 without gaps.
        EXPECT_EQ(FrameTexts(dir.Path() / c.what), expected);
    }
}

// --cell-aspect and --style: each frame is the text convert --stdout gives
// ffmpeg's own BMP of it with the same options, for every kind of source,
// with steps that fall inside and across 4:2:0's two-row slices.
TEST(ConvertFile, CellsAndStylesMakeFramesAsStdoutDoesOfFfmpegsBmps)
{
    const TempDir dir;
    // The height all sources share, for the line count checked at the end of each case.
    constexpr std::size_t kHeight = 48;
    const std::string size = "64x" + std::to_string(kHeight);
    const std::string clip = MakeClip(dir, "clip.mp4", 3, {"-pix_fmt", "yuv420p"}, size);
    const std::string gif = MakeClip(dir, "animated.gif", 2, {}, size);
    const std::string png = MakeClip(dir, "picture.png", 1, {}, size);
    const std::string bmp = MakeClip(dir, "still.bmp", 1, {"-pix_fmt", "bgr24"}, size);
    // The layout and style options both forms take.
    using Options = std::vector<std::string>;
    struct Case {
        std::string source;
        Options options;
        int quality;
        std::size_t rows; // a line stands for
    };
    // The rows a line stands for: the quality times the cell's height over its width, rounded. For
    // example, 3 × 2 = 6, 2 × 1.9 = 3.8 gives 4, 3 × 7/3 = 7, 3 × 2.5 = 7.5 gives 8, and 6 × 1/3 =
    // 2. --for terminal alone gives 2:1 cells: 4 rows at quality 2 and 6 at quality 3. Detail with
    // no cell option stands for 5 rows at quality 3.
    const Case cases[] = {
        {clip, {"--cell-aspect", "2:1"}, 3, 6},
        {clip, {"--cell-aspect", "1.9:1"}, 2, 4},
        {clip, {"--cell-aspect", "7:3"}, 3, 7},
        {clip, {"--cell-aspect", "1:1"}, 5, 5},
        {gif, {"--cell-aspect", "2:1"}, 3, 6},
        {png, {"--cell-aspect", "2.5:1"}, 3, 8},
        {bmp, {"--cell-aspect", "2:1"}, 3, 6},
        {bmp, {"--cell-aspect", "1:3"}, 6, 2},
        // The glyph styles read every row of a line, not only its first.
        {clip, {"--style", "detail"}, 3, 5},
        {clip, {"--style", "detail", "--cell-aspect", "2:1"}, 3, 6},
        {clip, {"--style", "ascii", "--cell-aspect", "7:3"}, 3, 7},
        {clip, {"--style", "detail", "--for", "terminal"}, 2, 4},
        {clip, {"--style", "ascii", "--for", "terminal", "--cell-aspect", "1:1"}, 5, 5},
        {gif, {"--style", "detail", "--cell-aspect", "2.5:1"}, 3, 8},
        {bmp, {"--style", "ascii", "--for", "terminal"}, 3, 6},
        {clip, {"--style", "ramp", "--for", "terminal"}, 3, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source + " " + testing::PrintToString(c.options) + " at quality " + std::to_string(c.quality));
        const std::string quality = std::to_string(c.quality);
        const std::string out = dir.File("out");
        // A folder left from the last case would already hold frame files, and the run would be
        // refused.
        std::filesystem::remove_all(out);
        Options run = c.options;
        run.insert(run.end(), {"--quality", quality, "--out", out, c.source});
        const ProcessResult r = Convert(run);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> frames = FrameTexts(out);
        std::vector<std::string> expected;
        // The picture form's block width is its resolution, so --resolution takes the quality the
        // run used. Both forms then take the same layout and style options.
        for (const std::string& frame : glimtest::ExtractBmpFrames(dir, c.source)) {
            Options picture = c.options;
            picture.insert(picture.begin(), "--stdout");
            picture.insert(picture.end(), {"--resolution", quality, frame});
            expected.push_back(Convert(picture).out);
        }
        EXPECT_EQ(frames, expected);
        // The lines are the chosen cell's.
        ASSERT_FALSE(frames.empty());
        // A line's text starts with CR LF, so the line breaks count the lines: 48 rows in blocks
        // of the given size, rounded up. For example, 7 rows a line gives (48 + 6) / 7 = 7 lines.
        EXPECT_EQ(static_cast<std::size_t>(std::count(frames[0].begin(), frames[0].end(), '\n')),
                  (kHeight + c.rows - 1) / c.rows);
    }
}

// The colours of frame n, read back as a player would: nothing when there
// is no colour file for the frame's text.
std::optional<glim::ColourGrid> ColoursOf(const std::filesystem::path& folder, int n)
{
    // The frame's text goes to the reader along with the colour file's path. A colour file made
    // for other text gives nothing.
    const std::string frame = (folder / glim::FrameFileName(n)).string();
    return glim::ColourFile::Read(glim::ColourFile::PathBeside(frame), glim::ReadFrameFile(frame));
}

// True when each of the colour's three low bytes is even or 0xFF; the top byte is not looked at.
// For example, 0x6496C8 passes with 0x64, 0x96 and 0xC8 all even, and a level of 0x65 fails.
bool StoredPrecision(std::uint32_t colour)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t level = (colour >> shift) & 0xFF;
        if (level % 2 != 0 && level != 0xFF)
            return false;
    }
    return true;
}

// --colour writes each frame's colours beside it, made for its text and
// kept to the precision frame files store; the ramp's characters stay the
// grey run's.
TEST(ConvertFile, ColourGoesBesideEveryFrame)
{
    const TempDir dir;
    const std::string clip = MakeClip(dir, "clip.mp4", 2, {"-pix_fmt", "yuv420p"}, "64x48");
    using Options = std::vector<std::string>;
    // Ramp, detail and ascii with full colour, then ink with both glyph styles. Only the first
    // case, the ramp, has exactly two options.
    const Options cases[] = {
        {"--colour", "full"},
        {"--colour", "full", "--style", "detail"},
        {"--colour", "full", "--style", "ascii", "--for", "terminal"},
        {"--colour", "ink", "--style", "detail"},
        {"--colour", "ink", "--style", "ascii"},
    };
    // A run without colour, whose frame texts the ramp's coloured run must reproduce.
    const std::string grey = dir.File("grey");
    ASSERT_EQ(Convert({"--out", grey, clip}).status, 0);
    for (const Options& options : cases) {
        SCOPED_TRACE(testing::PrintToString(options));
        const std::string out = dir.File("out");
        std::filesystem::remove_all(out);
        Options run = options;
        run.insert(run.end(), {"--out", out, clip});
        const ProcessResult r = Convert(run);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> frames = FrameTexts(out);
        ASSERT_EQ(frames.size(), 2U);
        for (int n = 1; n <= 2; ++n) {
            const std::optional<glim::ColourGrid> grid = ColoursOf(out, n);
            ASSERT_TRUE(grid.has_value()) << "frame " << n;
            // A grid with no cells would pass the precision check below for nothing.
            EXPECT_GT(grid->lines * grid->columns, 0);
            EXPECT_TRUE(std::all_of(grid->cells.begin(), grid->cells.end(), [](const glim::CellColours& cell) {
                return StoredPrecision(cell.ink) && StoredPrecision(cell.paper);
            }));
            // Only the ramp case has two options. Its characters must not change with colour; the
            // glyph styles may choose other characters.
            if (options.size() == 2) {
                EXPECT_EQ(frames[static_cast<std::size_t>(n - 1)], FrameTexts(grey)[static_cast<std::size_t>(n - 1)]);
            }
        }
    }
    // A flat picture of one colour: blank cells on paper of exactly it.
    const std::vector<std::vector<glimtest::Bgr>> rows(36, std::vector<glimtest::Bgr>(48, glimtest::Bgr{0xC8, 0x96, 0x64}));
    // The three levels 0xC8, 0x96 and 0x64 are all even, so they are stored exactly. The paper
    // packs them with the first one in the lowest byte, 0x6496C8.
    const std::string flat = dir.Write("flat.bmp", glimtest::MakeBmp24(rows));
    const std::string out = dir.File("flat");
    ASSERT_EQ(Convert({"--colour", "full", "--style", "detail", "--out", out, flat}).status, 0);
    const std::optional<glim::ColourGrid> grid = ColoursOf(out, 1);
    ASSERT_TRUE(grid.has_value());
    for (const glim::CellColours& cell : grid->cells)
        ASSERT_EQ(cell.paper, 0x6496C8U);
    const std::string text = FrameTexts(out)[0];
    // Only spaces and line breaks: a flat picture has no detail for a glyph to show.
    EXPECT_EQ(text.find_first_not_of(" \r\n"), std::string::npos) << text;
}

TEST(ConvertFile, ColumnsMakeTheTextThatWide)
{
    const TempDir dir;
    const std::string clip = MakeClip(dir, "clip.mp4", 2, {"-pix_fmt", "yuv420p"}, "320x240");
    // Three qualities, one width: --columns sets the characters per line whatever the quality.
    for (const int quality : {1, 3, 6}) {
        SCOPED_TRACE(quality);
        const std::string number = std::to_string(quality);
        const std::string out = dir.File(std::string("quality").append(number));
        const ProcessResult r = Convert({"--columns", "40", "--quality", number, "--out", out, clip});
        EXPECT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> frames = FrameTexts(out);
        // Two frames, so the run did more than its first frame before the width is checked.
        ASSERT_EQ(frames.size(), 2U);
        // Every line: CR LF, then 40 characters.
        EXPECT_TRUE(std::regex_match(frames[0], std::regex("(\r\n[^\r\n]{40})+"))) << frames[0].substr(0, 100);
    }
}

TEST(ConvertFile, AnExistingSequenceIsRefusedUnlessReplaced)
{
    const TempDir dir;
    const std::string clip = MakeClip(dir, "clip.mp4", 3, {"-pix_fmt", "yuv420p"});
    const std::filesystem::path folder = dir.Path() / "clip";
    // Five old frames, each with a colour file, above a clip of three, so a replacing run leaves
    // old frames 4 and 5 to be removed.
    std::filesystem::create_directory(folder);
    for (int n = 1; n <= 5; ++n) {
        dir.Write("clip/" + std::to_string(n) + ".frm", "old");
        dir.Write("clip/" + std::to_string(n) + ".colours", "old colours");
    }

    // Without --replace the run stops with status 1 and touches nothing; all five old files still
    // read "old".
    const ProcessResult refused = Convert({clip});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "glimtrace-cli: " + folder.string() + ": already holds frame files (--replace replaces them)\n");
    EXPECT_EQ(FrameTexts(folder), std::vector<std::string>(5, "old"));

    // With --replace the three new frames overwrite 1 to 3, and the run removes the rest only once
    // it is complete.
    const ProcessResult replaced = Convert({"--replace", clip});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    // The old tail is gone once the run is complete.
    const std::vector<std::string> frames = FrameTexts(folder);
    EXPECT_EQ(frames.size(), 3U);
    EXPECT_NE(frames[0], "old");
    EXPECT_FALSE(std::filesystem::exists(folder / "4.frm"));
    // The old frames' colour files go with them; those of the frames the
    // run wrote stay (their hash no longer fits, so nothing shows them).
    EXPECT_FALSE(std::filesystem::exists(folder / "4.colours"));
    EXPECT_FALSE(std::filesystem::exists(folder / "5.colours"));
    EXPECT_TRUE(std::filesystem::exists(folder / "3.colours"));
}

// Ctrl-C during a replacing run: the frames written stay, and so does the
// old sequence's tail, which only a complete run removes. Progress goes
// into a small pipe, so the run cannot race ahead of the interrupt.
TEST(ConvertFile, AStoppedReplacingRunKeepsTheOldFramesAboveIt)
{
    // 300 frames give the interrupt time to arrive before the run ends. 400 old frames leave an
    // old tail above anything the run could write.
    constexpr int kFrames = 300;
    constexpr int kOldFrames = 400;
    constexpr int kSmallPipe = 4096;
    const TempDir dir;
    const std::string clip = MakeClip(dir, "clip.mp4", kFrames, {"-pix_fmt", "yuv420p"}, "16x16");
    std::filesystem::create_directory(dir.Path() / "clip");
    for (int n = 1; n <= kOldFrames; ++n)
        dir.Write("clip/" + std::to_string(n) + ".frm", "old");

    ProcessOptions options;
    // Progress goes through a 4096-byte pipe. The run blocks on a full pipe until the reader takes
    // from it, so it cannot get far past the first progress line.
    options.err = ErrorOutput::Pipe;
    options.pipeCapacity = kSmallPipe;
    bool sent = false;
    // Sends SIGINT once, on the first progress line; the flag stops later output from sending it
    // again.
    options.onError = [&sent](pid_t child, const std::string& err) {
        if (!sent && err.find("frame 1 of") != std::string::npos) {
            ::kill(child, SIGINT);
            sent = true;
        }
    };
    const ProcessResult r = Convert({"--replace", clip}, options);

    ASSERT_TRUE(sent);
    // The run exits with the interrupt's status rather than 1 or 0.
    EXPECT_EQ(r.status, kExitInterrupted);
    std::smatch last;
    // The last line of the error stream counts the frames written, with "frame" or "frames".
    ASSERT_TRUE(std::regex_search(r.err, last, std::regex("glimtrace-cli: stopped; (\\d+) frames? written\n$")));
    const int written = std::stoi(last[1]);
    ASSERT_LT(written, kFrames);
    const std::vector<std::string> frames = FrameTexts(dir.Path() / "clip");
    // Still 400 files: the interrupted run removed none of the old tail.
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(kOldFrames));
    // Frame "written" is the last new one, at index written − 1. Everything after it is still old,
    // up to frame 400.
    EXPECT_NE(frames[static_cast<std::size_t>(written - 1)], "old");
    EXPECT_EQ(frames[static_cast<std::size_t>(written)], "old");
    EXPECT_EQ(frames.back(), "old");
}

TEST(ConvertFile, BadFilesGiveOneLineWithTheirReason)
{
    const TempDir dir;
    // Half a second of sound and no picture.
    glimtest::RunFfmpeg({"-f", "lavfi", "-i", "sine=duration=0.5", dir.File("sound.m4a")});
    // A real video stream in a codec the program cannot decode.
    glimtest::RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x200:rate=2", "-frames:v", "2", "-c:v", "a64multi",
                         "-pix_fmt", "gray", dir.File("c64.nut")});
    // A 30-frame clip with a keyframe every 5 frames, cut in half, so the file ends partway
    // through its frames.
    const std::string whole = TempDir::Read(MakeClip(dir, "whole.mkv", 30, {"-g", "5"}));
    const std::string cut = dir.Write("cut.mkv", whole.substr(0, whole.size() / 2));
    struct Case {
        std::string file;
        std::string reason;
        bool framesStay;
    };
    const Case cases[] = {
        {dir.Write("words.mp4", "These are words, not a video.\n"), "neither a picture nor a video", false},
        {dir.File("sound.m4a"), "no video stream", false},
        {dir.File("c64.nut"), "unsupported codec with tag a64m", false},
        {cut, "ended early after frame ", true},
        {dir.File("nosuch.mp4"), "No such file or directory", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ProcessResult r = Convert({c.file});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        const std::filesystem::path folder = std::filesystem::path(c.file).replace_extension();
        const std::size_t frames = FrameTexts(folder).size();
        // For the cut file the reason ends with the number of frames that were written, which is
        // the count found in its folder.
        const std::string line = "glimtrace-cli: " + c.file + ": " + c.reason + (c.framesStay ? std::to_string(frames) : "") + "\n";
        // Checked first, since taking the tail of a shorter error stream would start before its
        // beginning.
        ASSERT_GE(r.err.size(), line.size()) << r.err;
        // Only the last line must be the error. Progress lines before it are allowed.
        EXPECT_EQ(r.err.substr(r.err.size() - line.size()), line);
        if (c.framesStay) {
            // Some frames, but fewer than the whole clip's 30, stay after the error.
            EXPECT_GT(frames, 0U);
            EXPECT_LT(frames, 30U);
        } else {
            // Refused before a folder is made for it.
            EXPECT_FALSE(std::filesystem::exists(folder));
        }
    }
}

TEST(ConvertFile, BadArgumentsAreUsageErrors)
{
    const TempDir dir;
    const std::string clip = MakeClip(dir, "clip.mp4", 1, {"-pix_fmt", "yuv420p"});
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The cell checks follow the rows rule: 1:100 at quality 3 gives 0.03, which rounds below 1.
    // 100:1 gives 300, and 11:1 at quality 6 gives 66, both above 64. 11:1 at quality 3 would give
    // 33, so the last case fails only if the later --quality is applied.
    const Case cases[] = {
        {{"--start", "1:75", clip}, "--start wants seconds or hh:mm:ss, not '1:75'"},
        {{"--start", "-1", clip}, "--start wants seconds or hh:mm:ss, not '-1'"},
        {{"--duration", "0", clip}, "--duration wants a time longer than 0"},
        {{"--fps", "0", clip}, "--fps wants frames a second, more than 0 and at most 1000, not '0'"},
        {{"--fps", "1e3", clip}, "--fps wants frames a second, more than 0 and at most 1000, not '1e3'"},
        {{"--columns", "0", clip}, "--columns wants a whole number from 1 to 4000, not '0'"},
        {{"--mask", "*.png", clip}, "--mask applies to a folder SOURCE, not to a file"},
        {{"--cell-aspect", "0:1", clip}, "--cell-aspect wants HEIGHT:WIDTH, two numbers more than 0 such as 2:1, not '0:1'"},
        {{"--cell-aspect", "1:0", clip}, "--cell-aspect wants HEIGHT:WIDTH, two numbers more than 0 such as 2:1, not '1:0'"},
        {{"--cell-aspect", "abc", clip}, "--cell-aspect wants HEIGHT:WIDTH, two numbers more than 0 such as 2:1, not 'abc'"},
        {{"--cell-aspect", "2", clip}, "--cell-aspect wants HEIGHT:WIDTH, two numbers more than 0 such as 2:1, not '2'"},
        {{"--cell-aspect", "-2:1", clip}, "--cell-aspect wants HEIGHT:WIDTH, two numbers more than 0 such as 2:1, not '-2:1'"},
        {{"--cell-aspect", "2:-1", clip}, "--cell-aspect wants HEIGHT:WIDTH, two numbers more than 0 such as 2:1, not '2:-1'"},
        {{"--cell-aspect", "2:1:1", clip}, "--cell-aspect wants HEIGHT:WIDTH, two numbers more than 0 such as 2:1, not '2:1:1'"},
        {{"--cell-aspect=1:100", clip},
         "--cell-aspect 1:100 at quality 3 makes a line stand for fewer than 1 row (quality times height / width, "
         "rounded, must be 1 to 64)"},
        {{"--cell-aspect", "100:1", clip},
         "--cell-aspect 100:1 at quality 3 makes a line stand for more than 64 rows (quality times height / width, "
         "rounded, must be 1 to 64)"},
        // Checked at the quality given, before or after the option.
        {{"--cell-aspect", "11:1", "--quality", "6", clip},
         "--cell-aspect 11:1 at quality 6 makes a line stand for more than 64 rows (quality times height / width, "
         "rounded, must be 1 to 64)"},
        {{"--style", "dots", clip}, "--style wants ramp, detail or ascii, not 'dots'"},
        {{"--style=", clip}, "--style wants ramp, detail or ascii, not ''"},
        {{"--for", "window", clip}, "--for wants terminal, not 'window'"},
        {{"--style", "detail", "--utf8", clip}, "unknown option '--utf8'"},
        {{"--style", "ascii", "--no-median", clip}, "unknown option '--no-median'"},
        {{"--colour=ink", clip},
         "--colour ink applies to --style detail or ascii, whose glyphs are chosen for black paper; the ramp takes "
         "--colour full"},
        {{"--colour", "grey", "--style", "detail", clip}, "--colour wants full or ink, not 'grey'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const ProcessResult r = Convert(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "glimtrace-cli: " + c.error);
        // A usage error is refused before any folder is made beside the clip.
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "clip"));
    }
}

TEST(ConvertFile, AMaskPicksAFoldersOtherPictures)
{
    const TempDir dir;
    const std::filesystem::path folder = dir.Path() / "pictures";
    std::filesystem::create_directory(folder);
    // ffmpeg numbers the pictures 1.png to 10.png.
    glimtest::RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=48x36:rate=10", "-frames:v", "10",
                         (folder / "%d.png").string()});
    std::vector<std::string> bmps;
    // Each picture's reference BMP, taken in numeric order.
    for (int n = 1; n <= 10; ++n)
        bmps.push_back(glimtest::ExtractBmpFrames(dir, (folder / (std::to_string(n) + ".png")).string()).at(0));

    // The folder itself is the source; the mask picks the pictures in it.
    const ProcessResult r = Convert({"--mask", "*.png", folder.string()});

    EXPECT_EQ(r.status, 0) << r.err;
    // A folder of pictures has no speed, so the summary has no interval line.
    EXPECT_EQ(r.out, "Complete.\n");
    // Natural order: 10.png comes last.
    EXPECT_EQ(FrameTexts(folder), TextsOf(bmps));
}

} // namespace
