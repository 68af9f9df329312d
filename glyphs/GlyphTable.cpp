#include "glyphs/GlyphTable.h"

#include "glyphs/AreaShares.h"
#include "glyphs/GlyphRasters.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace glim {

namespace {

constexpr int kFirstAscii = 32;
constexpr int kLastAscii = 126;
constexpr int kFirstHigh = 128;
constexpr int kLastHigh = 255;
constexpr int kPairBits = 16;
constexpr std::uint32_t kLowHalf = 0xFFFF;

// Bytes left out although their glyph is fine: 255 is a no-break space,
// which copying text turns into something else than a blank.
constexpr std::array<unsigned char, 1> kLeftOut = {0xFF};

// Mean brightness of each part of a glyph's raster, in feature steps:
// paper is kMaxFeature, full ink 0.
template <int kWidth, int kHeight>
void RasterFeatures(const GlyphRaster<kWidth, kHeight>& face, int byte, CellFeatures& out)
{
    static const AreaShares across(kWidth, kBinColumns);
    static const AreaShares down(kHeight, kBinRows);
    const auto& ink = face.ink[static_cast<std::size_t>(byte - kFirstRasterByte)];
    std::array<std::int64_t, kFeatures> inked{};
    for (const AreaShares::Share& row : down.Shares())
        for (const AreaShares::Share& column : across.Shares())
            inked[static_cast<std::size_t>(row.part * kBinColumns + column.part)] +=
                ink[static_cast<std::size_t>(row.pixel * kWidth + column.pixel)] * row.units * column.units;
    const std::int64_t area = std::int64_t{kWidth} * kHeight * kFullInk;
    for (std::size_t k = 0; k < inked.size(); ++k) {
        const std::int64_t paper = area - inked[k];
        out[k] = static_cast<std::int16_t>((paper * kMaxFeature + area / 2) / area);
    }
}

void FaceFeatures(GlyphFace face, int byte, CellFeatures& out)
{
    if (face == GlyphFace::Small)
        RasterFeatures(kSmallFace, byte, out);
    else
        RasterFeatures(kTerminalFace, byte, out);
}

// The glyphs of a cell drawn in its own ink and paper (GlyphSet::Blocks):
// blank, full block, lower, left, right and upper half. Measured on the
// colour benchmark (bench/colour.py), mean dE2000 and SSIM: 0.93 and 0.9878;
// with the light and dark shades too 1.10 and 0.9817 (they draw mixed
// cells as stipple); with every shape of code page 437 but letters (box
// drawing, punctuation, marks) 1.13 and 0.9809.
constexpr std::array<int, 6> kBlocks = {' ', 0xDB, 0xDC, 0xDD, 0xDE, 0xDF};
// Ink on black (GlyphSet::ShadedBlocks) needs the shades' light between
// none and all: 1.80 with them, 1.93 without. The medium shade is left out:
// half ink in a checkerboard, it shows about what a blank of the mean
// colour shows, and xterm at small font sizes draws it itself, as its DEC
// checkerboard, in wrong 24-bit colours (grey specks over a picture).
constexpr std::array<int, 8> kShadedBlocks = {' ', 0xB0, 0xB2, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF};

template <std::size_t N>
bool Holds(const std::array<int, N>& glyphs, int byte)
{
    return std::find(glyphs.begin(), glyphs.end(), byte) != glyphs.end();
}

bool Chosen(GlyphSet set, int byte)
{
    if (std::find(kLeftOut.begin(), kLeftOut.end(), byte) != kLeftOut.end())
        return false;
    switch (set) {
    case GlyphSet::Ascii: return byte >= kFirstAscii && byte <= kLastAscii;
    case GlyphSet::Blocks: return Holds(kBlocks, byte);
    case GlyphSet::ShadedBlocks: return Holds(kShadedBlocks, byte);
    case GlyphSet::Detail: break;
    }
    return (byte >= kFirstAscii && byte <= kLastAscii) || (byte >= kFirstHigh && byte <= kLastHigh);
}

} // namespace

