// glimtrace-cli-media's calls into FFmpeg: media/ itself.
#include "cli/MediaCalls.h"

#include "cli/media/SourcePlayback.h"
#include "cli/media/VideoExport.h"

#include "base/SourceInput.h"
#include "media/MediaFrames.h"
#include "media/AnyPicture.h"
#include "media/SourceFrames.h"

namespace glimcli {

void LoadAnyPicture(const std::string& file, glim::TBitmap& bitmap)
{
    glim::media::LoadAnyPicture(file, bitmap);
}

void LoadPictureForColumns(const std::string& file, glim::TBitmap& bitmap, std::int32_t columns,
                           std::int32_t resolution)
{
    glim::media::LoadPictureForColumns(file, bitmap, columns, resolution);
}

// Folder playback gets the FFmpeg loader itself, so each picture in a folder loads through media/.
glim::FolderPictures::Loader AnyPictureLoader()
{
    return glim::media::LoadAnyPicture;
}

std::unique_ptr<glim::IPictureSequence> OpenSourceFrames(const std::string& file,
                                                         const glim::MediaRunOptions& options)
{
    return glim::media::OpenSourceFrames(file, options);
}

// The caller owns the export; its constructor already loads the face and opens the encoder.
std::unique_ptr<glim::IFrameSink> OpenPictureExport(const PictureExport& settings)
{
    return std::make_unique<VideoExport>(settings);
}

// Opens the source only to check it.
void CheckSource(const std::string& source)
{
    glim::SourceInput input = glim::SourceInput::Open(source);
    // A BMP start needs no decoder; any other source gets a MediaFrames with default options,
    // dropped at once, so the decoder has opened it before any command runs.
    if (!glim::media::StartsAsBmp(input))
        glim::media::MediaFrames(std::move(input), source, {});
}

// Run's value is returned as the exit status.
int PlaySourceOnScreen(const ConvertOptions& conversion, bool once, bool keys, const glim::ScreenPen& pen)
{
    SourcePlayback playback(conversion, once, keys, pen);
    return playback.Run();
}

} // namespace glimcli
