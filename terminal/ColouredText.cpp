/*
 * Renders a frame's bytes as UTF-8 terminal text. It emits a pen change only where a cell's
 * colours differ from the cell before, and resets the colours after each line that set any.
 */
#include "terminal/ColouredText.h"

#include "base/Errors.h"
#include "display/Cp437.h"
#include "frames/FrameText.h"
#include "terminal/ScreenPen.h"

#include <optional>

namespace glim {

namespace {

void CheckForm(std::string_view text, const ColourGrid& colours)
{
    // Each line is a two-byte line break followed by its cells. For example, 2 lines of 3 columns
    // must be 2 × (3 + 2) = 10 bytes.
    const auto lineLength = static_cast<std::size_t>(colours.columns) + kLineBreak.size();
    bool fits = colours.lines >= 0 && colours.columns >= 0 &&
                colours.cells.size() == static_cast<std::size_t>(colours.lines * colours.columns) &&
                text.size() == static_cast<std::size_t>(colours.lines) * lineLength;
    for (std::size_t at = 0; fits && at < text.size(); at += lineLength)
        fits = text.substr(at, kLineBreak.size()) == kLineBreak;
    if (!fits)
        throw EInvalidOperation("The text is not one of its colours' lines and columns");
}

} // namespace

std::string ColouredText(std::string_view text, const ColourGrid& colours)
{
    CheckForm(text, colours);
    std::string out;
    const CellColours* cell = colours.cells.data();
    for (std::int64_t line = 0; line < colours.lines; ++line) {
        out += kLineBreak;
        text.remove_prefix(kLineBreak.size());
        // The pen starts empty on each line, because kResetPen ended the previous line's colours.
        std::optional<CellColours> pen;
        for (std::int64_t c = 0; c < colours.columns; ++c, ++cell) {
            AppendCellPen(out, pen, *cell);
            pen = *cell;
            out += Cp437Utf8(static_cast<unsigned char>(text[static_cast<std::size_t>(c)])).View();
        }
        text.remove_prefix(static_cast<std::size_t>(colours.columns));
        // The pen is empty only when the line has no columns, so an empty line emits no reset.
        if (pen)
            out += kResetPen;
    }
    return out;
}

} // namespace glim
