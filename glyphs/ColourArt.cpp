/*
 * Turns a picture into coloured text: Prepare checks the layout and the heap budget, then
 * WriteLines reads each line's part colours and, cell by cell, either takes what the memo kept or
 * asks a choice object for a byte and its ink and paper. FullChoice, InkChoice and TextChoice are
 * the three choices; each returns the cell's byte and writes its colours. The memo is a member, so
 * it carries over from one call to the next on the same ColourArt, and its key ties kept entries
 * to the grid and the way cells are chosen.
 */
#include "glyphs/ColourArt.h"

#include "base/Errors.h"
#include "base/OutOfMemory.h"
#include "converter/PictureHeapBudget.h"
#include "glyphs/CellColourReader.h"
#include "glyphs/CellMemo.h"
#include "glyphs/ColourFit.h"
#include "glyphs/GlyphKernels.h"
#include "glyphs/GlyphTable.h"
#include "glyphs/LayoutCheck.h"

#include <algorithm>
#include <new>
#include <vector>

namespace glim {

namespace {

constexpr unsigned char kBlank = ' ';
constexpr std::size_t kByteValues = 256;
constexpr char kReturn = '\r';
constexpr char kLineFeed = '\n';
// The memo's choice numbers: the colour modes, then the ramp's text in each face.
constexpr int kTextChoice = 16;

// What the text, the colours and a line's work take besides the picture.
std::uint64_t ConversionHeap(const TextLayout& layout)
{
    // The product is taken in 64-bit unsigned arithmetic so that large line and character counts
    // do not overflow before the budget check.
    const auto cells = static_cast<std::uint64_t>(layout.lines) * static_cast<std::uint64_t>(layout.characters);
    // The heap is the text's bytes, plus one CellColours for every cell, plus one line's reader
    // work for every character.
    return static_cast<std::uint64_t>(layout.TextLength()) + cells * sizeof(CellColours) +
           static_cast<std::uint64_t>(layout.characters) *
               static_cast<std::uint64_t>(CellColourReader::WorkBytesPerCharacter(layout.resolution));
}

void CopyFeatures(const GlyphTable& table, int glyph, CellFeatures& out)
{
    for (int k = 0; k < kFeatures; ++k)
        out[k] = table.Feature(glyph, k);
}

// Full colour: the glyph that draws the cell between its two colours, and
// the colours fitted to it.
class FullChoice {
public:
    FullChoice(const GlyphTable& table, GlyphSearchFunction search) : table_(table), search_(search) {}

    // The cell index is not used here; only TextChoice needs it to find its byte.
    unsigned char operator()(const PartColours& parts, std::int64_t, CellColours& colours) const
    {
        const ToneLine line = SplitColours(parts);
        // A flat cell skips the search: a blank whose ink and paper are both the cell's one
        // colour.
        if (line.flat) {
            const std::uint32_t colour = PackedColour(line.ink);
            colours = {colour, colour};
            return kBlank;
        }
        CellFeatures tones;
        MapOntoLine(parts, line, tones);
        const int glyph = search_(table_, tones);
        CellFeatures drawn;
        CopyFeatures(table_, glyph, drawn);
        // The colours are fitted to the features of the glyph actually chosen, held towards the
        // split colours where the glyph cannot tell them apart.
        colours = FitInkAndPaper(parts, drawn, line);
        return table_.Byte(glyph);
    }

private:
    const GlyphTable& table_;
    GlyphSearchFunction search_;
};

// Ink on black: the glyph whose ink gives the cell's light in its
// brighter colour, and that ink fitted.
class InkChoice {
public:
    InkChoice(const GlyphTable& table, GlyphSearchFunction search) : table_(table), search_(search) {}

    unsigned char operator()(const PartColours& parts, std::int64_t, CellColours& colours) const
    {
        const ToneLine line = SplitColours(parts);
        const PartColour& light = BrighterOf(line);
        CellFeatures tones;
        MapOntoLight(parts, light, tones);
        const int glyph = search_(table_, tones);
        CellFeatures drawn;
        CopyFeatures(table_, glyph, drawn);
        // The paper is always black in this mode, so only the ink is fitted.
        colours = {FitInkOnBlack(parts, drawn, light), kBlackPaper};
        return table_.Byte(glyph);
    }

    static constexpr std::uint32_t kBlackPaper = 0x000000;

private:
    const GlyphTable& table_;
    GlyphSearchFunction search_;
};

// The ramp's own characters, coloured: each glyph's features in the face
// the text is seen in, looked up by byte.
class TextChoice {
public:
    // All 256 bytes' features are looked up once per call, so each cell costs only an index into
    // features_.
    TextChoice(std::string_view text, std::int64_t characters, GlyphFace face) : text_(text), characters_(characters)
    {
        for (std::size_t byte = 0; byte < kByteValues; ++byte)
            GlyphTable::FeaturesOf(face, static_cast<unsigned char>(byte), features_[byte]);
    }

    void StartLine(std::int64_t line) { lineStart_ = line * (TextLayout::kLineBreakLength + characters_) +
                                                     TextLayout::kLineBreakLength; }

    // The cell's character: what it was kept for must be the same.
    unsigned char ByteAt(std::int64_t cell) const
    {
        return static_cast<unsigned char>(text_[static_cast<std::size_t>(lineStart_ + cell)]);
    }

