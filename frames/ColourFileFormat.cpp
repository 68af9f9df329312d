#include "frames/ColourFileFormat.h"

#include "base/LittleEndian.h"
#include "base/OutOfMemory.h"
#include "frames/ColourPlanes.h"

#include <zlib.h>


namespace glim {

namespace {

constexpr std::string_view kMagic = "GLCF";
constexpr int kU32Bytes = 4;
constexpr int kU64Bytes = 8;
constexpr std::size_t kVersionAt = 4;
constexpr std::size_t kLinesAt = 8;
constexpr std::size_t kColumnsAt = 12;
constexpr std::size_t kHashAt = 16;
constexpr std::size_t kDeflatedSizeAt = 24;
static_assert(kDeflatedSizeAt + kU32Bytes == ColourFileFormat::kHeaderSize);
// The residuals of a photograph gain a few per cent at the highest level,
// and a frame's colours are small enough for it to cost little time.
constexpr int kDeflateLevel = Z_BEST_COMPRESSION;

std::size_t RawSize(FrameGrid frame) noexcept
{
    return ColourPlanes::kPlanes * static_cast<std::size_t>(frame.Cells());
}

bool Fits(FrameGrid frame) noexcept
{
    return frame.lines >= 0 && frame.columns >= 0 && frame.Cells() <= ColourFileFormat::kMaxCells;
}

std::string Deflate(const std::string& raw)
{
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string deflated(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(deflated.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), kDeflateLevel) != Z_OK)
        ThrowOutOfMemory(); // the only failure with room for compressBound's bytes
    deflated.resize(size);
    return deflated;
}

// Frees the stream however the inflation ends.
struct InflateScope {
    z_stream& stream;
    ~InflateScope() { inflateEnd(&stream); }
};

// Exactly rawSize bytes from a whole zlib stream that ends with the input,
// or nothing. One byte of room more than wanted shows a stream that gives
// too much.
std::optional<std::string> InflateExactly(std::string_view deflated, std::size_t rawSize)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    const InflateScope scope{stream};
    std::string raw(rawSize + 1, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data())); // zlib's API is not const-correct
    stream.avail_in = static_cast<uInt>(deflated.size());
    stream.next_out = reinterpret_cast<Bytef*>(raw.data());
    stream.avail_out = static_cast<uInt>(raw.size());
    if (inflate(&stream, Z_FINISH) != Z_STREAM_END || stream.avail_in != 0 || stream.total_out != rawSize)
        return std::nullopt;
    raw.resize(rawSize);
    return raw;
}

} // namespace

std::string ColourFileFormat::Encode(const ColourGrid& grid, std::uint64_t frameHash)
{
    const std::string deflated = Deflate(ColourPlanes::Encode(grid));
    std::string file(kMagic);
    AppendLittleEndian(file, kVersion, kU32Bytes);
    AppendLittleEndian(file, static_cast<std::uint64_t>(grid.lines), kU32Bytes);
    AppendLittleEndian(file, static_cast<std::uint64_t>(grid.columns), kU32Bytes);
    AppendLittleEndian(file, frameHash, kU64Bytes);
    AppendLittleEndian(file, deflated.size(), kU32Bytes);
    file += deflated;
    return file;
}

std::optional<ColourGrid> ColourFileFormat::Decode(std::string_view bytes, FrameGrid frame, std::uint64_t frameHash)
{
    if (!Fits(frame) || bytes.size() < kHeaderSize || bytes.size() > MaxFileSize(frame))
        return std::nullopt;
    const auto* header = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (bytes.substr(0, kMagic.size()) != kMagic || ReadU32(header + kVersionAt) != kVersion)
        return std::nullopt;
    if (ReadU32(header + kLinesAt) != frame.lines || ReadU32(header + kColumnsAt) != frame.columns ||
        ReadU64(header + kHashAt) != frameHash)
        return std::nullopt;
    // The deflated size must be the rest of the file: a shorter file was
    // cut, a longer one has bytes that are no part of it.
    if (ReadU32(header + kDeflatedSizeAt) != bytes.size() - kHeaderSize)
        return std::nullopt;
    std::optional<std::string> raw = InflateExactly(bytes.substr(kHeaderSize), RawSize(frame));
    if (!raw)
        return std::nullopt;
    return ColourGrid{frame.lines, frame.columns, ColourPlanes::Decode(std::move(*raw), frame.lines, frame.columns)};
}

std::size_t ColourFileFormat::MaxFileSize(FrameGrid frame) noexcept
{
    if (!Fits(frame))
        return 0;
    return kHeaderSize + compressBound(static_cast<uLong>(RawSize(frame)));
}

} // namespace glim
