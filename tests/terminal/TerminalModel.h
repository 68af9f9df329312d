// A small terminal for the tests: it takes the bytes the screen writer
// sends and keeps the cells they leave, as xterm does (the cursor waits at
// the last column until the next glyph wraps it, erasing starts at the
// cursor's cell), with each cell's colours: SGR sets the ink and the paper
// (the 16 colours, the 256-colour palette, 24 bits, the defaults), and
// erasing fills with the paper set, as xterm and tmux erase. Any control
// the writer is not meant to send is recorded as an error instead of being
// guessed at.
#pragma once

#include "terminal/ScreenImage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glimtest {

// A colour as the terminal keeps it: its own default, an entry of its
// palette, or 24 bits (0xRRGGBB).
struct ModelColour {
    enum class Kind { Default, Palette, Rgb };
    Kind kind = Kind::Default;
    std::uint32_t value = 0;

    bool operator==(const ModelColour&) const = default;
    // The colour shown, for the palette entries every terminal agrees on
    // (16 to 255) and 24 bits; nothing for the default and the 16 colours
    // a theme sets.
    std::optional<std::uint32_t> Shown() const;
    std::string Name() const;
};

struct ModelPen {
    ModelColour ink;
    ModelColour paper;
};

class TerminalModel {
public:
    // A screen of fill glyphs in the colours of pen, which stays set.
    TerminalModel(int rows, int columns, char16_t fill = u' ', ModelPen pen = {});

    void Feed(std::string_view bytes);

    // The screen as an image of the same size: each glyph as the character
    // of code page 437 it stands for.
    glim::ScreenImage Screen();
    // What the screen looks like, row by row: each cell's paper, and the
    // ink of the cells that show a glyph (a blank shows no ink).
    std::string Look() const;
    // The paper of a cell, and its ink.
    ModelColour PaperAt(int row, int column) const { return cells_[row][column].paper; }
    ModelColour InkAt(int row, int column) const { return cells_[row][column].ink; }
    const std::vector<std::string>& Errors() const { return errors_; }

private:
    struct Cell {
        char16_t glyph = u' ';
        ModelColour ink;
        ModelColour paper;
    };

    void Print(char16_t glyph);
    void LineFeed();
    std::size_t Sequence(std::string_view rest);
    void Control(char final, const std::vector<int>& params, bool privateMode);
    void Erase(int fromRow, int fromColumn, int toRow);
    void SelectGraphics(const std::vector<int>& params);
    bool BasicColour(int code);
    std::size_t ExtendedColour(const std::vector<int>& params, std::size_t at, ModelColour& colour);
    std::vector<Cell> BlankRow() const;

    int rows_;
    int columns_;
    std::vector<std::vector<Cell>> cells_;
    int row_ = 0;
    int column_ = 0;
    bool wrapPending_ = false;
    ModelPen pen_;
    std::vector<std::string> errors_;
};

} // namespace glimtest
