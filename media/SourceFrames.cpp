#include "media/SourceFrames.h"

#include "batch/OnePicture.h"
#include "media/AnyPicture.h"

namespace glim::media {

SourceFrames OpenSourceFrames(const std::string& file, const MediaRunOptions& options)
{
    if (IsBmpFile(file))
        return {std::make_unique<OnePicture>(file), nullptr};
    auto frames = std::make_unique<MediaFrames>(file, options);
    MediaFrames* const media = frames.get();
    return {std::move(frames), media};
}

} // namespace glim::media
