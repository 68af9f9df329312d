// A console font in PC Screen Font form (PSF1 or PSF2) with its Unicode
// table: glyph bitmaps, one bit per pixel, rows padded to whole bytes, and
// which glyph draws which character. The file is outside input: every header
// field is checked against the data before anything is allocated.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace glim {

class PsfFont {
public:
    // Throws EInvalidFont when data is no PSF font, is cut short, or has no
    // Unicode table (without one, glyphs cannot be found by character).
    static PsfFont Parse(std::span<const std::uint8_t> data);

    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }
    int GlyphCount() const noexcept { return count_; }
    int BytesPerRow() const noexcept { return (width_ + kBitsPerByte - 1) / kBitsPerByte; }
    // The glyph's rows, BytesPerRow() bytes each, leftmost pixel in the top bit.
    std::span<const std::uint8_t> Glyph(int index) const;
    // The glyph the Unicode table names for ch, if any.
    std::optional<int> GlyphFor(char32_t ch) const;

    static constexpr int kBitsPerByte = 8;

private:
    static PsfFont ParsePsf1(std::span<const std::uint8_t> data);
    static PsfFont ParsePsf2(std::span<const std::uint8_t> data);
    void ReadUcs2Table(std::span<const std::uint8_t> table);
    void ReadUtf8Table(std::span<const std::uint8_t> table);
    void Map(char32_t ch, int glyph);

    int width_ = 0;
    int height_ = 0;
    int count_ = 0;
    std::size_t glyphBytes_ = 0;
    std::vector<std::uint8_t> bitmaps_;
    std::unordered_map<char32_t, int> unicode_;
};

} // namespace glim
