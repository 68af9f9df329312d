/*
 * Models a screen as rows of cells, each holding a glyph, an ink and a paper. Feed sorts the input
 * into escapes, carriage return, line feed, other control bytes and UTF-8 glyphs. Sequence parses
 * CSI parameters, and Control dispatches on the final byte to cursor moves, Erase and
 * SelectGraphics. SelectGraphics sets the pen that later Print and Erase calls use. Anything
 * unexpected goes to errors_ instead of changing the screen. ModelColour turns palette entries and
 * 24-bit values into RGB and names for comparison.
 */
#include "TerminalModel.h"

#include "display/Cp437.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

namespace glimtest {

namespace {

// SGR codes the writer may send.
constexpr int kReset = 0;
// Codes 30 to 37 set the ink to palette 0 to 7, and 40 to 47 set the paper the same way. Codes 90
// to 97 and 100 to 107 reach entries 8 to 15 by adding kBright.
constexpr int kInkFirst = 30;
constexpr int kInkLast = 37;
constexpr int kInkExtended = 38;
constexpr int kInkDefault = 39;
constexpr int kPaperFirst = 40;
constexpr int kPaperLast = 47;
constexpr int kPaperExtended = 48;
constexpr int kPaperDefault = 49;
constexpr int kBrightInkFirst = 90;
constexpr int kBrightInkLast = 97;
constexpr int kBrightPaperFirst = 100;
constexpr int kBrightPaperLast = 107;
constexpr int kBright = 8;
// After 38 or 48, a 5 introduces one palette index and a 2 introduces red, green and blue.
constexpr int kPaletteForm = 5;
constexpr int kRgbForm = 2;

// xterm's palette from 16 on: a 6 x 6 x 6 cube, then 24 greys.
constexpr std::uint32_t kCubeStart = 16;
constexpr std::uint32_t kCubeSide = 6;
constexpr std::array<std::uint32_t, kCubeSide> kCubeLevels = {0, 95, 135, 175, 215, 255};
constexpr std::uint32_t kGreyStart = 232;
constexpr std::uint32_t kFirstGrey = 8;
// Grey n (from 232) has level 8 + 10 × (n − 232): 232 gives 8, 255 gives 238.
constexpr std::uint32_t kGreyStep = 10;
constexpr int kPaletteSize = 256;
// Channels pack as 0xRRGGBB: red is shifted by 16, green by 8.
constexpr int kChannelBits = 8;

// The character of code page 437 a glyph on the screen stands for.
char CharacterOf(char16_t glyph, std::vector<std::string>& errors)
{
    // The map is built once, on first use, by inverting Cp437Glyph over all 256 codes.
    static const std::map<char16_t, char> characters = [] {
        std::map<char16_t, char> byGlyph;
        for (int c = 255; c >= 0; --c) // the blank keeps ' ', not NUL
            byGlyph[glim::Cp437Glyph(static_cast<unsigned char>(c))] = static_cast<char>(c);
        return byGlyph;
    }();
    const auto found = characters.find(glyph);
    // A glyph that no code maps to becomes '?' and is recorded, so Screen still fills every cell.
    if (found == characters.end()) {
        errors.push_back("a glyph of no character: " + std::to_string(glyph));
        return '?';
    }
    return found->second;
}

std::uint32_t Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return red << (2 * kChannelBits) | green << kChannelBits | blue;
}

} // namespace

// The cube index splits into base-6 digits for red, green and blue. Entry 196 gives cube 180:
// 180/36 = 5 (255), 180/6 % 6 = 0, 180 % 6 = 0, so 0xff0000. Entries below 16 give nothing.
std::optional<std::uint32_t> ModelColour::Shown() const
{
    if (kind == Kind::Rgb)
        return value;
    if (kind == Kind::Default || value < kCubeStart)
        return std::nullopt;
    if (value >= kGreyStart) {
        const std::uint32_t level = kFirstGrey + kGreyStep * (value - kGreyStart);
        return Rgb(level, level, level);
    }
    const std::uint32_t cube = value - kCubeStart;
    return Rgb(kCubeLevels[cube / (kCubeSide * kCubeSide)], kCubeLevels[cube / kCubeSide % kCubeSide],
               kCubeLevels[cube % kCubeSide]);
}

std::string ModelColour::Name() const
{
    switch (kind) {
    case Kind::Default: return "default";
    case Kind::Palette: return "palette " + std::to_string(value);
    case Kind::Rgb: break;
    }
    // '#', six hex digits and the terminator fill 8 bytes, e.g. 0xff8000 becomes "#ff8000".
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%06x", value);
    return hex;
}

// Every cell starts as fill in the pen's colours, and that pen is current for later glyphs and
// erasing.
TerminalModel::TerminalModel(int rows, int columns, char16_t fill, ModelPen pen)
    : rows_(rows), columns_(columns),
      cells_(static_cast<std::size_t>(rows), std::vector<Cell>(static_cast<std::size_t>(columns), Cell{fill, pen.ink, pen.paper})),
      pen_(pen)
{
}

