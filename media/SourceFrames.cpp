#include "media/SourceFrames.h"

#include "batch/OnePicture.h"
#include "converter/BmpSignature.h"
#include "media/MediaFrames.h"

namespace glim::media {

std::unique_ptr<IPictureSequence> OpenSourceFrames(const std::string& file, const MediaRunOptions& options)
{
    if (IsBmpFile(file))
        return std::make_unique<OnePicture>(file);
    return std::make_unique<MediaFrames>(file, options);
}

} // namespace glim::media
