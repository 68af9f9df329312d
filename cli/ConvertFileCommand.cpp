// glimtrace-cli convert FILE: every decoded frame of a video, an animated
// GIF or a picture becomes a frame file 1.frm, 2.frm, ... in a folder of
// its own, through the same picture run as a folder's pictures.

#include "base/Errors.h"
#include "base/SourceInput.h"
#include "batch/TBatchConverter.h"
#include "cli/CommandLine.h"
#include "cli/ConvertOptions.h"
#include "cli/ConvertRun.h"
#include "cli/MediaCalls.h"
#include "cli/StopSignalCatcher.h"
#include "frames/SequenceFolder.h"
#include "playback/SequenceInterval.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>

namespace glimcli {

namespace {

const char* const kNoFrames = "no frame in the chosen stretch";
const char* const kStandardInputNeedsOut = "standard input needs --out FOLDER";

// "25", "29.97", "12.5": frames a second to two decimals, no trailing zeros.
std::string RateText(double framesPerSecond)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", framesPerSecond);
    std::string rate = text;
    rate.erase(rate.find_last_not_of('0') + 1);
    if (rate.back() == '.')
        rate.pop_back();
    return rate;
}

// The line that tells the speed the frames play at.
void TellInterval(int interval, double frameSeconds)
{
    std::cout << "plays at " << interval << " ms a frame (" << RateText(1 / frameSeconds)
              << " frames per second), kept in " << glim::SequenceInterval::kFileName << " for play and export"
              << std::endl;
}

} // namespace

int ConvertFile(const ConvertOptions& options)
{
    const std::string& file = *options.operand;
    // Standard input has no folder beside it.
    if (file == glim::SourceInput::kStandardInput && !options.out)
        return Fail(file + ": " + kStandardInputNeedsOut);
    // A stop while a stream's first bytes are awaited ends the run too.
    const StopSignalCatcher catcher;
    std::unique_ptr<glim::IPictureSequence> frames;
    std::optional<glim::SequenceFolder> folder;
    const std::string out = options.out.value_or(glim::SequenceFolder::BesideSource(file));
    try {
        frames = OpenSourceFrames(file, options.media);
    } catch (const glim::EStopped&) {
        return TellStopped(0);
    } catch (const std::exception& error) {
        return FailAbout(file, error);
    }
    try {
        folder.emplace(out, options.replace);
    } catch (const glim::EFramesPresent& error) {
        return Fail(out + ": " + error.what() + " (--replace replaces them)");
    } catch (const std::exception& error) {
        return FailAbout(out, error);
    }
    ConvertRun run(options.resolution, "frame", CellOf(options), options.glyphs, options.colour, RampFace(options));
    return run.Run(
        *frames, folder->Path(),
        [&](int32_t written) -> int {
            if (written == 0)
                return Fail(file + ": " + kNoFrames);
            // A single picture has no speed to play at.
            const double frameSeconds = written > 1 ? frames->FrameSeconds().value_or(0) : 0;
            std::optional<int> interval;
            try {
                folder->Complete(written);
                interval = glim::SequenceInterval::Keep(folder->Path(), frameSeconds);
            } catch (const std::exception& error) {
                return FailAbout(out, error);
            }
            std::cout << glim::kConvertCompleteStatus << ' ' << written << " frame" << (written == 1 ? "" : "s")
                      << " in " << ShownText(folder->Path()) << std::endl;
            if (interval)
                TellInterval(*interval, frameSeconds);
            return ExitOk;
        },
        file);
}

} // namespace glimcli
