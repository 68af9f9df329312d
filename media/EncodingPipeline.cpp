#include "media/EncodingPipeline.h"

#include "base/Errors.h"
#include "base/UniqueFd.h"

#include <cerrno>
#include <fcntl.h>

namespace glim::media {

namespace {

UniqueFd DuplicateOf(int fd)
{
    UniqueFd copy(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (!copy.IsOpen())
        throw EWriteError(errno);
    return copy;
}

} // namespace

// Shared by the caller and the jobs, so the last job given up still has
// its encoder and descriptor.
struct EncodingPipeline::Encoding {
    Encoding(int fd, const VideoSettings& settings) : output(DuplicateOf(fd)), encoder(output.Get(), settings) {}

    UniqueFd output;
    VideoEncoder encoder;
};

EncodingPipeline::EncodingPipeline(int fd, const VideoSettings& settings)
    : encoding_(std::make_shared<Encoding>(fd, settings))
{
}

void EncodingPipeline::AddPicture(const std::uint32_t* pixels)
{
    HandOver(encoding_->encoder.Picture(pixels));
}

void EncodingPipeline::AddPalettePicture(const std::uint8_t* indices,
                                         std::span<const std::uint32_t, kGifPaletteEntries> palette)
{
    HandOver(encoding_->encoder.PalettePicture(indices, palette));
}

void EncodingPipeline::HandOver(FrameHandle picture)
{
    // A job is copied, a picture is not: the job shares it.
    auto held = std::make_shared<FrameHandle>(std::move(picture));
    if (!worker_.HandOver([encoding = encoding_, held] { encoding->encoder.Send(std::move(*held)); }))
        throw EStopped();
}

// The encoder's last pictures are drained on its thread as well, so the
// wait for them obeys a stop too.
void EncodingPipeline::Finish()
{
    if (!worker_.HandOver([encoding = encoding_] { encoding->encoder.Finish(); }) || !worker_.Drain())
        throw EStopped();
}

} // namespace glim::media