const GlyphTable& GlyphTable::For(GlyphStyle style)
{
    static const GlyphTable smallDetail({GlyphSet::Detail, GlyphFace::Small});
    static const GlyphTable smallAscii({GlyphSet::Ascii, GlyphFace::Small});
    static const GlyphTable terminalDetail({GlyphSet::Detail, GlyphFace::Terminal});
    static const GlyphTable terminalAscii({GlyphSet::Ascii, GlyphFace::Terminal});
    static const GlyphTable smallBlocks({GlyphSet::Blocks, GlyphFace::Small});
    static const GlyphTable terminalBlocks({GlyphSet::Blocks, GlyphFace::Terminal});
    static const GlyphTable smallShadedBlocks({GlyphSet::ShadedBlocks, GlyphFace::Small});
    static const GlyphTable terminalShadedBlocks({GlyphSet::ShadedBlocks, GlyphFace::Terminal});
    const bool small = style.face == GlyphFace::Small;
    switch (style.set) {
    case GlyphSet::Ascii: return small ? smallAscii : terminalAscii;
    case GlyphSet::Blocks: return small ? smallBlocks : terminalBlocks;
    case GlyphSet::ShadedBlocks: return small ? smallShadedBlocks : terminalShadedBlocks;
    case GlyphSet::Detail: break;
    }
    return small ? smallDetail : terminalDetail;
}

GlyphTable::GlyphTable(GlyphStyle style)
{
    for (int byte = kFirstRasterByte; byte <= kLastRasterByte; ++byte) {
        if (!Chosen(style.set, byte))
            continue;
        CellFeatures features{};
        FaceFeatures(style.face, byte, features);
        // A glyph that looks like an earlier one could never be chosen.
        if (!Known(features))
            Add(static_cast<unsigned char>(byte), features);
    }
    SortByTone();
    CellFeatures last{};
    std::copy_n(features_.end() - kFeatures, kFeatures, last);
    const unsigned char lastByte = bytes_.back();
    while (bytes_.size() % kVectorGlyphs != 0)
        Add(lastByte, last);
    const std::size_t count = bytes_.size();
    pairs_.resize(count * kFeatures / 2);
    sums_.resize(count);
    for (std::size_t g = 0; g < count; ++g) {
        const std::int16_t* f = &features_[g * kFeatures];
        for (std::size_t p = 0; p < kFeatures / 2; ++p)
            pairs_[p * count + g] = (static_cast<std::uint32_t>(f[2 * p]) & kLowHalf) |
                                    static_cast<std::uint32_t>(f[2 * p + 1]) << kPairBits;
        sums_[g] = std::accumulate(f, f + kFeatures, 0);
    }
    IndexSums();
}

void GlyphTable::SortByTone()
{
    std::vector<int> order(bytes_.size());
    std::iota(order.begin(), order.end(), 0);
    const auto tone = [&](int glyph) {
        const auto first = features_.begin() + static_cast<std::ptrdiff_t>(glyph) * kFeatures;
        return std::accumulate(first, first + kFeatures, 0);
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return tone(a) < tone(b); });
    std::vector<unsigned char> bytes;
    std::vector<std::int16_t> features;
    for (const int glyph : order) {
        bytes.push_back(bytes_[static_cast<std::size_t>(glyph)]);
        const auto first = features_.begin() + static_cast<std::ptrdiff_t>(glyph) * kFeatures;
        features.insert(features.end(), first, first + kFeatures);
    }
    bytes_.swap(bytes);
    features_.swap(features);
}

bool GlyphTable::Known(const CellFeatures& features) const
{
    for (auto glyph = features_.begin(); glyph != features_.end(); glyph += kFeatures)
        if (std::equal(glyph, glyph + kFeatures, features))
            return true;
    return false;
}

void GlyphTable::Add(unsigned char byte, const CellFeatures& features)
{
    bytes_.push_back(byte);
    features_.insert(features_.end(), features, features + kFeatures);
}

void GlyphTable::FeaturesOf(GlyphFace face, unsigned char byte, CellFeatures& out)
{
    if (byte < kFirstRasterByte) {
        std::fill(out, out + kFeatures, static_cast<std::int16_t>(kMaxFeature));
        return;
    }
    FaceFeatures(face, byte, out);
}

// Every sum's first glyph at or above it, found once: searching for it
// cell by cell took longer than the rest of a cell's diffusion. 16 bits
// each, so a table's stay cached.
void GlyphTable::IndexSums()
{
    firstAtOrAbove_.resize(static_cast<std::size_t>(kLargestSum) + 1);
    const std::int32_t* first = sums_.data();
    const std::int32_t* last = first + sums_.size();
    for (std::int32_t sum = 0; sum <= kLargestSum; ++sum)
        firstAtOrAbove_[static_cast<std::size_t>(sum)] =
            static_cast<std::int16_t>(std::lower_bound(first, last, sum) - first);
}

std::int16_t GlyphTable::Feature(int glyph, int feature) const noexcept
{
    return features_[static_cast<std::size_t>(glyph) * kFeatures + static_cast<std::size_t>(feature)];
}

} // namespace glim
