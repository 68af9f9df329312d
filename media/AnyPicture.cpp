#include "media/AnyPicture.h"

#include "base/Errors.h"
#include "base/OutOfMemory.h"
#include "converter/BmpSignature.h"
#include "media/FfmpegHandles.h"
#include "media/FrameScaler.h"
#include "media/MediaInput.h"
#include "media/MediaLimits.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

#include <cstring>

#include <algorithm>
#include <span>

namespace glim::media {

namespace {

constexpr int kTrueColourDepth = 24;
constexpr std::size_t kBgrBytes = 3;
constexpr std::size_t kBgrGreen = 1;
constexpr std::size_t kBgrRed = 2;
constexpr int kDefaultAlignment = 0;

// The width a picture is scaled to for text of `columns` characters.
std::int32_t ColumnsWidth(std::int32_t columns, std::int32_t resolution)
{
    return columns * resolution + 1;
}

// A scaled picture may not grow past what its file may claim.
void CheckScaled(std::int32_t columns, int width, int height, int outWidth, std::uint64_t maxPixels)
{
    const int outHeight = ScaledHeight(width, height, outWidth);
    if (static_cast<std::uint64_t>(outWidth) * static_cast<std::uint64_t>(outHeight) > maxPixels)
        throw EScaledTooLarge(columns, outWidth, outHeight);
}

// The BGR copy the scaler reads, beside the loaded picture, stays within
// the heap its file may claim (a small run-length file of one colour can
// load as a large picture).
void CheckCopyFits(const TBitmap& loaded)
{
    const std::uint64_t copy =
        std::uint64_t{kBgrBytes} * static_cast<std::uint64_t>(loaded.Width()) * static_cast<std::uint64_t>(loaded.Height());
    if (std::uint64_t{loaded.LoadHeapBytes()} + copy > PictureHeapBudget(loaded.FileSize()))
        throw EInvalidGraphic();
}

// A loaded BMP picture as a BGR frame of FFmpeg's, for its scaler.
FrameHandle FrameOfBitmap(const TBitmap& bitmap)
{
    FrameHandle frame(av_frame_alloc());
    if (!frame)
        ThrowOutOfMemory();
    frame->width = bitmap.Width();
    frame->height = bitmap.Height();
    frame->format = AV_PIX_FMT_BGR24;
    if (av_frame_get_buffer(frame.get(), kDefaultAlignment) < 0)
        ThrowOutOfMemory();
    const auto width = static_cast<std::size_t>(bitmap.Width());
    for (std::int32_t y = 0; y < bitmap.Height(); ++y) {
        std::uint8_t* out = frame->data[0] + static_cast<std::ptrdiff_t>(y) * frame->linesize[0];
        const std::uint8_t* row = bitmap.ScanLine(y);
        if (bitmap.PixelDepth() == kTrueColourDepth) {
            std::memcpy(out, row, width * kBgrBytes);
            continue;
        }
        for (std::size_t x = 0; x < width; ++x, out += kBgrBytes) {
            const PixelColour c = bitmap.Format().Colour(row, static_cast<std::int32_t>(x));
            out[0] = c.blue;
            out[kBgrGreen] = c.green;
            out[kBgrRed] = c.red;
        }
    }
    return frame;
}

FrameHandle FirstFrame(MediaInput& input)
{
    FrameHandle frame(av_frame_alloc());
    if (!frame)
        ThrowOutOfMemory();
    if (!input.NextFrame(*frame))
        input.NoFrame();
    return frame;
}

} // namespace

// An empty source is one for the BMP loader, which takes it as an empty picture.
bool StartsAsBmp(SourceInput& source)
{
    const std::span<const std::uint8_t> start = source.Peek(kBmpSignature.size());
    return start.empty() || std::equal(start.begin(), start.end(), kBmpSignature.begin(), kBmpSignature.end(),
                                       [](std::uint8_t byte, char sign) { return byte == static_cast<std::uint8_t>(sign); });
}

void LoadAnyPicture(const std::string& fileName, TBitmap& bitmap)
{
    SourceInput source = SourceInput::Open(fileName);
    if (StartsAsBmp(source))
        bitmap.LoadFromSource(source);
    else
        LoadFirstFrame(std::move(source), bitmap);
}

void LoadPictureForColumns(const std::string& fileName, TBitmap& bitmap, std::int32_t columns,
                           std::int32_t resolution)
{
    const std::int32_t width = ColumnsWidth(columns, resolution);
    SourceInput source = SourceInput::Open(fileName);
    // Made aside, so a failure leaves the bitmap as it was.
    TBitmap picture;
    if (StartsAsBmp(source)) {
        TBitmap loaded;
        loaded.LoadFromSource(source);
        // Nothing to scale: the conversion refuses a picture of fewer than
        // two rows with the error it gives everywhere.
        if (loaded.Height() < 2 || loaded.Width() < 1) {
            bitmap = std::move(loaded);
            return;
        }
        CheckScaled(columns, loaded.Width(), loaded.Height(), width, MaxFramePixels(loaded.FileSize()));
        CheckCopyFits(loaded);
        FrameScaler(width).Convert(*FrameOfBitmap(loaded), picture);
    } else {
        MediaInput input(std::move(source));
        const FrameHandle frame = FirstFrame(input);
        CheckScaled(columns, frame->width, frame->height, width, input.MaxPixels());
        FrameScaler(width).Convert(*frame, picture);
    }
    bitmap = std::move(picture);
}

void LoadFirstFrame(const std::string& fileName, TBitmap& bitmap)
{
    LoadFirstFrame(SourceInput::Open(fileName), bitmap);
}

void LoadFirstFrame(SourceInput source, TBitmap& bitmap)
{
    MediaInput input(std::move(source));
    const FrameHandle frame = FirstFrame(input);
    // Made aside, so a failure leaves the bitmap as it was.
    TBitmap picture;
    FrameToBitmap(*frame, picture);
    bitmap = std::move(picture);
}

} // namespace glim::media
