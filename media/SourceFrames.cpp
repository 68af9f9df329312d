/*
 * Picks the reader for a file from its first bytes: a BMP becomes a single picture, anything else
 * FFmpeg's decoded frames.
 */
#include "media/SourceFrames.h"

#include "media/AnyPicture.h"

#include "pictures/OnePicture.h"
#include "converter/BmpSignature.h"
#include "media/MediaFrames.h"

namespace glim::media {

std::unique_ptr<IPictureSequence> OpenSourceFrames(const std::string& file, const MediaRunOptions& options)
{
    SourceInput source = SourceInput::Open(file);
    // The first bytes checked here are read again by whichever reader takes the moved source.
    if (media::StartsAsBmp(source))
        return std::make_unique<OnePicture>(file, std::move(source));
    return std::make_unique<MediaFrames>(std::move(source), file, options);
}

} // namespace glim::media
