// glimtrace-cli's side of the calls into FFmpeg: it links no FFmpeg, so
// each call does what the program's own loaders do (a BMP) and hands the
// run over for anything else. A call is reached before its command has
// written anything, so glimtrace-cli-media can run the whole command anew.
#include "cli/MediaCalls.h"

#include "pictures/OnePicture.h"
#include "converter/BmpSignature.h"

namespace glimcli {

void LoadAnyPicture(const std::string& file, glim::TBitmap& bitmap)
{
    if (!glim::IsBmpFile(file))
        throw MediaHandOver{};
    bitmap.LoadFromFile(file);
}

// Scaling goes through libswscale, a BMP's too.
void LoadPictureForColumns(const std::string&, glim::TBitmap&, std::int32_t, std::int32_t)
{
    throw MediaHandOver{};
}

// A mask may pick pictures of any kind; the run is handed over before its
// first picture, not in the middle.
glim::FolderPictures::Loader AnyPictureLoader()
{
    throw MediaHandOver{};
}

std::unique_ptr<glim::IPictureSequence> OpenSourceFrames(const std::string& file, const glim::MediaRunOptions&)
{
    if (!glim::IsBmpFile(file))
        throw MediaHandOver{};
    return std::make_unique<glim::OnePicture>(file);
}

std::unique_ptr<glim::IFrameSink> OpenPictureExport(const PictureExport&)
{
    throw MediaHandOver{};
}

void CheckSource(const std::string&)
{
    throw MediaHandOver{};
}

int PlaySourceOnScreen(const ConvertOptions&, bool, bool, const glim::ScreenPen&)
{
    throw MediaHandOver{};
}

} // namespace glimcli
