#include "app/TDropConversion.h"

#include "base/Errors.h"
#include "base/Paths.h"
#include "frames/FrameFile.h"
#include "frames/SequenceFolder.h"
#include "media/SourceFrames.h"
#include "playback/SequenceInterval.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace glim {

namespace {

const char* const kCannotConvert = "Cannot convert ";
const char* const kFramesKeptIn = "; its frames are kept in ";
const char* const kNotARegularFile = "not a regular file";

std::string LastNameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// The error's message, and what a failed write leaves out of it.
std::string ReasonOf(const std::exception& error)
{
    std::string reason = error.what();
    const auto* write = dynamic_cast<const EWriteError*>(&error);
    if (write != nullptr && write->ErrorNumber() != 0)
        reason += " (" + write->Cause() + ")";
    return reason;
}

} // namespace

TDropConversion::TDropConversion(TBatchConverter& batch, IBatchWindow& window, PlayHook play)
    : batch_(batch), window_(window), play_(std::move(play))
{
}

void TDropConversion::Convert(const std::string& file)
{
    const std::string name = LastNameOf(file);
    const std::string folderPath = SequenceFolder::BesideSource(file);
    // An earlier text (an error, "Complete.") would otherwise still show
    // after a run that is then cancelled.
    window_.SetStatusText({});
    // Opening a FIFO or a device could wait for ever, and the window with it.
    std::error_code statError;
    if (!std::filesystem::is_regular_file(file, statError)) {
        window_.SetStatusText(kCannotConvert + name + ": " + kNotARegularFile);
        return;
    }
    std::unique_ptr<IPictureSequence> frames;
    std::optional<SequenceFolder> folder;
    try {
        frames = media::OpenSourceFrames(file, MediaRunOptions{});
        folder.emplace(folderPath, false);
    } catch (const EFramesPresent& error) {
        window_.SetStatusText(kCannotConvert + name + ": " + LastNameOf(folderPath) + "/ " + error.what());
        return;
    } catch (const std::exception& error) {
        window_.SetStatusText(kCannotConvert + name + ": " + ReasonOf(error));
        return;
    }
    if (!Run(*frames, *folder, name))
        return;
    // A single picture has no speed to play at.
    play_(JoinPath(folder->Path(), FrameFileName(1)),
          batch_.Written() > 1 ? KeepInterval(*frames, folder->Path()) : std::nullopt);
}

// The source's speed, kept beside its frames as the command line keeps it;
// a picture, or a video that tells no times, has none.
std::optional<int> TDropConversion::KeepInterval(const IPictureSequence& frames, const std::string& folder)
{
    const double seconds = frames.FrameSeconds().value_or(0);
    try {
        return SequenceInterval::Keep(folder, seconds);
    } catch (const Exception&) {
        // The frames are whole; only their speed is not kept for later.
        return SequenceInterval::ForFrameSeconds(seconds);
    }
}

bool TDropConversion::Run(IPictureSequence& frames, const SequenceFolder& folder, const std::string& name)
{
    try {
        return batch_.ConvertSequence(frames, folder.Path()) == PictureRunEnd::Complete;
    } catch (const EEndedEarly& error) {
        window_.SetStatusText(name + ": " + error.what() + kFramesKeptIn + LastNameOf(folder.Path()) + "/");
    } catch (const std::exception& error) {
        window_.SetStatusText(kCannotConvert + name + ": " + ReasonOf(error));
    }
    return false;
}

} // namespace glim
