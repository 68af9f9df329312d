#include "glyphs/ColourFit.h"

#include <algorithm>
#include <limits>

namespace glim {

namespace {

// How much each channel counts in a distance: green most, blue least, as
// the eye tells them apart (a whole-number stand-in for luma's weights that
// keeps red and blue from vanishing).
constexpr PartColour kChannelWeights = {3, 4, 2};
// Rounds of moving each part to the nearer mean after the first split: a
// second took a fifth more time on bench_converter and changed few cells.
constexpr int kRefinements = 1;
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
// A place on the line, scaled to features by a fixed-point reciprocal of
// the line's length (at most kMaxFeature x 2^32, within 64 bits).
constexpr int kPlaceBits = 32;
constexpr std::uint64_t kHalfPlace = std::uint64_t{1} << (kPlaceBits - 1);

// n / d rounded to the nearest, halves away from zero (d > 0).
constexpr std::int64_t RoundedQuotient(std::int64_t n, std::int64_t d)
{
    return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
}

// Channels weighted and summed. Offsets and colours stay within
// kMaxFeature a channel, so this fits 32 bits.
std::int32_t Dot(const PartColour& a, const PartColour& b)
{
    return kChannelWeights[0] * a[0] * b[0] + kChannelWeights[1] * a[1] * b[1] + kChannelWeights[2] * a[2] * b[2];
}
static_assert(std::int64_t{kChannels} * 4 * kMaxFeature * kMaxFeature <= std::numeric_limits<std::int32_t>::max());

PartColour Difference(const PartColour& a, const PartColour& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// Channel by channel: the array's own == calls memcmp, a tenth of a
// colour conversion's time on this alone.
bool Same(const PartColour& a, const PartColour& b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// Every part the same colour: a flat cell.
bool AllSame(const PartColours& parts)
{
    return std::all_of(parts.begin(), parts.end(), [&](const PartColour& part) { return Same(part, parts[0]); });
}

std::int32_t Distance(const PartColour& a, const PartColour& b)
{
    const PartColour d = Difference(a, b);
    return Dot(d, d);
}

// 2^16 / n rounded up, for the mean of n parts without a division: a
// part sum (at most kFeatures x kMaxFeature) times it stays in 32 bits.
constexpr int kReciprocalBits = 16;
constexpr std::array<std::uint32_t, kFeatures + 1> kReciprocals = [] {
    std::array<std::uint32_t, kFeatures + 1> table{};
    for (std::uint32_t n = 1; n <= kFeatures; ++n)
        table[n] = ((1U << kReciprocalBits) + n - 1) / n;
    return table;
}();
static_assert(std::uint64_t{kFeatures} * kMaxFeature * (1U << kReciprocalBits) <=
              std::numeric_limits<std::uint32_t>::max());

// Parts summed, for their mean.
struct Group {
    PartColour sum{};
    std::uint32_t count = 0;

    // Adds the part when `in` is 1, nothing when 0: without a branch,
    // which a picture's parts would make unpredictable.
    void AddIf(const PartColour& part, std::int32_t in)
    {
        sum[0] += part[0] * in;
        sum[1] += part[1] * in;
        sum[2] += part[2] * in;
        count += static_cast<std::uint32_t>(in);
    }
    Group Less(const Group& part) const
    {
        return {{sum[0] - part.sum[0], sum[1] - part.sum[1], sum[2] - part.sum[2]}, count - part.count};
    }
    // The mean rounded to the nearest (within a part in 2^16 of it).
    PartColour Mean() const
    {
        const std::uint32_t reciprocal = kReciprocals[count];
        const auto channel = [&](std::int32_t total) {
            return static_cast<std::int32_t>((static_cast<std::uint32_t>(total) * reciprocal +
                                              (1U << (kReciprocalBits - 1))) >> kReciprocalBits);
        };
        return {channel(sum[0]), channel(sum[1]), channel(sum[2])};
    }
};

// The parts in two: all of them, and the high side; the low side is the
// rest.
struct Split {
    Group all;
    Group high;
    Group Low() const { return all.Less(high); }
};

// The first split: the side of the plane through the mean, square to the
// line towards the part farthest from it, that each part lies on. Nothing
// when every part is the same.
bool FirstSplit(const PartColours& parts, Split& split)
{
    if (AllSame(parts))
        return false;
    for (const PartColour& part : parts)
        split.all.AddIf(part, 1);
    const PartColour mean = split.all.Mean();
    PartColour offsets[kFeatures];
    PartColour axis{};
    std::int32_t farthest = 0;
    for (std::size_t p = 0; p < kFeatures; ++p) {
        offsets[p] = Difference(parts[p], mean);
        const std::int32_t length = Dot(offsets[p], offsets[p]);
        axis = length > farthest ? offsets[p] : axis;
        farthest = std::max(length, farthest);
    }
    for (std::size_t p = 0; p < kFeatures; ++p)
        split.high.AddIf(parts[p], Dot(offsets[p], axis) > 0 ? 1 : 0);
    // Parts that differ by less than the mean's rounding may all fall on
    // one side: then the first part's colour is one side, the rest the other.
    if (split.high.count == 0 || split.high.count == split.all.count) {
        split.high = {};
        for (const PartColour& part : parts)
            split.high.AddIf(part, Same(part, parts[0]) ? 0 : 1);
    }
    return true;
}

// Moves each part to the nearer of the two means (the low one of equals);
// keeps the split when one side would be left empty.
void Refine(const PartColours& parts, Split& split)
{
    const PartColour low = split.Low().Mean();
    const PartColour high = split.high.Mean();
    Group next;
    for (const PartColour& part : parts)
        next.AddIf(part, Distance(part, high) < Distance(part, low) ? 1 : 0);
    if (next.count > 0 && next.count < split.all.count)
        split.high = next;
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
// Each fits 32 bits: kFeatures products of two values within kMaxFeature.
struct Shares {
    std::int32_t inkInk = 0;
    std::int32_t inkPaper = 0;
    std::int32_t paperPaper = 0;
    PartColour inkParts{};
    PartColour paperParts{};
};
static_assert(std::int64_t{kFeatures} * kMaxFeature * kMaxFeature <= std::numeric_limits<std::int32_t>::max());

Shares SharesOf(const PartColours& parts, const CellFeatures& glyph)
{
    Shares s;
    for (std::size_t p = 0; p < kFeatures; ++p) {
        const std::int32_t paper = glyph[p];
        const std::int32_t ink = kMaxFeature - paper;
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

// A place on a line of `length` (0 at its start, length at its end) as a
// feature, 0..kMaxFeature, by a fixed-point reciprocal of the length: one
// division a cell instead of one a part. A line of no length puts every
// place at its end.
class PlaceScale {
public:
    explicit PlaceScale(std::int32_t length)
        : length_(length),
          scale_(length == 0 ? 0
                             : ((std::uint64_t{kMaxFeature} << kPlaceBits) + static_cast<std::uint64_t>(length) / 2) /
                                   static_cast<std::uint64_t>(length))
    {
    }
    std::int16_t Feature(std::int32_t place) const
    {
        if (length_ == 0)
            return static_cast<std::int16_t>(kMaxFeature);
        const auto within = static_cast<std::uint64_t>(std::clamp(place, 0, length_));
        return static_cast<std::int16_t>((within * scale_ + kHalfPlace) >> kPlaceBits);
    }

private:
    std::int32_t length_;
    std::uint64_t scale_;
};

} // namespace

ToneLine SplitColours(const PartColours& parts)
{
    Split split;
    if (!FirstSplit(parts, split))
        return {parts[0], parts[0], true};
    for (int round = 0; round < kRefinements; ++round)
        Refine(parts, split);
    const Group lowGroup = split.Low();
    const PartColour low = lowGroup.Mean();
    const PartColour high = split.high.Mean();
    const PartColour zero{};
    const bool lowIsInk = lowGroup.count != split.high.count ? lowGroup.count < split.high.count
                                                             : Distance(low, zero) <= Distance(high, zero);
    return lowIsInk ? ToneLine{low, high, false} : ToneLine{high, low, false};
}

void MapOntoLine(const PartColours& parts, const ToneLine& line, CellFeatures& out)
{
    const PartColour along = Difference(line.paper, line.ink);
    const PlaceScale scale(Dot(along, along));
    for (std::size_t p = 0; p < kFeatures; ++p)
        out[p] = scale.Feature(Dot(Difference(parts[p], line.ink), along));
}

void MapOntoLight(const PartColours& parts, const PartColour& light, CellFeatures& out)
{
    const std::int32_t length = Dot(light, light);
    if (length == 0) {
        std::fill(out, out + kFeatures, static_cast<std::int16_t>(kMaxFeature)); // no light: bare paper
        return;
    }
    const PlaceScale scale(length);
    for (std::size_t p = 0; p < kFeatures; ++p)
        out[p] = static_cast<std::int16_t>(kMaxFeature - scale.Feature(Dot(parts[p], light)));
}

namespace {

// Whether the glyph's shares tell its ink from its paper well enough for
// the plain least squares.
bool TellsColoursApart(const Shares& s)
{
    const std::int64_t plain = std::int64_t{s.inkInk} * s.paperPaper - std::int64_t{s.inkPaper} * s.inkPaper;
    const std::int64_t whole = std::int64_t{s.inkInk} + s.paperPaper;
    return plain * kConditionDivisor >= whole * whole;
}

CellColours Fit(const Shares& s, std::int64_t held, const ToneLine* guide)
{
    // (cc + g) I + cw Q = S cP + g A;  cw I + (ww + g) Q = S wP + g B
    const std::int64_t a = s.inkInk + held;
    const std::int64_t b = s.inkPaper;
    const std::int64_t d = s.paperPaper + held;
    const std::int64_t determinant = a * d - b * b;
    std::array<std::int32_t, kChannels> ink{};
    std::array<std::int32_t, kChannels> paper{};
    for (std::size_t k = 0; k < kChannels; ++k) {
        const std::int64_t inkSide = kShare * s.inkParts[k] + (guide != nullptr ? held * guide->ink[k] : 0);
        const std::int64_t paperSide = kShare * s.paperParts[k] + (guide != nullptr ? held * guide->paper[k] : 0);
        ink[k] = Level(d * inkSide - b * paperSide, determinant);
        paper[k] = Level(a * paperSide - b * inkSide, determinant);
    }
    return {Packed(ink[0], ink[1], ink[2]), Packed(paper[0], paper[1], paper[2])};
}

} // namespace

CellColours FitInkAndPaper(const PartColours& parts, const CellFeatures& glyph, const ToneLine& guide)
{
    const Shares s = SharesOf(parts, glyph);
    return Fit(s, TellsColoursApart(s) ? 0 : kGuideWeight, &guide);
}

CellColours FitToGlyph(const PartColours& parts, const CellFeatures& glyph)
{
    if (AllSame(parts)) {
        const std::uint32_t colour = PackedColour(parts[0]);
        return {colour, colour};
    }
    const Shares s = SharesOf(parts, glyph);
    if (TellsColoursApart(s))
        return Fit(s, 0, nullptr);
    const ToneLine guide = SplitColours(parts);
    return Fit(s, kGuideWeight, &guide);
}

std::uint32_t FitInkOnBlack(const PartColours& parts, const CellFeatures& glyph, const PartColour& guide)
{
    const Shares s = SharesOf(parts, glyph);
    // Held to the guide only where the glyph has hardly any ink.
    const std::int64_t held = s.inkInk >= kGuideWeight ? 0 : kGuideWeight;
    const std::int64_t weight = std::int64_t{s.inkInk} + held;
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