// Not const, because a glyph with no code page 437 character adds to errors_.
glim::ScreenImage TerminalModel::Screen()
{
    glim::ScreenImage image(rows_, columns_);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c)
            image.Put(r, c, std::string(1, CharacterOf(cells_[r][c].glyph, errors_)));
    return image;
}

std::string TerminalModel::Look() const
{
    std::string look;
    for (const std::vector<Cell>& row : cells_) {
        for (const Cell& cell : row) {
            // A glyph cell in red ink on default paper adds "palette 1 on default; ", while a
            // blank adds only "default; ".
            look += cell.glyph == u' ' ? "" : cell.ink.Name() + " on ";
            look += cell.paper.Name() + "; ";
        }
        look += "\n";
    }
    return look;
}

// Rows scrolled in get blanks with the terminal's default ink and the current paper, the same as
// Erase leaves.
std::vector<TerminalModel::Cell> TerminalModel::BlankRow() const
{
    return std::vector<Cell>(static_cast<std::size_t>(columns_), Cell{u' ', {}, pen_.paper});
}

void TerminalModel::Feed(std::string_view bytes)
{
    while (!bytes.empty()) {
        const auto lead = static_cast<unsigned char>(bytes[0]);
        if (lead == 0x1b) {
            bytes.remove_prefix(Sequence(bytes));
        } else if (lead == '\r') {
            column_ = 0;
            wrapPending_ = false;
            bytes.remove_prefix(1);
        } else if (lead == '\n') {
            LineFeed();
            bytes.remove_prefix(1);
        } else if (lead < 0x20 || lead == 0x7f) {
            errors_.push_back("control byte " + std::to_string(lead));
            bytes.remove_prefix(1);
        } else {
            // UTF-8 of one to three bytes: all the writer's glyphs lie there.
            const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
            char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : lead & 0x0F;
            for (std::size_t i = 1; i < length && i < bytes.size(); ++i)
                code = (code << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
            // 0x80 to 0x9F are C1 controls; a lead whose continuation bytes run past the input is
            // cut. Both are recorded, yet the decoded value is still printed, and only the bytes
            // present are consumed.
            if ((code >= 0x80 && code <= 0x9F) || length > bytes.size())
                errors_.push_back("C1 control or cut character");
            Print(static_cast<char16_t>(code));
            bytes.remove_prefix(std::min(length, bytes.size()));
        }
    }
}

// A glyph at the last column leaves the cursor there with a wrap pending. On 100 columns the 100th
// glyph stays at column 99, and the 101st first moves to column 0 of the next row, scrolling at
// the bottom.
void TerminalModel::Print(char16_t glyph)
{
    if (wrapPending_) {
        column_ = 0;
        LineFeed();
    }
    cells_[row_][column_] = {glyph, pen_.ink, pen_.paper};
    if (column_ == columns_ - 1)
        wrapPending_ = true;
    else
        ++column_;
}

// At the bottom row the top row is dropped and a blank row is appended, so the cursor stays on the
// last row.
void TerminalModel::LineFeed()
{
    wrapPending_ = false;
    if (row_ < rows_ - 1) {
        ++row_;
        return;
    }
    cells_.erase(cells_.begin());
    cells_.push_back(BlankRow());
}

// ESC [ [?] numbers ; ... final
std::size_t TerminalModel::Sequence(std::string_view rest)
{
    // Returns the bytes consumed. An ESC not followed by '[' consumes at most two bytes, and fewer
    // than three bytes cannot hold ESC, '[' and a final.
    if (rest.size() < 3 || rest[1] != '[') {
        errors_.push_back("escape that is no CSI");
        return std::min<std::size_t>(rest.size(), 2);
    }
    std::size_t i = 2;
    const bool privateMode = rest[i] == '?';
    if (privateMode)
        ++i;
    // "\x1b[1;31m" gives params {1, 31}, final 'm' and consumes 7 bytes. An empty field counts as
    // 0, so "\x1b[;5H" gives {0, 5}.
    std::vector<int> params{0};
    bool any = false;
    for (; i < rest.size() && ((rest[i] >= '0' && rest[i] <= '9') || rest[i] == ';'); ++i) {
        if (rest[i] == ';')
            params.push_back(0);
        else
            params.back() = params.back() * 10 + (rest[i] - '0');
        any = true;
    }
    // A sequence with no final consumes the rest of the input and acts on nothing.
    if (i == rest.size()) {
        errors_.push_back("cut sequence");
        return i;
    }
    // With no digits the list is empty, so a bare final such as "\x1b[m" has no parameters.
    if (!any)
        params.clear();
    Control(rest[i], params, privateMode);
    return i + 1;
}

void TerminalModel::Control(char final, const std::vector<int>& params, bool privateMode)
{
    // A missing or 0 parameter counts as 1, because cursor positions are 1-based.
    const auto param = [&](std::size_t i) { return i < params.size() && params[i] > 0 ? params[i] : 1; };
    if (privateMode) {
        // Only h or l with exactly one number passes without an error, and even those leave the
        // model unchanged.
        if ((final != 'h' && final != 'l') || params.size() != 1)
            errors_.push_back(std::string("private mode ") + final);
        return;
    }
    switch (final) {
    case 'H':
        // On 24 rows and 100 columns, "\x1b[5;200H" puts the cursor at row 4, column 99, and
        // "\x1b[H" puts it at 0, 0.
        row_ = std::min(param(0), rows_) - 1;
        column_ = std::min(param(1), columns_) - 1;
        wrapPending_ = false;
        break;
    case 'C':
        // Moving forward stops at the last column: from 95 by 10 on 100 columns gives 99.
        column_ = std::min(column_ + param(0), columns_ - 1);
        wrapPending_ = false;
        break;
    case 'K':
        if (!params.empty() && params[0] != 0)
            errors_.push_back("erase line other than to its end");
        // K clears from the cursor to the end of its row and J to the end of the screen. A
        // non-zero mode is recorded, then erased as mode 0.
        Erase(row_, column_, row_);
        break;
    case 'J':
        if (!params.empty() && params[0] != 0)
            errors_.push_back("erase display other than below");
        Erase(row_, column_, rows_ - 1);
        break;
    case 'm': SelectGraphics(params); break;
    default: errors_.push_back(std::string("sequence ") + final);
    }
}

// Erased cells take the paper set, and the terminal's own ink.
void TerminalModel::Erase(int fromRow, int fromColumn, int toRow)
{
    // Only the first row starts at fromColumn; later rows are cleared from column 0.
    for (int r = fromRow; r <= toRow; ++r)
        for (int c = r == fromRow ? fromColumn : 0; c < columns_; ++c)
            cells_[r][c] = {u' ', {}, pen_.paper};
}

void TerminalModel::SelectGraphics(const std::vector<int>& params)
{
    // An empty list resets the pen as code 0 would.
    if (params.empty())
        pen_ = {};
    // ExtendedColour returns the index of the last number it used, so the loop's ++i goes on past
    // the colour: in 38;5;196;31, i becomes 2 and the next code read is 31.
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int code = params[i];
        if (code == kReset)
            pen_ = {};
        else if (code == kInkExtended || code == kPaperExtended)
            i = ExtendedColour(params, i, code == kInkExtended ? pen_.ink : pen_.paper);
        else if (!BasicColour(code))
            errors_.push_back("SGR " + std::to_string(code) + ", no colour");
    }
}

