#include "TerminalModel.h"

#include "display/Cp437.h"

#include <algorithm>
#include <map>

namespace glimtest {

namespace {

// The character of code page 437 a glyph on the screen stands for.
char CharacterOf(char16_t glyph, std::vector<std::string>& errors)
{
    static const std::map<char16_t, char> characters = [] {
        std::map<char16_t, char> byGlyph;
        for (int c = 255; c >= 0; --c) // the blank keeps ' ', not NUL
            byGlyph[glim::Cp437Glyph(static_cast<unsigned char>(c))] = static_cast<char>(c);
        return byGlyph;
    }();
    const auto found = characters.find(glyph);
    if (found == characters.end()) {
        errors.push_back("a glyph of no character: " + std::to_string(glyph));
        return '?';
    }
    return found->second;
}

} // namespace

TerminalModel::TerminalModel(int rows, int columns, char16_t fill)
    : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows), std::u16string(static_cast<std::size_t>(columns), fill))
{
}

glim::ScreenImage TerminalModel::Screen()
{
    glim::ScreenImage image(rows_, columns_);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c)
            image.Put(r, c, std::string(1, CharacterOf(cells_[r][c], errors_)));
    return image;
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
            if ((code >= 0x80 && code <= 0x9F) || length > bytes.size())
                errors_.push_back("C1 control or cut character");
            Print(static_cast<char16_t>(code));
            bytes.remove_prefix(std::min(length, bytes.size()));
        }
    }
}

void TerminalModel::Print(char16_t glyph)
{
    if (wrapPending_) {
        column_ = 0;
        LineFeed();
    }
    cells_[row_][column_] = glyph;
    if (column_ == columns_ - 1)
        wrapPending_ = true;
    else
        ++column_;
}

void TerminalModel::LineFeed()
{
    wrapPending_ = false;
    if (row_ < rows_ - 1) {
        ++row_;
        return;
    }
    cells_.erase(cells_.begin());
    cells_.emplace_back(static_cast<std::size_t>(columns_), u' ');
}

// ESC [ [?] numbers ; ... final
std::size_t TerminalModel::Sequence(std::string_view rest)
{
    if (rest.size() < 3 || rest[1] != '[') {
        errors_.push_back("escape that is no CSI");
        return std::min<std::size_t>(rest.size(), 2);
    }
    std::size_t i = 2;
    const bool privateMode = rest[i] == '?';
    if (privateMode)
        ++i;
    std::vector<int> params{0};
    bool any = false;
    for (; i < rest.size() && ((rest[i] >= '0' && rest[i] <= '9') || rest[i] == ';'); ++i) {
        if (rest[i] == ';')
            params.push_back(0);
        else
            params.back() = params.back() * 10 + (rest[i] - '0');
        any = true;
    }
    if (i == rest.size()) {
        errors_.push_back("cut sequence");
        return i;
    }
    if (!any)
        params.clear();
    Control(rest[i], params, privateMode);
    return i + 1;
}

void TerminalModel::Control(char final, const std::vector<int>& params, bool privateMode)
{
    const auto param = [&](std::size_t i) { return i < params.size() && params[i] > 0 ? params[i] : 1; };
    if (privateMode) {
        if ((final != 'h' && final != 'l') || params.size() != 1)
            errors_.push_back(std::string("private mode ") + final);
        return;
    }
    switch (final) {
    case 'H':
        row_ = std::min(param(0), rows_) - 1;
        column_ = std::min(param(1), columns_) - 1;
        wrapPending_ = false;
        break;
    case 'C':
        column_ = std::min(column_ + param(0), columns_ - 1);
        wrapPending_ = false;
        break;
    case 'K':
        if (!params.empty() && params[0] != 0)
            errors_.push_back("erase line other than to its end");
        Erase(row_, column_, row_);
        break;
    case 'J':
        if (!params.empty() && params[0] != 0)
            errors_.push_back("erase display other than below");
        Erase(row_, column_, rows_ - 1);
        break;
    default: errors_.push_back(std::string("sequence ") + final);
    }
}

void TerminalModel::Erase(int fromRow, int fromColumn, int toRow)
{
    for (int r = fromRow; r <= toRow; ++r)
        for (int c = r == fromRow ? fromColumn : 0; c < columns_; ++c)
            cells_[r][c] = u' ';
}

} // namespace glimtest
