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

} // namespace

// An empty file is one for the BMP loader, which takes it as an empty picture.
bool IsBmpFile(const std::string& fileName)
{
    const UniqueFd file = OpenFileForReading(fileName);
    std::array<char, kBmpMagic.size()> start{};
    const ReadResult read = ReadUpTo(file.Get(), start.data(), start.size());
    if (read.error != 0)
        throw EReadError();
    return read.bytes == 0 || (read.bytes == start.size() && start == kBmpMagic);
}

void LoadAnyPicture(const std::string& fileName, TBitmap& bitmap)
{
    if (IsBmpFile(fileName))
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
