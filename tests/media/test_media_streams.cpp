// Sources that are streams: a picture's or a video's bytes through a pipe
// give the frames of the same file; a stop asked for while the next bytes
// are awaited ends the frames; and a stream whose frames tell no times, or
// times that start again (pieces joined), plays at the stream's own rate,
// and the pieces' times run on one after another for a stretch and a rate.
#include "MediaTestSupport.h"

#include "base/Errors.h"
#include "base/SourceInput.h"
#include "media/MediaFrames.h"
#include "support/FfmpegFiles.h"
#include "support/PipeFeed.h"
#include "support/StopLater.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using glimtest::PipeFeed;
using glimtest::TempDir;

// `frames` frames of ffmpeg's moving test pattern at `rate` a second.
std::string MakeClip(const TempDir& dir, const std::string& name, int frames, int rate,
                     const std::vector<std::string>& outputArgs = {})
{
    std::vector<std::string> args = {"-f", "lavfi", "-i", "testsrc2=size=64x48:rate=" + std::to_string(rate),
                                     "-frames:v", std::to_string(frames), "-pix_fmt", "yuv420p"};
    args.insert(args.end(), outputArgs.begin(), outputArgs.end());
    args.push_back(dir.File(name));
    glimtest::RunFfmpeg(args);
    return dir.File(name);
}

glim::media::MediaFrames FramesThroughPipe(PipeFeed& feed)
{
    return glim::media::MediaFrames(glim::SourceInput(feed.TakeReadEnd()), "pipe", {});
}

TEST(MediaStreams, APipeGivesEveryFrameOfTheFile)
{
    constexpr int kFrames = 12;
    const TempDir dir;
    struct Case {
        std::string name;
        std::vector<std::string> outputArgs;
        int frames;
    };
    const Case cases[] = {
        {"clip.ts", {}, kFrames},
        {"clip.mkv", {}, kFrames},
        // An MP4 read in order needs its index before its frames.
        {"clip.mp4", {"-movflags", "+faststart"}, kFrames},
        {"clip.h264", {}, kFrames},
        {"picture.png", {"-update", "1"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = MakeClip(dir, c.name, c.frames, 10, c.outputArgs);
        const std::vector<std::string> fromFile = mediatest::RunFrames(dir, file);
        EXPECT_EQ(fromFile.size(), static_cast<std::size_t>(c.frames));
        PipeFeed feed(TempDir::Read(file), PipeFeed::After::Close);
        glim::media::MediaFrames fromPipe = FramesThroughPipe(feed);
        EXPECT_EQ(mediatest::RunSequence(dir, fromPipe), fromFile);
    }
}

// Lossless frames of noise: far more bytes than FFmpeg keeps
// buffered, so by the time the index at the end is read the first frame
// cannot be read again. The file itself reads.
TEST(MediaStreams, AnMp4WithItsIndexAfterItsFramesIsToldThroughAPipe)
{
    const TempDir dir;
    const std::string file = dir.File("late-index.mp4");
    glimtest::RunFfmpeg({"-f", "lavfi", "-i", "nullsrc=size=160x120:rate=10,geq=random(1)*255:128:128", "-frames:v",
                         "80", "-c:v", "libx264", "-preset", "ultrafast", "-qp", "0", "-pix_fmt", "yuv420p", file});
    ASSERT_GT(TempDir::Read(file).size(), std::size_t{1} << 20);
    EXPECT_EQ(mediatest::RunFrames(dir, file).size(), 80U);
    PipeFeed feed(TempDir::Read(file), PipeFeed::After::Close);
    EXPECT_THROW(FramesThroughPipe(feed), glim::EIndexAfterFrames);
}

TEST(MediaStreams, AStopEndsTheWaitForTheNextFrames)
{
    // Longer than FFmpeg's look ahead at a stream's start (5 s), so frames
    // come before the wait.
    const TempDir dir;
    const std::string clip = MakeClip(dir, "clip.ts", 80, 10);
    PipeFeed feed(TempDir::Read(clip), PipeFeed::After::KeepOpen);
    glim::media::MediaFrames frames = FramesThroughPipe(feed);
    int32_t n = 1;
    {
        glimtest::StopLater stop(feed, std::chrono::milliseconds(500));
        EXPECT_THROW(
            while (frames.Has(n))
                ++n,
            glim::EStopped);
        EXPECT_LT(std::chrono::steady_clock::now() - stop.AskedAt(), glimtest::kStopWithin);
    }
    EXPECT_GT(n, 1);
}

TEST(MediaStreams, FramesWithoutTimesOrWithTimesStartingAgainPlayAtTheStreamsRate)
{
    const TempDir dir;
    const std::string piece = TempDir::Read(MakeClip(dir, "piece.ts", 10, 10));
    struct Case {
        std::string file;
        int frames;
        double seconds;
    };
    const Case cases[] = {
        {dir.Write("joined.ts", piece + piece + piece), 30, 0.1},
        {MakeClip(dir, "raw.h264", 20, 25), 20, 0.04},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        glim::media::MediaFrames frames(c.file, {});
        int32_t n = 0;
        while (frames.Has(n + 1))
            ++n;
        EXPECT_EQ(n, c.frames);
        ASSERT_TRUE(frames.FrameSeconds().has_value());
        EXPECT_NEAR(*frames.FrameSeconds(), c.seconds, 0.001);
    }
}

// Three 10 fps pieces of 10 frames joined: 3 seconds, times 0.0 to 2.9.
TEST(MediaStreams, JoinedPiecesKeepOneClockForTheStretchAndTheRate)
{
    const TempDir dir;
    const std::string piece = TempDir::Read(MakeClip(dir, "piece.ts", 10, 10));
    const std::string joined = dir.Write("joined.ts", piece + piece + piece);
    struct Case {
        glim::MediaRunOptions options;
        int frames;
    };
    const Case cases[] = {
        {{.start = 1.5, .duration = std::nullopt}, 15},
        {{.start = 0.5, .duration = 2.0}, 20},
        {{.fps = 5, .duration = std::nullopt}, 15},
        {{.fps = 2, .start = 1.0, .duration = 1.0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.options.start << " fps " << c.options.fps);
        glim::media::MediaFrames frames(joined, c.options);
        std::vector<double> times;
        while (frames.Has(static_cast<int32_t>(times.size()) + 1))
            times.push_back(frames.HeldSeconds().value_or(-1));
        ASSERT_EQ(times.size(), static_cast<std::size_t>(c.frames));
        // Kept frames' times from the first kept, evenly on, never back, and
        // the interval they play at.
        const double step = c.options.fps > 0 ? 1.0 / c.options.fps : 0.1;
        for (std::size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(times[i], static_cast<double>(i) * step, 0.001) << "frame " << i + 1;
        ASSERT_TRUE(frames.FrameSeconds().has_value());
        EXPECT_NEAR(*frames.FrameSeconds(), step, 0.001);
    }
}

} // namespace
