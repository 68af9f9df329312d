#include "glyphs/ColourFit.h"

#include <algorithm>

namespace glim {

namespace {

// How much each channel counts in a distance: green most, blue least, as
// the eye tells them apart (a whole-number stand-in for luma's weights that
// keeps red and blue from vanishing).
constexpr PartColour kChannelWeights = {3, 4, 2};
// Rounds of moving each part to the nearer mean after the first split.
constexpr int kRefinements = 2;
// How firmly a fit is held to its guide, where it needs one: the weight
// of one part drawn wholly in one colour, divided by this.
constexpr std::int64_t kGuideDivisor = 16;
// A glyph tells its two colours apart when the determinant of its shares
// is at least the square of their sum over this: then the fit is plain
// least squares, exact for a cell its glyph draws exactly (a half block's
// halves); below it (a blank, a full block, a shade), held to the guide.
constexpr std::int64_t kConditionDivisor = 64;
constexpr std::int64_t kShare = kMaxFeature; // a part wholly ink or wholly paper
constexpr std::int64_t kGuideWeight = kShare * kShare / kGuideDivisor;
constexpr std::int32_t kLargestLevel = kWhite;

// n / d rounded to the nearest, halves away from zero (d > 0).
constexpr std::int64_t RoundedQuotient(std::int64_t n, std::int64_t d)
{
    return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
}

template <typename Colour>
std::int64_t Dot(const Colour& a, const Colour& b)
{
    std::int64_t sum = 0;
    for (std::size_t k = 0; k < kChannels; ++k)
        sum += std::int64_t{kChannelWeights[k]} * a[k] * b[k];
    return sum;
}

using WideColour = std::array<std::int64_t, kChannels>;

WideColour Difference(const PartColour& a, const PartColour& b)
{
    return {std::int64_t{a[0]} - b[0], std::int64_t{a[1]} - b[1], std::int64_t{a[2]} - b[2]};
}

std::int64_t Distance(const PartColour& a, const PartColour& b)
{
    const WideColour d = Difference(a, b);
    return Dot(d, d);
}

// The parts' sums, and the parts' mean as a sum: each part times the
// count, less the sum, is its offset from the mean times the count.
struct Group {
    WideColour sum{};
    std::int64_t count = 0;

    void Add(const PartColour& part)
    {
        for (std::size_t k = 0; k < kChannels; ++k)
            sum[k] += part[k];
        ++count;
    }
    PartColour Mean() const
    {
        PartColour mean{};
        for (std::size_t k = 0; k < kChannels; ++k)
            mean[k] = static_cast<std::int32_t>(RoundedQuotient(sum[k], count));
        return mean;
    }
};

WideColour OffsetFromMean(const PartColour& part, const Group& all)
{
    WideColour offset{};
    for (std::size_t k = 0; k < kChannels; ++k)
        offset[k] = part[k] * all.count - all.sum[k];
    return offset;
}

// The first split: the side of the plane through the mean, square to the
// line towards the part farthest from it, that each part lies on. Nothing
// when every part is the same.
struct Split {
    Group low;
    Group high;
};

bool FirstSplit(const PartColours& parts, Split& split)
{
    Group all;
    for (const PartColour& part : parts)
        all.Add(part);
    WideColour axis{};
    std::int64_t farthest = 0;
    for (const PartColour& part : parts) {
        const WideColour offset = OffsetFromMean(part, all);
        if (const std::int64_t length = Dot(offset, offset); length > farthest) {
            farthest = length;
            axis = offset;
        }
    }
    if (farthest == 0)
        return false;
    for (const PartColour& part : parts)
        (Dot(OffsetFromMean(part, all), axis) > 0 ? split.high : split.low).Add(part);
    return true;
}

// Moves each part to the nearer of the two means (the low one of equals);
// keeps the split when one side would be left empty.
void Refine(const PartColours& parts, Split& split)
{
    const PartColour low = split.low.Mean();
    const PartColour high = split.high.Mean();
    Split next;
    for (const PartColour& part : parts)
        (Distance(part, high) < Distance(part, low) ? next.high : next.low).Add(part);
    if (next.low.count > 0 && next.high.count > 0)
        split = next;
}

std::int32_t Level(std::int64_t numerator, std::int64_t denominator)
{
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(RoundedQuotient(numerator, denominator * kFeatureScale), 0, kLargestLevel));
}

constexpr int kRedShift = 16;
constexpr int kGreenShift = 8;

std::uint32_t Packed(std::int32_t red, std::int32_t green, std::int32_t blue)
{
    return static_cast<std::uint32_t>(red) << kRedShift | static_cast<std::uint32_t>(green) << kGreenShift |
           static_cast<std::uint32_t>(blue);
}

// The sums the least squares take: the glyph's ink (c) and paper (w)
// shares of each part, and the parts weighted by them.
struct Shares {
    std::int64_t inkInk = 0;
    std::int64_t inkPaper = 0;
    std::int64_t paperPaper = 0;
    WideColour inkParts{};
    WideColour paperParts{};
};

Shares SharesOf(const PartColours& parts, const CellFeatures& glyph)
{
    Shares s;
    for (std::size_t p = 0; p < kFeatures; ++p) {
        const std::int64_t paper = glyph[p];
        const std::int64_t ink = kShare - paper;
        s.inkInk += ink * ink;
        s.inkPaper += ink * paper;
        s.paperPaper += paper * paper;
        for (std::size_t k = 0; k < kChannels; ++k) {
            s.inkParts[k] += ink * parts[p][k];
            s.paperParts[k] += paper * parts[p][k];
        }
    }
    return s;
}

} // namespace

