// A bitmap font in X11's Portable Compiled Format (PCF), as Debian's
// xfonts packages install them: every glyph's metrics and bitmap, the
// font's ascent and descent, and which glyph draws which character code
// (for the ISO 10646 faces, the Unicode code point). The file is outside
// input: the table of contents and every count, offset, size and format
// field of the tables read are checked against the data before anything is
// allocated.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace glim {

class PcfFont {
public:
    // One glyph's box, in pixels from its origin on the baseline.
    struct Metrics {
        int left = 0;    // the first column of the bitmap
        int right = 0;   // one past its last column
        int advance = 0; // how far the next glyph starts
        int ascent = 0;  // rows above the baseline
        int descent = 0; // rows below it
        int Columns() const noexcept { return right - left; }
        int Rows() const noexcept { return ascent + descent; }
    };

    // The largest glyph side, and font ascent or descent, accepted.
    static constexpr int kMaxSide = 256;

    static bool IsPcf(std::span<const std::uint8_t> data) noexcept;
    // Throws EInvalidFont when data is no PCF font, is cut short, lacks the
    // metrics, bitmaps or encodings table, or holds a field out of range.
    static PcfFont Parse(std::span<const std::uint8_t> data);

    // The font's rows above and below the baseline (from its accelerators,
    // else the tallest glyph's).
    int Ascent() const noexcept { return ascent_; }
    int Descent() const noexcept { return descent_; }
    int GlyphCount() const noexcept { return static_cast<int>(metrics_.size()); }
    const Metrics& MetricsOf(int glyph) const;
    // Whether the glyph's bitmap inks (column, row), both counted from the
    // top-left of its box. Throws EInvalidFont for a place outside the box.
    bool Ink(int glyph, int column, int row) const;
    // The glyph the encodings name for a character code, if any.
    std::optional<int> GlyphFor(char32_t code) const;

private:
    struct TocEntry;
    class Table;
    static std::vector<TocEntry> ReadToc(std::span<const std::uint8_t> data);
    void ReadMetrics(const Table& table);
    void ReadBitmaps(const Table& table);
    void ReadEncodings(const Table& table);
    void ReadAccelerators(const Table& table);
    void TakeTallestGlyph();

    int ascent_ = 0;
    int descent_ = 0;
    std::vector<Metrics> metrics_;
    // The bitmap data as stored, each glyph's start in it, and how it is laid out.
    std::vector<std::uint8_t> bitmaps_;
    std::vector<std::uint32_t> glyphStarts_;
    std::uint32_t bitmapFormat_ = 0;
    // Glyph per code: rows byte1 firstRow_..., columns byte2 firstColumn_...
    std::vector<std::uint16_t> encodings_;
    int firstColumn_ = 0;
    int columns_ = 0;
    int firstRow_ = 0;
    int rows_ = 0;
};

} // namespace glim
