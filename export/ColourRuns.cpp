/*
 * Encodes a frame's colours as two run-length planes, ink then paper, each cell's colour as three
 * bytes. ColourRuns gathers both planes from the shown cells of the art lines, AppendPlane writes
 * runs or literal blocks, and Base64 turns the result into text.
 */
#include "export/ColourRuns.h"

#include "export/ShownCells.h"
#include "frames/FrameLines.h"

#include <algorithm>
#include <array>
#include <vector>

namespace glim {

namespace {

constexpr int kByteBits = 8;
constexpr std::uint32_t kChannelMask = 0xFF;
// Shifts that take red, green and blue, in that order, out of a 0xRRGGBB value.
constexpr std::array<int, kColourBytes> kChannelShifts = {2 * kByteBits, kByteBits, 0}; // red, green, blue

constexpr std::string_view kBase64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kBase64Pad = '=';
constexpr int kBase64DigitBits = 6;
constexpr std::uint32_t kBase64DigitMask = 0x3F;
constexpr std::size_t kBase64GroupBytes = 3;
constexpr std::size_t kBase64GroupDigits = 4;

// Runs shorter than this cost more than the same cells in a block.
constexpr std::size_t kShortestRun = 2;

void AppendChannels(std::string& out, std::uint32_t colour)
{
    for (const int shift : kChannelShifts)
        out += static_cast<char>((colour >> shift) & kChannelMask);
}

// How many cells from `at` on share its colour, at most kLongestRun.
std::size_t RunAt(const std::vector<std::uint32_t>& plane, std::size_t at)
{
    std::size_t end = at + 1;
    while (end < plane.size() && end - at < static_cast<std::size_t>(kLongestRun) && plane[end] == plane[at])
        ++end;
    return end - at;
}

void AppendPlane(std::string& out, const std::vector<std::uint32_t>& plane)
{
    constexpr auto kLongestBlock = static_cast<std::size_t>(kLongestRun);
    // For example, the plane A A A B C D D gives code 2 then A, then code 129 with B and C, then
    // code 1 then D. A run's code is at most 127, and a block's is at most 255.
    for (std::size_t at = 0; at < plane.size();) {
        const std::size_t run = RunAt(plane, at);
        if (run >= kShortestRun) {
            out += static_cast<char>(run - 1);
            AppendChannels(out, plane[at]);
            at += run;
            continue;
        }
        std::size_t end = at + 1;
        // The block grows only while the next cell does not start a run of two or more, so a run
        // is never split into a block.
        while (end < plane.size() && end - at < kLongestBlock && RunAt(plane, end) < kShortestRun)
            ++end;
        out += static_cast<char>(kLiteralBlock + static_cast<int>(end - at - 1));
        for (; at < end; ++at)
            AppendChannels(out, plane[at]);
    }
}

} // namespace

std::string ColourRuns(std::string_view text, const ColourGrid& grid)
{
    std::vector<std::uint32_t> ink;
    std::vector<std::uint32_t> paper;
    const auto lines = FrameArtLines(text);
    for (std::size_t row = 0; row < lines.size(); ++row) {
        // Both planes get one entry per shown cell, so they hold the same count. The second plane
        // starts where that count of cells has been decoded from the first.
        const ShownCells line = ShownCells::OfLine(lines[row], static_cast<std::int64_t>(row), grid);
        for (const CellColours& cell : line.colours) {
            ink.push_back(cell.ink);
            paper.push_back(cell.paper);
        }
    }
    std::string runs;
    AppendPlane(runs, ink);
    AppendPlane(runs, paper);
    return runs;
}

std::string Base64(std::string_view bytes)
{
    std::string out;
    out.reserve((bytes.size() + kBase64GroupBytes - 1) / kBase64GroupBytes * kBase64GroupDigits);
    for (std::size_t at = 0; at < bytes.size(); at += kBase64GroupBytes) {
        const std::size_t taken = std::min(kBase64GroupBytes, bytes.size() - at);
        std::uint32_t group = 0;
        for (std::size_t i = 0; i < kBase64GroupBytes; ++i) {
            const auto byte = i < taken ? static_cast<unsigned char>(bytes[at + i]) : 0U;
            group = (group << kByteBits) | byte;
        }
        for (std::size_t digit = 0; digit < kBase64GroupDigits; ++digit) {
            const int shift = static_cast<int>(kBase64GroupDigits - 1 - digit) * kBase64DigitBits;
            // Digits past taken + 1 become padding. One leftover byte gives two digits and "==",
            // for example "M" encodes as "TQ==".
            out += digit <= taken ? kBase64Digits[(group >> shift) & kBase64DigitMask] : kBase64Pad;
        }
    }
    return out;
}

} // namespace glim