    // The byte is the text's own and is never changed; only its colours are fitted.
    unsigned char operator()(const PartColours& parts, std::int64_t cell, CellColours& colours) const
    {
        const unsigned char byte = ByteAt(cell);
        colours = FitToGlyph(parts, features_[byte]);
        return byte;
    }

private:
    std::string_view text_;
    std::int64_t characters_;
    std::int64_t lineStart_ = 0;
    CellFeatures features_[kByteValues];
};

// The ramp text is the layout's: its length, and CR LF before every line.
void CheckText(std::string_view text, const TextLayout& layout)
{
    bool fits = static_cast<std::int64_t>(text.size()) == layout.TextLength();
    const auto lineLength = static_cast<std::size_t>(TextLayout::kLineBreakLength + layout.characters);
    // The loop steps one whole line at a time and checks the two bytes at each line's start. For
    // example, with 3 characters and a 2-byte break it checks offsets 0, 5, 10 and so on.
    for (std::size_t at = 0; fits && at < text.size(); at += lineLength)
        fits = text[at] == kReturn && text[at + 1] == kLineFeed;
    if (!fits)
        throw EInvalidOperation("The text is not one of the layout's lines and columns");
}

} // namespace

ColourArt::ColourArt(LineKernels kernels) : kernels_(kernels) {}

void ColourArt::Prepare(const TBitmap& bitmap, const TextLayout& layout)
{
    text_.clear();
    colours_ = {};
    // As TAsciiArt: this also refuses pictures of fewer than two rows.
    bitmap.ScanLine(1);
    CheckLayoutInPicture(bitmap, layout);
    // The load and the conversion must fit the picture's budget together, or the picture is
    // refused as invalid.
    const std::uint64_t heap = std::uint64_t{bitmap.LoadHeapBytes()} + ConversionHeap(layout);
    const std::uint64_t budget = PictureHeapBudget(bitmap.FileSize());
    if (heap > budget)
        throw EInvalidGraphic();
    // The memo is used only if its bytes also fit beside that heap. WriteLines passes this to
    // Start as `allowed`.
    memoFits_ = heap + Memo::BytesFor(layout.lines * layout.characters) <= budget;
}

void ColourArt::Convert(const TBitmap& bitmap, const TextLayout& layout, GlyphStyle style, ColourMode mode)
{
    Prepare(bitmap, layout);
    // With colours of its own a cell needs no letters: the detail style
    // draws with code page 437's blocks, and on black with its shades too.
    GlyphSet set = style.set;
    if (set == GlyphSet::Detail)
        set = mode == ColourMode::Full ? GlyphSet::Blocks : GlyphSet::ShadedBlocks;
    const GlyphTable& table = GlyphTable::For({set, style.face});
    const GlyphSearchFunction search = GlyphSearchFor(kernels_);
    // The table's address is part of the key, so any change of set or face makes every kept entry
    // stale.
    const CellMemoKey key{layout.lines, layout.characters, static_cast<int>(mode), &table};
    if (mode == ColourMode::Full)
        WriteLines(bitmap, layout, key, FullChoice(table, search));
    else
        WriteLines(bitmap, layout, key, InkChoice(table, search));
}

void ColourArt::ColourText(const TBitmap& bitmap, const TextLayout& layout, std::string_view text, GlyphFace face)
{
    Prepare(bitmap, layout);
    CheckText(text, layout);
    const CellMemoKey key{layout.lines, layout.characters, kTextChoice + static_cast<int>(face), nullptr};
    WriteLines(bitmap, layout, key, TextChoice(text, layout.characters, face));
}

template <typename Choice>
void ColourArt::WriteLines(const TBitmap& bitmap, const TextLayout& layout, const CellMemoKey& key,
                           const Choice& choose)
{
    try {
        // Only resized here; the loop below overwrites every byte.
        text_.resize(static_cast<std::size_t>(layout.TextLength()));
        colours_.lines = layout.lines;
        colours_.columns = layout.characters;
        colours_.cells.resize(static_cast<std::size_t>(layout.lines * layout.characters));
        CellColourReader reader(bitmap, layout);
        // Start runs before any Recall or Keep for this picture, and it clears entries when the
        // key or the grid differs.
        memo_.Start(key, memoFits_);
        std::vector<PartColours> parts(static_cast<std::size_t>(layout.characters));
        // This is a working copy, because StartLine changes TextChoice's line offset while
        // `choose` is const.
        Choice choice = choose;
        char* out = text_.data();
        CellColours* colours = colours_.cells.data();
        for (std::int64_t y = 0; y < layout.lines; ++y) {
            *out++ = kReturn;
            *out++ = kLineFeed;
            // With no characters a line is only its break, and the reader is not asked for
            // anything.
            if (layout.characters == 0)
                continue;
            if constexpr (requires { choice.StartLine(y); })
                choice.StartLine(y);
            reader.Read(y, parts.data());
            const std::int64_t lineStart = y * layout.characters;
            for (std::int64_t c = 0; c < layout.characters; ++c) {
                const PartColours& cellParts = parts[static_cast<std::size_t>(c)];
                const Chosen* kept = memo_.Recall(lineStart + c, cellParts);
                // The memo's input is the parts alone, but the text's byte can change between
                // calls while the parts stay the same. A kept entry is used only if its glyph is
                // that byte.
                if constexpr (requires { choice.ByteAt(c); }) {
                    if (kept != nullptr && kept->glyph != choice.ByteAt(c))
                        kept = nullptr;
                }
                unsigned char glyph = 0;
                if (kept != nullptr) {
                    glyph = kept->glyph;
                    *colours = kept->colours;
                } else {
                    // The choice writes straight into the cell's slot in the grid; the memo keeps
                    // a copy under this cell's parts.
                    glyph = choice(cellParts, c, *colours);
                    memo_.Keep(lineStart + c, cellParts, {glyph, *colours});
                }
                ++colours;
                *out++ = static_cast<char>(glyph);
            }
        }
    } catch (const std::bad_alloc&) {
        // Both outputs are emptied before the out-of-memory error, so Text and Colours never show
        // a half-written picture.
        text_.clear();
        colours_ = {};
        ThrowOutOfMemory();
    }
}

} // namespace glim
