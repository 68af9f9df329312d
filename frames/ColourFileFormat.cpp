#include "frames/ColourFileFormat.h"

#include "base/LittleEndian.h"
#include "frames/ColourPlanes.h"
#include "frames/RangeEncoder.h"

namespace glim {

namespace {

constexpr std::string_view kMagic = "GLCF";
constexpr int kU32Bytes = 4;
constexpr int kU64Bytes = 8;
constexpr std::size_t kVersionAt = 4;
constexpr std::size_t kLinesAt = 8;
constexpr std::size_t kColumnsAt = 12;
constexpr std::size_t kHashAt = 16;
constexpr std::size_t kPlanesHashAt = 24;
constexpr std::size_t kCodedSizeAt = 32;
static_assert(kCodedSizeAt + kU32Bytes == ColourFileFormat::kHeaderSize);
// The most a value can cost: 16 coded bits (8 of its size class, 8 below
// its top bit), each at worst at the least probability adaptation leaves,
// 31 in 2048, which costs log2(2048 / 31) < 6.05 bits: 97 bits, and one
// more to spare.
constexpr std::size_t kMostBitsPerValue = 98;
// A cell's mark costs at most the same 6.05 bits.
constexpr std::size_t kMostBitsPerCell = 7;
constexpr std::size_t kByteBits = 8;

bool Fits(FrameGrid frame) noexcept
{
    return frame.lines >= 0 && frame.columns >= 0 && frame.Cells() <= ColourFileFormat::kMaxCells;
}

} // namespace

std::string ColourFileFormat::Encode(const ColourGrid& grid, std::uint64_t frameHash)
{
    const ColourPlanes::Coded coded = ColourPlanes::Encode(grid);
    std::string file(kMagic);
    AppendLittleEndian(file, kVersion, kU32Bytes);
    AppendLittleEndian(file, static_cast<std::uint64_t>(grid.lines), kU32Bytes);
    AppendLittleEndian(file, static_cast<std::uint64_t>(grid.columns), kU32Bytes);
    AppendLittleEndian(file, frameHash, kU64Bytes);
    AppendLittleEndian(file, coded.planesHash, kU64Bytes);
    AppendLittleEndian(file, coded.bytes.size(), kU32Bytes);
    file += coded.bytes;
    return file;
}

std::optional<ColourGrid> ColourFileFormat::Decode(std::string_view bytes, FrameGrid frame, std::uint64_t frameHash)
{
    if (!Fits(frame) || bytes.size() < kHeaderSize || bytes.size() > MaxFileSize(frame))
        return std::nullopt;
    const auto* header = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::uint32_t version = ReadU32(header + kVersionAt);
    if (bytes.substr(0, kMagic.size()) != kMagic || version < kFirstVersion || version > kVersion)
        return std::nullopt;
    if (ReadU32(header + kLinesAt) != frame.lines || ReadU32(header + kColumnsAt) != frame.columns ||
        ReadU64(header + kHashAt) != frameHash)
        return std::nullopt;
    // The coded size must be the rest of the file: a shorter file was cut,
    // a longer one has bytes that are no part of it.
    if (ReadU32(header + kCodedSizeAt) != bytes.size() - kHeaderSize)
        return std::nullopt;
    std::optional<std::vector<CellColours>> cells =
        ColourPlanes::Decode(bytes.substr(kHeaderSize), ReadU64(header + kPlanesHashAt), frame.lines, frame.columns,
                            version == kFirstVersion ? ColourPlanes::Coding::EveryValue
                                                     : ColourPlanes::Coding::PredictedCells);
    if (!cells)
        return std::nullopt;
    return ColourGrid{frame.lines, frame.columns, std::move(*cells)};
}

std::size_t ColourFileFormat::MaxFileSize(FrameGrid frame) noexcept
{
    if (!Fits(frame))
        return 0;
    const auto cells = static_cast<std::size_t>(frame.Cells());
    const std::size_t bits = ColourPlanes::kPlanes * cells * kMostBitsPerValue + cells * kMostBitsPerCell;
    return kHeaderSize + range_coding::kLeadBytes + (bits + kByteBits - 1) / kByteBits;
}

} // namespace glim
