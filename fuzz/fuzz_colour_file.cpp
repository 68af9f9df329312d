// Feeds arbitrary bytes to the colour file's decoder as a colour file for
// the grid and frame hash its own header names (so that mutations of a real
// file get past those checks and reach the colour data), and checks that it
// gives nothing or a grid of exactly that size whose colours encode and
// decode back to themselves. Then takes the same bytes as colours (ink and
// paper, three bytes each) and checks that a grid of them survives the round
// trip exactly.
#include "base/CellColours.h"
#include "base/LittleEndian.h"
#include "frames/ColourFileFormat.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

constexpr std::size_t kLinesAt = 8;
constexpr std::size_t kColumnsAt = 12;
constexpr std::size_t kHashAt = 16;
// Grids larger than this are decoded as this one instead: the decoder's
// refusal of large grids has unit tests, and a fuzzer wants speed.
constexpr std::int64_t kMaxFuzzCells = 1 << 16;
constexpr std::size_t kBytesPerCell = 6;
constexpr int kColumnsOfColours = 7;
constexpr int kByteBits = 8;

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "mismatch: %s\n", what);
        std::abort();
    }
}

std::uint32_t Colour(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << (2 * kByteBits)) | (std::uint32_t{p[1]} << kByteBits) | p[2];
}

void DecodeAsFile(std::string_view bytes)
{
    glim::FrameGrid grid{1, 1};
    std::uint64_t hash = 0;
    if (bytes.size() >= glim::ColourFileFormat::kHeaderSize) {
        const auto* header = reinterpret_cast<const std::uint8_t*>(bytes.data());
        grid = {glim::ReadU32(header + kLinesAt), glim::ReadU32(header + kColumnsAt)};
        hash = glim::ReadU64(header + kHashAt);
        if (grid.Cells() > kMaxFuzzCells)
            grid = {1, 1};
    }
    const std::optional<glim::ColourGrid> read = glim::ColourFileFormat::Decode(bytes, grid, hash);
    if (!read)
        return;
    Check(read->lines == grid.lines && read->columns == grid.columns, "decoded grid has another size");
    Check(static_cast<std::int64_t>(read->cells.size()) == grid.Cells(), "decoded grid has another cell count");
    const std::optional<glim::ColourGrid> again =
        glim::ColourFileFormat::Decode(glim::ColourFileFormat::Encode(*read, hash), grid, hash);
    Check(again && *again == *read, "decoded colours do not survive a round trip");
}

void RoundTripAsColours(const std::uint8_t* data, std::size_t size)
{
    const std::size_t cells = size / kBytesPerCell;
    const std::int64_t columns = cells < kColumnsOfColours ? static_cast<std::int64_t>(cells) : kColumnsOfColours;
    if (columns == 0)
        return;
    glim::ColourGrid grid{static_cast<std::int64_t>(cells) / columns, columns, {}};
    for (std::int64_t i = 0; i < grid.lines * grid.columns; ++i) {
        const std::uint8_t* cell = data + static_cast<std::size_t>(i) * kBytesPerCell;
        grid.cells.push_back({Colour(cell), Colour(cell + kBytesPerCell / 2)});
    }
    const glim::FrameGrid shape{grid.lines, grid.columns};
    const std::uint64_t hash = size;
    const std::optional<glim::ColourGrid> read =
        glim::ColourFileFormat::Decode(glim::ColourFileFormat::Encode(grid, hash), shape, hash);
    Check(read && *read == grid, "colours do not survive a round trip");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DecodeAsFile(std::string_view(reinterpret_cast<const char*>(data), size));
    RoundTripAsColours(data, size);
    return 0;
}
