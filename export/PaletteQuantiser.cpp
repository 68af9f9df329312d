/*
 * Reduces a picture to at most 256 colours in three steps that Quantise runs in order.
 * CountColours fills colours_ with each distinct colour and its pixel count, and places_ with each
 * colour's index. ChoosePalette splits the box with the largest error again and again, reordering
 * ranges of colours_. MapPixels then overwrites places_ with each colour's nearest entry and looks
 * every pixel up in it.
 */
#include "export/PaletteQuantiser.h"

#include <algorithm>
#include <limits>

namespace glim {
namespace {

using Colour = PaletteQuantiser::Colour;

constexpr int kChannels = 3;
constexpr int kChannelBits = 8;
constexpr std::uint32_t kChannelMask = 0xFF;
constexpr std::uint32_t kRgbMask = 0xFFFFFF;
constexpr std::uint32_t kOpaque = 0xFF000000;

// Channel 0 is the low byte, blue in 0xRRGGBB, and channel 2 is red; Measure packs the mean with
// the same shifts.
int Channel(std::uint32_t rgb, int channel) noexcept
{
    return static_cast<int>((rgb >> (channel * kChannelBits)) & kChannelMask);
}

// A run of colours_ that becomes one entry, with what choosing a split needs.
struct Box {
    std::size_t begin = 0;
    std::size_t end = 0;
    double error = 0; // the pixels' squared distance from the box's mean
    int axis = 0;     // the channel along which they spread the most
    std::uint32_t mean = 0;
};

Box Measure(const std::vector<Colour>& colours, std::size_t begin, std::size_t end)
{
    // Every counted colour has at least one pixel and boxes are never empty, so pixels is never
    // zero at the division below.
    double pixels = 0;
    double sum[kChannels] = {};
    double squares[kChannels] = {};
    for (std::size_t i = begin; i < end; ++i) {
        const auto weight = static_cast<double>(colours[i].pixels);
        pixels += weight;
        for (int c = 0; c < kChannels; ++c) {
            const double value = Channel(colours[i].rgb, c);
            sum[c] += weight * value;
            squares[c] += weight * value * value;
        }
    }
    Box box{begin, end, 0, 0, kOpaque};
    double widest = -1;
    for (int c = 0; c < kChannels; ++c) {
        const double mean = sum[c] / pixels;
        // The weighted sum of squares minus sum times mean is the squared deviation from the mean:
        // values 0 and 10, one pixel each, give 100 − 10×5 = 50.
        const double spread = squares[c] - sum[c] * mean;
        box.error += spread;
        if (spread > widest) {
            widest = spread;
            box.axis = c;
        }
        box.mean |= static_cast<std::uint32_t>(mean + 0.5) << (c * kChannelBits);
    }
    // A box of one colour is that colour exactly; rounding may not move it.
    if (end - begin == 1) {
        box.mean = kOpaque | colours[begin].rgb;
        box.error = 0;
    }
    return box;
}

// Splits box at its pixels' median along its axis: two boxes, neither empty.
std::pair<Box, Box> Split(std::vector<Colour>& colours, const Box& box)
{
    const auto first = colours.begin() + static_cast<std::ptrdiff_t>(box.begin);
    const auto last = colours.begin() + static_cast<std::ptrdiff_t>(box.end);
    std::sort(first, last, [axis = box.axis](const Colour& a, const Colour& b) {
        return Channel(a.rgb, axis) < Channel(b.rgb, axis);
    });
    std::uint64_t total = 0;
    for (auto it = first; it != last; ++it)
        total += it->pixels;
    std::uint64_t below = 0;
    std::size_t cut = box.begin;
    // Moves the cut while the low side stays at most half the pixels, never past end − 1, so the
    // high box keeps a colour. Weights 1, 1, 6 cut before the 6. Weights 6, 1, 1 stop at once, and
    // the max below moves the cut so the 6 stands alone.
    while (cut < box.end - 1 && 2 * (below + colours[cut].pixels) <= total)
        below += colours[cut++].pixels;
    cut = std::max(cut, box.begin + 1);
    return {Measure(colours, box.begin, cut), Measure(colours, cut, box.end)};
}

std::uint32_t SquaredDistance(std::uint32_t a, std::uint32_t b) noexcept
{
    // At most 3 × 255² = 195075, well within 32 bits.
    std::uint32_t distance = 0;
    for (int c = 0; c < kChannels; ++c) {
        const int d = Channel(a, c) - Channel(b, c);
        distance += static_cast<std::uint32_t>(d * d);
    }
    return distance;
}

} // namespace

const PaletteQuantiser::Picture& PaletteQuantiser::Quantise(const std::uint32_t* pixels, std::size_t count)
{
    CountColours(pixels, count);
    ChoosePalette();
    MapPixels(pixels, count);
    return picture_;
}

void PaletteQuantiser::CountColours(const std::uint32_t* pixels, std::size_t count)
{
    places_.clear();
    colours_.clear();
    std::uint32_t last = 0;
    std::size_t lastPlace = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t rgb = pixels[i] & kRgbMask;
        // Pixels come in runs of a cell's ink or paper.
        if (i == 0 || rgb != last) {
            // places_ maps a colour to its index in colours_; the run check skips the hash lookup
            // while pixels repeat.
            const auto [place, added] = places_.try_emplace(rgb, static_cast<std::uint32_t>(colours_.size()));
            if (added)
                colours_.push_back({rgb, 0});
            last = rgb;
            lastPlace = place->second;
        }
        ++colours_[lastPlace].pixels;
    }
}

void PaletteQuantiser::ChoosePalette()
{
    std::vector<Box> boxes;
    if (!colours_.empty())
        boxes.push_back(Measure(colours_, 0, colours_.size()));
    while (boxes.size() < kEntries) {
        const auto worst = std::max_element(boxes.begin(), boxes.end(),
                                            [](const Box& a, const Box& b) { return a.error < b.error; });
        // Stops once every box is one colour, since such a box's error is set to zero; a picture
        // of 256 colours or fewer therefore keeps them exactly. Only boxes with error above zero,
        // which hold two or more colours, reach Split.
        if (worst == boxes.end() || worst->error <= 0)
            break;
        const auto [low, high] = Split(colours_, *worst);
        *worst = low;
        boxes.push_back(high);
    }
    picture_.used = boxes.size();
    for (std::size_t e = 0; e < kEntries; ++e)
        picture_.palette[e] = boxes.empty() ? kOpaque : boxes[e < boxes.size() ? e : 0].mean;
}

void PaletteQuantiser::MapPixels(const std::uint32_t* pixels, std::size_t count)
{
    // Each colour's nearest entry, once; the pixels then look their colour up.
    for (const Colour& colour : colours_) {
        std::uint32_t best = std::numeric_limits<std::uint32_t>::max();
        std::uint32_t entry = 0;
        for (std::size_t e = 0; e < picture_.used && best != 0; ++e) {
            if (const std::uint32_t d = SquaredDistance(colour.rgb, picture_.palette[e]); d < best) {
                best = d;
                entry = static_cast<std::uint32_t>(e);
            }
        }
        places_[colour.rgb] = entry;
    }
    picture_.indices.resize(count);
    std::uint32_t last = 0;
    std::uint8_t lastEntry = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t rgb = pixels[i] & kRgbMask;
        if (i == 0 || rgb != last) {
            last = rgb;
            // find cannot miss, because these are the same pixels CountColours counted; entries
            // are below 256, so the byte holds them.
            lastEntry = static_cast<std::uint8_t>(places_.find(rgb)->second);
        }
        picture_.indices[i] = lastEntry;
    }
}

} // namespace glim