ToneLine SplitColours(const PartColours& parts)
{
    Split split;
    if (!FirstSplit(parts, split))
        return {parts[0], parts[0], true};
    for (int round = 0; round < kRefinements; ++round)
        Refine(parts, split);
    const PartColour low = split.low.Mean();
    const PartColour high = split.high.Mean();
    const PartColour zero{};
    const bool lowIsInk = split.low.count != split.high.count ? split.low.count < split.high.count
                                                              : Distance(low, zero) <= Distance(high, zero);
    return lowIsInk ? ToneLine{low, high, false} : ToneLine{high, low, false};
}

void MapOntoLine(const PartColours& parts, const ToneLine& line, CellFeatures& out)
{
    const WideColour along = Difference(line.paper, line.ink);
    const std::int64_t length = Dot(along, along);
    for (std::size_t p = 0; p < kFeatures; ++p) {
        const std::int64_t place = length == 0 ? 1 : Dot(Difference(parts[p], line.ink), along);
        const std::int64_t feature = length == 0 ? kMaxFeature : RoundedQuotient(place * kMaxFeature, length);
        out[p] = static_cast<std::int16_t>(std::clamp<std::int64_t>(feature, 0, kMaxFeature));
    }
}

void MapOntoLight(const PartColours& parts, const PartColour& light, CellFeatures& out)
{
    const std::int64_t length = Dot(light, light);
    for (std::size_t p = 0; p < kFeatures; ++p) {
        const std::int64_t lit = length == 0 ? 0 : RoundedQuotient(Dot(parts[p], light) * kMaxFeature, length);
        out[p] = static_cast<std::int16_t>(kMaxFeature - std::clamp<std::int64_t>(lit, 0, kMaxFeature));
    }
}

CellColours FitInkAndPaper(const PartColours& parts, const CellFeatures& glyph, const ToneLine& guide)
{
    // (cc + g) I + cw Q = S cP + g A;  cw I + (ww + g) Q = S wP + g B
    const Shares s = SharesOf(parts, glyph);
    const std::int64_t plain = s.inkInk * s.paperPaper - s.inkPaper * s.inkPaper;
    const std::int64_t whole = s.inkInk + s.paperPaper;
    const std::int64_t held = plain * kConditionDivisor >= whole * whole ? 0 : kGuideWeight;
    const std::int64_t a = s.inkInk + held;
    const std::int64_t b = s.inkPaper;
    const std::int64_t d = s.paperPaper + held;
    const std::int64_t determinant = a * d - b * b;
    std::array<std::int32_t, kChannels> ink{};
    std::array<std::int32_t, kChannels> paper{};
    for (std::size_t k = 0; k < kChannels; ++k) {
        const std::int64_t inkSide = kShare * s.inkParts[k] + held * guide.ink[k];
        const std::int64_t paperSide = kShare * s.paperParts[k] + held * guide.paper[k];
        ink[k] = Level(d * inkSide - b * paperSide, determinant);
        paper[k] = Level(a * paperSide - b * inkSide, determinant);
    }
    return {Packed(ink[0], ink[1], ink[2]), Packed(paper[0], paper[1], paper[2])};
}

std::uint32_t FitInkOnBlack(const PartColours& parts, const CellFeatures& glyph, const PartColour& guide)
{
    const Shares s = SharesOf(parts, glyph);
    // Held to the guide only where the glyph has hardly any ink.
    const std::int64_t held = s.inkInk >= kGuideWeight ? 0 : kGuideWeight;
    const std::int64_t weight = s.inkInk + held;
    std::array<std::int32_t, kChannels> ink{};
    for (std::size_t k = 0; k < kChannels; ++k)
        ink[k] = Level(kShare * s.inkParts[k] + held * guide[k], weight);
    return Packed(ink[0], ink[1], ink[2]);
}

const PartColour& BrighterOf(const ToneLine& line)
{
    return Dot(line.paper, line.paper) >= Dot(line.ink, line.ink) ? line.paper : line.ink;
}

std::uint32_t PackedColour(const PartColour& colour)
{
    return Packed(Level(colour[0], 1), Level(colour[1], 1), Level(colour[2], 1));
}

} // namespace glim
