/*
 * Reads the width and height that a PNG, GIF, WebP or JPEG header claims, from the file's first
 * bytes and without decoding anything. ReadClaimedSize tries each form's reader in turn and
 * returns the first size found. Each reader checks its form's signature, and that the bytes reach
 * the size, before it reads; a start that is too short or of another form gives nothing. Little
 * and Big build unsigned values of up to four bytes from a given offset.
 */
#include "media/PictureHeader.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace glim::media {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kPngWidthAt = 16; // in IHDR, the first chunk
constexpr std::size_t kPngHeightAt = 20;
constexpr std::size_t kGifSignatureBytes = 6;
constexpr std::size_t kGifWidthAt = 6;
constexpr std::size_t kGifHeightAt = 8;
constexpr std::size_t kWebpChunkAt = 12;
constexpr std::size_t kWebpExtendedWidthAt = 24; // VP8X: canvas size - 1, 24 bits each
constexpr std::size_t kWebpExtendedHeightAt = 27;
constexpr std::size_t kWebpLosslessSizeAt = 21; // VP8L: after its signature byte, 14 bits each - 1
constexpr std::size_t kWebpLossySizeAt = 26;    // VP8: after the frame tag and start code, 14 bits each
constexpr std::uint32_t kFourteenBits = 0x3FFF;
constexpr std::uint32_t kByteBits = 8;
constexpr std::uint8_t kJpegMarker = 0xFF;
constexpr std::uint8_t kJpegStart = 0xD8;
constexpr std::uint8_t kJpegEnd = 0xD9;
constexpr std::uint8_t kJpegScan = 0xDA;
constexpr std::size_t kJpegHeightInFrame = 3; // after the segment's length: precision, height, width
constexpr std::size_t kJpegWidthInFrame = 5;

// True only when `text` lies at `at`; bytes too short to hold it give false, with nothing read
// past their end.
bool Starts(Bytes bytes, std::size_t at, std::string_view text)
{
    return bytes.size() >= at + text.size() &&
           std::equal(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

// Least significant byte first, e.g. 0x40 0x01 gives 0x0140 = 320; callers check the bounds
// beforehand.
std::uint32_t Little(Bytes b, std::size_t at, std::size_t count)
{
    std::uint32_t value = 0;
    for (std::size_t i = count; i-- > 0;)
        value = value << kByteBits | b[at + i];
    return value;
}

// Most significant byte first: 0x01 0x40 gives 320.
std::uint32_t Big(Bytes b, std::size_t at, std::size_t count)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value = value << kByteBits | b[at + i];
    return value;
}

std::optional<ClaimedSize> Png(Bytes b)
{
    // The 8-byte signature is followed by the first chunk's 4-byte length, so IHDR's name sits at
    // 12 and its width at 16.
    if (b.size() < kPngHeightAt + 4 || !std::equal(kPngSignature.begin(), kPngSignature.end(), b.begin()) ||
        !Starts(b, kPngSignature.size() + 4, "IHDR"))
        return std::nullopt;
    return ClaimedSize{Big(b, kPngWidthAt, 4), Big(b, kPngHeightAt, 4)};
}

std::optional<ClaimedSize> Gif(Bytes b)
{
    if (b.size() < kGifHeightAt + 2 || !(Starts(b, 0, "GIF87a") || Starts(b, 0, "GIF89a")))
        return std::nullopt;
    // The logical screen width follows the six-byte signature directly.
    static_assert(kGifWidthAt == kGifSignatureBytes);
    return ClaimedSize{Little(b, kGifWidthAt, 2), Little(b, kGifHeightAt, 2)};
}

std::optional<ClaimedSize> Webp(Bytes b)
{
    if (!Starts(b, 0, "RIFF") || !Starts(b, 8, "WEBP"))
        return std::nullopt;
    if (Starts(b, kWebpChunkAt, "VP8X") && b.size() >= kWebpExtendedHeightAt + 3)
        return ClaimedSize{Little(b, kWebpExtendedWidthAt, 3) + 1, Little(b, kWebpExtendedHeightAt, 3) + 1};
    if (Starts(b, kWebpChunkAt, "VP8L") && b.size() >= kWebpLosslessSizeAt + 4) {
        // VP8L packs width less one in the low 14 bits and height less one in the next 14.
        const std::uint32_t bits = Little(b, kWebpLosslessSizeAt, 4);
        return ClaimedSize{(bits & kFourteenBits) + 1, ((bits >> 14) & kFourteenBits) + 1};
    }
    if (Starts(b, kWebpChunkAt, "VP8 ") && b.size() >= kWebpLossySizeAt + 4)
        return ClaimedSize{Little(b, kWebpLossySizeAt, 2) & kFourteenBits,
                           Little(b, kWebpLossySizeAt + 2, 2) & kFourteenBits};
    return std::nullopt;
}

bool IsJpegFrameHeader(std::uint8_t marker)
{
    // SOF0 to SOF15 but DHT (C4), JPG (C8) and DAC (CC).
    constexpr std::uint8_t kFirst = 0xC0, kLast = 0xCF, kDht = 0xC4, kJpg = 0xC8, kDac = 0xCC;
    return marker >= kFirst && marker <= kLast && marker != kDht && marker != kJpg && marker != kDac;
}

std::optional<ClaimedSize> Jpeg(Bytes b)
{
    if (b.size() < 2 || b[0] != kJpegMarker || b[1] != kJpegStart)
        return std::nullopt;
    std::size_t at = 2;
    // Walks from segment to segment. A segment's length counts its own two length bytes but not
    // its marker, so the next marker lies at at + 2 + length. The walk stops at a byte that is no
    // marker or when too few bytes remain.
    while (at + 4 <= b.size() && b[at] == kJpegMarker) {
        const std::uint8_t marker = b[at + 1];
        if (marker == kJpegMarker) { // fill byte
            ++at;
            continue;
        }
        // A scan or end reached before any frame header leaves no size to claim.
        if (marker == kJpegEnd || marker == kJpegScan)
            return std::nullopt;
        const std::size_t length = Big(b, at + 2, 2);
        if (IsJpegFrameHeader(marker)) {
            // Height sits at at + 5 and width at at + 7; both of width's bytes must be present.
            if (at + 2 + kJpegWidthInFrame + 2 > b.size())
                return std::nullopt;
            return ClaimedSize{Big(b, at + 2 + kJpegWidthInFrame, 2), Big(b, at + 2 + kJpegHeightInFrame, 2)};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

} // namespace

std::optional<ClaimedSize> ReadClaimedSize(std::span<const std::uint8_t> start) noexcept
{
    for (const auto read : {Png, Gif, Webp, Jpeg}) {
        if (const std::optional<ClaimedSize> size = read(start))
            return size;
    }
    return std::nullopt;
}

} // namespace glim::media
