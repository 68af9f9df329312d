#include "media/AnyPicture.h"

#include "base/Errors.h"
#include "base/OutOfMemory.h"
#include "base/WholeFile.h"
#include "media/FfmpegHandles.h"
#include "media/FrameScaler.h"
#include "media/MediaInput.h"

#include <array>

namespace glim::media {

namespace {

constexpr std::array<char, 2> kBmpMagic = {'B', 'M'};

// Whether the file is one for our own BMP loader: it starts with "BM", or it
// is empty (which that loader takes as an empty picture).
bool IsForBmpLoader(const std::string& fileName)
{
    const UniqueFd file = OpenFileForReading(fileName);
    std::array<char, kBmpMagic.size()> start{};
    const ReadResult read = ReadUpTo(file.Get(), start.data(), start.size());
    if (read.error != 0)
        throw EReadError();
    return read.bytes == 0 || (read.bytes == start.size() && start == kBmpMagic);
}

} // namespace

void LoadAnyPicture(const std::string& fileName, TBitmap& bitmap)
{
    if (IsForBmpLoader(fileName))
        bitmap.LoadFromFile(fileName);
    else
        LoadFirstFrame(fileName, bitmap);
}

void LoadFirstFrame(const std::string& fileName, TBitmap& bitmap)
{
    MediaInput input(fileName);
    const FrameHandle frame(av_frame_alloc());
    if (!frame)
        ThrowOutOfMemory();
    if (!input.NextFrame(*frame))
        throw ENotPictureOrVideo();
    // Made aside, so a failure leaves the bitmap as it was.
    TBitmap picture;
    FrameToBitmap(*frame, picture);
    bitmap = std::move(picture);
}

} // namespace glim::media
