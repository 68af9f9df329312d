#include "terminal/ScreenImage.h"

namespace glim {
namespace {

constexpr char16_t kFirstPrintable = 0x20;
constexpr char16_t kDelete = 0x7F;
constexpr char16_t kLastC1 = 0x9F;
constexpr char16_t kUnprintable = u'?';

bool Printable(char16_t glyph)
{
    return glyph >= kFirstPrintable && (glyph < kDelete || glyph > kLastC1);
}

} // namespace

ScreenImage::ScreenImage(int rows, int columns)
    : rows_(rows > 0 && columns > 0 ? rows : 0), columns_(rows > 0 && columns > 0 ? columns : 0),
      cells_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), kBlank)
{
}

void ScreenImage::Clear()
{
    cells_.assign(cells_.size(), kBlank);
}

void ScreenImage::Put(int row, int column, char16_t glyph)
{
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_)
        return;
    cells_[Index(row, column)] = Printable(glyph) ? glyph : kUnprintable;
}

void ScreenImage::PutText(int row, int column, std::string_view text)
{
    for (const char c : text)
        Put(row, column++, static_cast<char16_t>(static_cast<unsigned char>(c)));
}

} // namespace glim
