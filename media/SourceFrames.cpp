#include "media/SourceFrames.h"

#include "batch/OnePicture.h"
#include "media/AnyPicture.h"

namespace glim::media {

SourceFrames OpenSourceFrames(const std::string& file, const MediaRunOptions& options)
{
    SourceInput source = SourceInput::Open(file);
    if (StartsAsBmp(source))
        return {std::make_unique<OnePicture>(file, std::move(source)), nullptr};
    auto frames = std::make_unique<MediaFrames>(std::move(source), file, options);
    MediaFrames* const media = frames.get();
    return {std::move(frames), media};
}

} // namespace glim::media
