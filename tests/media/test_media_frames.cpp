// A video's frames through the run: every decoded frame must give the text
// its BMP from the ffmpeg command gives (ffmpeg -i SOURCE -fps_mode
// passthrough -pix_fmt bgr24 %d.bmp), in every pixel format and colour
// setting, at every quality (each reads other rows); lossless sources must
// give their original BMP pictures' text; the chosen stretch, rate and
// width pick and scale the frames as the ffmpeg command would; cut files,
// non-videos and sound alone fail with their own errors.
#include "MediaTestSupport.h"

#include "base/Errors.h"
#include "converter/LineRows.h"
#include "media/MediaFrames.h"
#include "support/FfmpegFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using glimtest::TempDir;
using mediatest::Options;
using mediatest::RunFrames;
using mediatest::TextsOfBmps;

// A clip of `frames` frames from a lavfi source (testsrc2: colours and
// motion in every frame), with the output arguments given.
std::string MakeClip(const TempDir& dir, const std::string& name, const std::string& source, int frames,
                     const std::vector<std::string>& outputArgs)
{
    std::vector<std::string> args = {"-f", "lavfi", "-i", source, "-frames:v", std::to_string(frames)};
    args.insert(args.end(), outputArgs.begin(), outputArgs.end());
    args.push_back(dir.File(name));
    glimtest::RunFfmpeg(args);
    return dir.File(name);
}

constexpr const char* kPattern = "testsrc2=size=64x48:rate=10";