// The 16 colours and the defaults, for the ink or the paper.
bool TerminalModel::BasicColour(int code)
{
    struct Codes {
        int first;
        int last;
        int firstEntry;
        bool paper;
    };
    static constexpr Codes kCodes[] = {{kInkFirst, kInkLast, 0, false},
                                       {kBrightInkFirst, kBrightInkLast, kBright, false},
                                       {kPaperFirst, kPaperLast, 0, true},
                                       {kBrightPaperFirst, kBrightPaperLast, kBright, true}};
    // 39 and 49 restore only the ink or only the paper to the terminal's default.
    if (code == kInkDefault || code == kPaperDefault) {
        (code == kInkDefault ? pen_.ink : pen_.paper) = {};
        return true;
    }
    // 93 sets the ink to palette 93 − 90 + 8 = 11, and 41 sets the paper to palette 1.
    for (const Codes& codes : kCodes) {
        if (code >= codes.first && code <= codes.last) {
            (codes.paper ? pen_.paper : pen_.ink) = {ModelColour::Kind::Palette,
                                                     static_cast<std::uint32_t>(code - codes.first + codes.firstEntry)};
            return true;
        }
    }
    return false;
}

// 38;5;N or 38;2;R;G;B (and 48 the same) from params[at]; the index of its
// last number.
std::size_t TerminalModel::ExtendedColour(const std::vector<int>& params, std::size_t at, ModelColour& colour)
{
    const std::size_t form = at + 1;
    // A number counts as a colour byte only if it is present and from 0 to 255.
    const auto byte = [&](std::size_t i) { return i < params.size() && params[i] >= 0 && params[i] < kPaletteSize; };
    if (form < params.size() && params[form] == kPaletteForm && byte(form + 1)) {
        colour = {ModelColour::Kind::Palette, static_cast<std::uint32_t>(params[form + 1])};
        return form + 1;
    }
    // 38;2;255;128;0 at index 0 sets 0xff8000 and returns 4.
    if (form < params.size() && params[form] == kRgbForm && byte(form + 1) && byte(form + 2) && byte(form + 3)) {
        colour = {ModelColour::Kind::Rgb, Rgb(static_cast<std::uint32_t>(params[form + 1]),
                                              static_cast<std::uint32_t>(params[form + 2]),
                                              static_cast<std::uint32_t>(params[form + 3]))};
        return form + 3;
    }
    // Returning params.size() ends SelectGraphics' loop, so any codes after a malformed colour are
    // ignored.
    errors_.push_back("SGR " + std::to_string(params[at]) + " without a colour");
    return params.size();
}

} // namespace glimtest
