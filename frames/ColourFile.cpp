/*
 * Names, writes and reads the colour file kept beside a frame file. Write takes the hash and grid
 * from the frame text in the form it will be read back, checks the colour grid against them, and
 * replaces the file with the encoded bytes. Read first sizes the largest file the frame's grid
 * allows, reads only a regular file within that size, and leaves ColourFileFormat::Decode to
 * accept it only for the same grid and hash.
 */
#include "frames/ColourFile.h"

#include "base/Errors.h"
#include "base/UniqueFd.h"
#include "base/WholeFile.h"
#include "frames/ColourFileFormat.h"
#include "frames/FileReading.h"
#include "frames/FileReplacement.h"
#include "frames/Fnv1a.h"
#include "frames/FrameGrid.h"
#include "frames/FrameText.h"

#include <algorithm>

#include <sys/stat.h>

namespace glim {

namespace {

constexpr std::uint32_t kChannelMask = 0xFF;
constexpr int kChannelBits = 8;
constexpr int kColourBits = 24;

// kColourMask without its leading '*', that is ".colours".
constexpr std::string_view kColourExtension = kColourMask.substr(1);

// The file's bytes when it is a regular file of at most maxSize bytes.
std::optional<std::string> ReadSmallRegularFile(const std::string& path, std::size_t maxSize)
{
    // open takes a C string, so a NUL inside the path would cut it short and name another file.
    if (path.find('\0') != std::string::npos)
        return std::nullopt;
    const UniqueFd file(::open(path.c_str(), kNonBlockingReadFlags));
    struct stat info {};
    // A FIFO or device is no colour file: reading one could block or never end.
    if (!file.IsOpen() || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        static_cast<std::uint64_t>(info.st_size) > maxSize)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    const ReadResult read = ReadUpTo(file.Get(), bytes.data(), bytes.size());
    // A read that stops short, as when the file shrank after fstat, gives nothing rather than part
    // of a file.
    if (read.error != 0 || read.bytes != bytes.size())
        return std::nullopt;
    return bytes;
}

} // namespace

std::string ColourFile::Name(int32_t n)
{
    return std::to_string(n) + std::string(kColourExtension);
}

std::string ColourFile::PathBeside(const std::string& framePath)
{
    const std::size_t slash = framePath.rfind('/');
    const std::size_t partStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = framePath.rfind('.');
    // A dot before the last slash is no extension: "a.b/12" keeps its whole path and becomes
    // "a.b/12.colours".
    const std::size_t stemEnd = dot == std::string::npos || dot < partStart ? framePath.size() : dot;
    return framePath.substr(0, stemEnd) + std::string(kColourExtension);
}

void ColourFile::RoundForStorage(ColourGrid& grid) noexcept
{
    const auto round = [](std::uint32_t colour) {
        std::uint32_t rounded = 0;
        for (int shift = 0; shift < kColourBits; shift += kChannelBits) {
            // Each of the three low bytes rounds on its own, and any bits above them are dropped:
            // 3 and 4 become 4, 254 stays 254, and 255 would become 256 but is held at 255.
            const std::uint32_t level = (colour >> shift) & kChannelMask;
            // To the nearest even level, halves up; 255 has no even level above.
            rounded |= std::min((level + 1) & ~std::uint32_t{1}, kChannelMask) << shift;
        }
        return rounded;
    };
    for (CellColours& cell : grid.cells) {
        cell.ink = round(cell.ink);
        cell.paper = round(cell.paper);
    }
}

std::uint64_t ColourFile::HashOf(std::string_view frameText) noexcept
{
    return Fnv1a64(frameText);
}

void ColourFile::Write(const std::string& folder, int32_t n, std::string_view frameText, const ColourGrid& grid)
{
    // The hash and grid come from the text as it will read back, so Read, given that text,
    // computes the same hash.
    const std::string textAsRead = FrameTextOnceWritten(frameText);
    const FrameGrid frame = FrameGrid::Of(textAsRead);
    if (FrameGrid{grid.lines, grid.columns} != frame ||
        static_cast<std::int64_t>(grid.cells.size()) != frame.Cells() ||
        ColourFileFormat::MaxFileSize(frame) == 0)
        throw EInvalidOperation("the colour grid does not fit its frame");
    const std::string name = Name(n);
    ReplaceFileContents(folder, name, ColourFileFormat::Encode(grid, HashOf(textAsRead)), ShownPath(folder, name));
}

std::optional<ColourGrid> ColourFile::Read(const std::string& path, std::string_view frameText)
{
    const FrameGrid frame = FrameGrid::Of(frameText);
    // Checked before the file is opened: no frame text makes the reader
    // take more than a colour file of its grid can hold.
    const std::size_t maxSize = ColourFileFormat::MaxFileSize(frame);
    if (maxSize == 0)
        return std::nullopt;
    const std::optional<std::string> bytes = ReadSmallRegularFile(path, maxSize);
    if (!bytes)
        return std::nullopt;
    return ColourFileFormat::Decode(*bytes, frame, HashOf(frameText));
}

} // namespace glim
