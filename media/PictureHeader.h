// The size a picture file claims in its header, read by us before FFmpeg
// refuses the frame for it: FFmpeg's decoders give no size for a frame
// past their bound, and a refusal should say that the picture is too large
// for its file, not that it is no picture. PNG, GIF, WebP and JPEG.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace glim::media {

struct ClaimedSize {
    std::uint32_t width;
    std::uint32_t height;
};

// Enough of a file's start for the headers read here (a JPEG's frame
// header may follow a large Exif block).
inline constexpr std::size_t kPictureHeaderBytes = std::size_t{64} << 10;

// The width and height the header claims; nothing when the bytes are not
// one of these forms or end before the size.
std::optional<ClaimedSize> ReadClaimedSize(std::span<const std::uint8_t> start) noexcept;

} // namespace glim::media