TEST(MediaFrames, EveryFrameGivesTheTextOfFfmpegsOwnBmp)
{
    const TempDir dir;
    struct Case {
        std::string name;
        std::string source;
        std::vector<std::string> outputArgs;
    };
    const Case cases[] = {
        // A width past a block of 16 pixels: the vector code's last block.
        {"yuv420p.mp4", "testsrc2=size=66x50:rate=10", {"-pix_fmt", "yuv420p"}},
        {"yuv444p.mkv", kPattern, {"-pix_fmt", "yuv444p"}},
        {"rgb24.mkv", kPattern, {"-c:v", "libx264rgb", "-pix_fmt", "rgb24"}},
        {"bgra.gif", kPattern, {}},
        // Frames 0.1 s, then 0.4 s apart: without passthrough the ffmpeg
        // command would repeat frames here.
        {"variable-rate.gif", kPattern, {"-vf", "setpts='(N+3*floor(N/3))*0.1/TB'", "-fps_mode", "passthrough"}},
        {"bt709.mp4", kPattern,
         {"-pix_fmt", "yuv420p", "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709"}},
        {"full-range.mp4", kPattern, {"-pix_fmt", "yuv420p", "-color_range", "pc"}},
        // 4:2:0 of odd height: libswscale's general path, not its 2-row one.
        {"odd-height.mkv", "testsrc2=size=63x47:rate=10", {"-c:v", "ffv1", "-pix_fmt", "yuv420p"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string clip = MakeClip(dir, c.name, c.source, 6, c.outputArgs);
        const std::vector<std::string> bmps = glimtest::ExtractBmpFrames(dir, clip);
        ASSERT_EQ(bmps.size(), 6U);
        for (const std::int32_t quality : {1, 2, 3, 6}) {
            SCOPED_TRACE(quality);
            EXPECT_EQ(RunFrames(dir, clip, {}, quality), TextsOfBmps(bmps, quality));
        }
    }
}

TEST(MediaFrames, LosslessClipsGiveTheirPicturesExactly)
{
    const TempDir dir;
    struct Case {
        std::string name;
        std::vector<std::string> pictureArgs; // how the BMP pictures are made
        std::vector<std::string> clipArgs;    // how they are encoded
    };
    // FFV1 keeps any 24-bit picture in bgr0; GIF keeps pictures of at
    // most 256 colours, here grey ones.
    const Case cases[] = {
        {"ffv1.mkv", {"-vf", "format=bgr24"}, {"-c:v", "ffv1", "-pix_fmt", "bgr0"}},
        {"gray.gif", {"-vf", "format=gray,format=bgr24"}, {"-pix_fmt", "gray"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path pictures = dir.Path() / (c.name + ".pictures");
        std::filesystem::create_directories(pictures);
        std::vector<std::string> args = {"-f", "lavfi", "-i", kPattern, "-frames:v", "5"};
        args.insert(args.end(), c.pictureArgs.begin(), c.pictureArgs.end());
        args.push_back((pictures / "%d.bmp").string());
        glimtest::RunFfmpeg(args);
        args = {"-framerate", "10", "-i", (pictures / "%d.bmp").string()};
        args.insert(args.end(), c.clipArgs.begin(), c.clipArgs.end());
        args.push_back(dir.File(c.name));
        glimtest::RunFfmpeg(args);
        std::vector<std::string> bmps;
        for (int n = 1; n <= 5; ++n)
            bmps.push_back((pictures / (std::to_string(n) + ".bmp")).string());

        EXPECT_EQ(RunFrames(dir, dir.File(c.name)), TextsOfBmps(bmps));
    }
}

TEST(MediaFrames, ColumnsScaleEachPictureToTextThatWide)
{
    const TempDir dir;
    const std::string clip = MakeClip(dir, "clip.mp4", kPattern, 3, {"-pix_fmt", "yuv420p"});
    for (const std::int32_t columns : {10, 30, 100}) {
        SCOPED_TRACE(columns);
        // columns characters of 3 pixels need columns * 3 + 1 pixels: the
        // converter never reads the last column.
        const std::string width = std::to_string(columns * mediatest::kQuality + 1);
        const std::filesystem::path folder = dir.Path() / ("scaled" + width);
        std::filesystem::create_directories(folder);
        // A 4:2:0 video is scaled in 4:2:0, then made BGR.
        glimtest::RunFfmpeg({"-i", clip, "-fps_mode", "passthrough", "-vf",
                             "scale=" + width + ":-1:flags=area,format=yuv420p", "-pix_fmt", "bgr24",
                             (folder / "%d.bmp").string()});
        std::vector<std::string> bmps;
        for (int n = 1; n <= 3; ++n)
            bmps.push_back((folder / (std::to_string(n) + ".bmp")).string());

        const std::vector<std::string> texts = RunFrames(dir, clip, Options(0, 0, {}, columns));
        EXPECT_EQ(texts, TextsOfBmps(bmps));
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0].find("\r\n", 2), static_cast<std::size_t>(2 + columns));
    }
    // A width that would make each picture larger than the file may claim
    // (24001 x 18001 pixels from a few kilobytes) is refused like a frame
    // that large.
    glim::media::MediaFrames frames(clip, Options(0, 0, {}, 4000));
    glim::TBitmap bitmap;
    ASSERT_TRUE(frames.Has(1));
    try {
        frames.Load(1, bitmap, glim::PictureUse{6, glim::DistortionRowsPerLine(6, true), false});
        ADD_FAILURE() << "a picture larger than the file may give was scaled";
    } catch (const glim::EScaledTooLarge& error) {
        EXPECT_STREQ(error.what(),
                     "4000 columns would scale its frames to 24001 x 18001 pixels, more than a file of its size "
                     "may give");
    }
}

TEST(MediaFrames, RateStartAndDurationKeepTheFramesOfTheirSlots)
{
    const TempDir dir;
    // 20 frames, 0.1 s apart.
    const std::string clip = MakeClip(dir, "clip.mkv", kPattern, 20, {"-pix_fmt", "yuv420p"});
    const std::vector<std::string> all = TextsOfBmps(glimtest::ExtractBmpFrames(dir, clip));
    ASSERT_EQ(all.size(), 20U);
    struct Case {
        const char* what;
        glim::MediaRunOptions options;
        std::vector<std::size_t> frames; // indexes into all
    };
    const Case cases[] = {
        // Slots of 0.25 s: the first frame at or after 0, 0.25, 0.5, ...
        {"4 a second", Options(4), {0, 3, 5, 8, 10, 13, 15, 18}},
        {"every slot holds a frame", Options(5), {0, 2, 4, 6, 8, 10, 12, 14, 16, 18}},
        // Faster than the source: every frame once, none repeated.
        {"25 a second", Options(25), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {"from 1.5 s", Options(0, 1.5), {15, 16, 17, 18, 19}},
        {"0.3 s from 0.45 s", Options(0, 0.45, 0.3), {5, 6, 7}},
        {"2 a second for 1 s", Options(2, 0, 1), {0, 5}},
        {"past the end", Options(0, 5), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> expected;
        for (const std::size_t i : c.frames)
            expected.push_back(all.at(i));
        EXPECT_EQ(RunFrames(dir, clip, c.options), expected);
    }
}

TEST(MediaFrames, TheCountIsTheContainersWhenEveryFrameIsKept)
{
    const TempDir dir;
    const std::string mp4 = MakeClip(dir, "clip.mp4", kPattern, 7, {"-pix_fmt", "yuv420p"});
    const std::string mkv = MakeClip(dir, "clip.mkv", kPattern, 7, {"-pix_fmt", "yuv420p"});
    EXPECT_EQ(glim::media::MediaFrames(mp4, {}).Count(), 7);
    EXPECT_EQ(glim::media::MediaFrames(mp4, Options(5)).Count(), std::nullopt);
    EXPECT_EQ(glim::media::MediaFrames(mkv, {}).Count(), std::nullopt); // Matroska counts no frames
}

TEST(MediaFrames, FrameSecondsPlayTheKeptFramesAtTheSourcesSpeed)
{
    const TempDir dir;
    const std::string clip = MakeClip(dir, "clip.mp4", "testsrc2=size=64x48:rate=25", 10, {"-pix_fmt", "yuv420p"});
    struct Case {
        glim::MediaRunOptions options;
        double seconds;
    };
    for (const Case& c : {Case{{}, 0.04}, Case{Options(10), 0.1}, Case{Options(100), 0.04}}) {
        glim::media::MediaFrames frames(clip, c.options);
        for (int32_t n = 1; frames.Has(n); ++n) {
        }
        ASSERT_TRUE(frames.FrameSeconds().has_value());
        EXPECT_NEAR(*frames.FrameSeconds(), c.seconds, 0.005) << c.options.fps;
    }
}

// Damaged frames: errors the decoder conceals inside a frame, and a frame
// it refuses, go by as with the ffmpeg command: the run goes on and gives
// the frames it gives.
TEST(MediaFrames, DecoderErrorsDoNotStopTheRun)
{
    const TempDir dir;
    struct Case {
        std::string name;
        std::vector<std::string> outputArgs;
        int frames;
        std::size_t decoded; // what ffmpeg decodes of the damaged file
    };
    const Case cases[] = {
        // A few bytes of an H.264 slice flipped: concealed.
        {"slice.h264", {"-pix_fmt", "yuv420p", "-g", "10"}, 20, 20},
        // One JPEG of a Motion JPEG clip overwritten: no picture in it.
        {"jpeg.avi", {"-c:v", "mjpeg"}, 10, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = TempDir::Read(MakeClip(dir, "whole-" + c.name, kPattern, c.frames, c.outputArgs));
        if (c.name.ends_with(".h264")) {
            const std::size_t at = bytes.size() * 3 / 10;
            for (std::size_t i = at; i < at + 6; ++i)
                bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
        } else {
            const std::string jpegStart = "\xff\xd8\xff";
            std::size_t at = 0;
            for (int n = 0; n < 6; ++n)
                at = bytes.find(jpegStart, at + 1);
            const std::size_t next = bytes.find(jpegStart, at + 1);
            ASSERT_NE(next, std::string::npos);
            std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(next - 16), 'A');
        }
        const std::string damaged = dir.Write(c.name, bytes);
        const std::string complaints = glimtest::RunFfmpeg({"-i", damaged, "-f", "null", "-"});
        ASSERT_NE(complaints, "") << "the damage should make the decoder complain";
        const std::vector<std::string> bmps = glimtest::ExtractBmpFrames(dir, damaged);
        ASSERT_EQ(bmps.size(), c.decoded);

        EXPECT_EQ(RunFrames(dir, damaged), TextsOfBmps(bmps));
    }
}

// Frames until the sequence fails: its error and how many frames it gave.
struct Ending {
    std::string error;
    int32_t frames = 0;
};

Ending RunUntilItFails(const std::string& file, const glim::MediaRunOptions& options = {})
{
    Ending ending;
    try {
        glim::media::MediaFrames frames(file, options);
        for (int32_t n = 1; frames.Has(n); ++n)
            ending.frames = n;
    } catch (const glim::Exception& error) {
        ending.error = error.Message();
    }
    return ending;
}

TEST(MediaFrames, ACutClipEndsEarlyAfterTheFramesItHas)
{
    const TempDir dir;
    // The MP4 with its index first, or the cut would leave no index at all.
    for (const std::string name : {"whole.mkv", "whole.mp4", "whole.webm"}) {
        SCOPED_TRACE(name);
        const std::string whole = MakeClip(dir, name, kPattern, 30, {"-movflags", "+faststart", "-g", "5"});
        EXPECT_EQ(RunUntilItFails(whole).error, "");
        EXPECT_EQ(RunUntilItFails(whole).frames, 30);
        const std::string bytes = TempDir::Read(whole);
        const std::string cut = dir.Write("cut-" + name, bytes.substr(0, bytes.size() / 2));

        const Ending ending = RunUntilItFails(cut);
        EXPECT_GT(ending.frames, 0);
        EXPECT_LT(ending.frames, 30);
        EXPECT_EQ(ending.error, "ended early after frame " + std::to_string(ending.frames));
        // A stretch past the cut has no frame: that is all there is to say,
        // not that the file ended after frame 0.
        const Ending past = RunUntilItFails(cut, {.start = 2.9, .duration = std::nullopt});
        EXPECT_EQ(past.frames, 0);
        EXPECT_EQ(past.error, "");
    }
}

// Cut inside its first frame, an MP4's stream ends early with nothing
// decoded: the run says what a picture's load says, not "after frame 0".
TEST(MediaFrames, AClipCutBeforeItsFirstFrameGivesNoFrameError)
{
    const TempDir dir;
    const std::string whole = MakeClip(dir, "whole.mp4", kPattern, 30, {"-movflags", "+faststart", "-g", "5"});
    const std::string bytes = TempDir::Read(whole);
    const std::size_t media = bytes.find("mdat");
    ASSERT_NE(media, std::string::npos);
    constexpr std::size_t kBytesOfTheFirstFrame = 100;
    const std::string cut = dir.Write("cut.mp4", bytes.substr(0, media + 4 + kBytesOfTheFirstFrame));

    const Ending ending = RunUntilItFails(cut);
    EXPECT_EQ(ending.frames, 0);
    EXPECT_EQ(ending.error, "neither a picture nor a video");
}

TEST(MediaFrames, FilesWithoutVideoFailWithTheirReason)
{
    const TempDir dir;
    glimtest::RunFfmpeg({"-f", "lavfi", "-i", "sine=duration=0.5", dir.File("sound.m4a")});
    // A codec FFmpeg can write but not read back.
    glimtest::RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=320x200:rate=2", "-frames:v", "2", "-c:v", "a64multi",
                         "-pix_fmt", "gray", dir.File("c64.nut")});
    struct Case {
        std::string file;
        std::string error;
    };
    const Case cases[] = {
        {dir.Write("words.mp4", "These are words, not a video.\n"), "neither a picture nor a video"},
        {dir.File("sound.m4a"), "no video stream"},
        {dir.File("c64.nut"), "unsupported codec with tag a64m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(RunUntilItFails(c.file).error, c.error);
    }
}

} // namespace
