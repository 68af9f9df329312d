#include "glyphs/GlyphArt.h"

#include "base/Errors.h"
#include "base/OutOfMemory.h"
#include "converter/PictureHeapBudget.h"
#include "glyphs/CellFeatureReader.h"
#include "glyphs/GlyphKernels.h"
#include "glyphs/GlyphTable.h"
#include "glyphs/LayoutCheck.h"
#include "glyphs/OrderedDither.h"
#include "glyphs/ToneDiffusion.h"
#include "glyphs/ToneLadder.h"

#include <algorithm>
#include <new>
#include <numeric>
#include <vector>

namespace glim {

namespace {

constexpr std::int64_t kFeatureBytes = kFeatures * sizeof(std::int16_t);

// What the text and a line's work (two lines of features) take besides
// the loaded picture.
std::uint64_t ConversionHeap(const TextLayout& layout)
{
    const std::int64_t perCharacter =
        2 * kFeatureBytes + CellFeatureReader::WorkBytesPerCharacter(layout.resolution) + ToneDiffusion::kBytesPerCell;
    return static_cast<std::uint64_t>(layout.TextLength()) +
           static_cast<std::uint64_t>(layout.characters) * static_cast<std::uint64_t>(perCharacter);
}

// A set without a full block cannot show black. The picture's tones are
// fitted into the range between its darkest and brightest glyphs, as a
// ramp is stretched over its characters, so the dark parts keep their shape
// instead of all becoming the darkest glyph. A set with the full block and
// the space keeps every tone as it is.
class ToneFit {
public:
    explicit ToneFit(const GlyphTable& table)
        : floor_(table.FeatureSums()[0] / kFeatures),
          span_(table.FeatureSums()[table.Count() - 1] / kFeatures - floor_)
    {
    }
    std::int32_t operator()(std::int32_t feature) const noexcept { return floor_ + feature * span_ / kMaxFeature; }

private:
    std::int32_t floor_;
    std::int32_t span_;
};

// A cell whose parts' brightness spreads less than this is flat: it takes
// the ordered dither, whose checkerboard shows as an even grey. A cell
// with a shape of its own (an edge, a line, texture) is matched as it is,
// with the tone diffused to it: a pattern laid over it would fight its
// shape. Measured on the fidelity benchmark: 20 % of the range kept the
// cell correlation higher than 30 % at the same SSIM (5 x 8 face 0.921
// against 0.919, DejaVu Sans Mono 0.904 against 0.903); with every cell
// dithered, a thin light line took its grey neighbours' glyph
// (GlyphArtChoice.AThinLightLineBetweenGreyAreasStaysLighter).
constexpr std::int32_t kFlatPercent = 20;
constexpr std::int32_t kFlatSpread = kMaxFeature * kFlatPercent / ToneDiffusion::kPercent;

bool IsFlat(const CellFeatures& cell)
{
    const auto [darkest, brightest] = std::minmax_element(cell, cell + kFeatures);
    return *brightest - *darkest < kFlatSpread;
}

} // namespace

GlyphArt::GlyphArt(GlyphStyle style, LineKernels kernels) : style_(style), kernels_(kernels) {}

void GlyphArt::Convert(const TBitmap& bitmap, const TextLayout& layout)
{
    text_.clear();
    // As TAsciiArt: this also refuses pictures of fewer than two rows.
    bitmap.ScanLine(1);
    CheckLayoutInPicture(bitmap, layout);
    const std::uint64_t heap = std::uint64_t{bitmap.LoadHeapBytes()} + ConversionHeap(layout);
    const std::uint64_t budget = PictureHeapBudget(bitmap.FileSize());
    if (heap > budget)
        throw EInvalidGraphic();
    memoFits_ = heap + Memo::BytesFor(layout.lines * layout.characters) <= budget;
    try {
        text_.resize(static_cast<std::size_t>(layout.TextLength()));
        WriteLines(bitmap, layout);
    } catch (const std::bad_alloc&) {
        text_.clear();
        ThrowOutOfMemory();
    }
}

void GlyphArt::WriteLines(const TBitmap& bitmap, const TextLayout& layout)
{
    const GlyphTable& table = GlyphTable::For(style_);
    const ToneLadder& ladder = ToneLadder::For(style_);
    const GlyphSearchFunction search = GlyphSearchFor(kernels_);
    CellFeatureReader reader(bitmap, layout);
    const ToneFit fit(table);
    ToneDiffusion diffusion(layout.characters);
    memo_.Start({layout.lines, layout.characters, 0, &table}, memoFits_);
    // A line and the one below it, read ahead for the tones the diffusion
    // weighs edges by.
    std::vector<std::int16_t> line(static_cast<std::size_t>(layout.characters * kFeatures));
    std::vector<std::int16_t> below(line.size());
    const auto sumTones = [&](const std::vector<std::int16_t>& features, std::int32_t* tones) {
        const std::int16_t* f = features.data();
        for (std::int64_t c = 0; c < layout.characters; ++c, f += kFeatures) {
            std::int32_t sum = 0;
            for (int k = 0; k < kFeatures; ++k)
                sum += f[k];
            tones[c] = sum;
        }
    };
    if (layout.characters > 0 && layout.lines > 0) {
        reader.Read(0, below.data());
        sumTones(below, diffusion.Tones());
    }
    char* out = text_.data();
    for (std::int64_t y = 0; y < layout.lines; ++y) {
        *out++ = '\r';
        *out++ = '\n';
        if (layout.characters == 0)
            continue;
        line.swap(below);
        if (y + 1 < layout.lines)
            reader.Read(y + 1, below.data());
        sumTones(y + 1 < layout.lines ? below : line, diffusion.TonesBelow());
        for (std::int64_t step = 0; step < layout.characters; ++step) {
            const std::int64_t c = diffusion.CellAt(step);
            const std::int16_t* features = line.data() + c * kFeatures;
            SearchedTones asked;
            CellFeatures& cell = asked.tones;
            for (int k = 0; k < kFeatures; ++k)
                cell[k] = static_cast<std::int16_t>(fit(features[k]));
            const bool flat = IsFlat(cell);
            const std::int32_t offset =
                flat ? OrderedDither::Offset(ladder, c, y, std::accumulate(cell, cell + kFeatures, 0))
                     : diffusion.Offset(c);
            for (int k = 0; k < kFeatures; ++k)
                cell[k] = static_cast<std::int16_t>(std::clamp(cell[k] + offset, 0, kMaxFeature));
            const std::int64_t at = y * layout.characters + c;
            const int* kept = memo_.Recall(at, asked);
            const int glyph = kept != nullptr ? *kept : search(table, cell);
            if (kept == nullptr)
                memo_.Keep(at, asked, glyph);
            out[c] = static_cast<char>(table.Byte(glyph));
            // A flat cell's tone is kept by the pattern; what it misses is
            // not handed on, or the pattern would be undone.
            if (!flat) {
                const std::int32_t target = std::accumulate(cell, cell + kFeatures, 0);
                diffusion.Spread(c, target - table.FeatureSums()[glyph], table.ToneGap(target));
            }
        }
        out += layout.characters;
        diffusion.NextLine();
    }
}

} // namespace glim
