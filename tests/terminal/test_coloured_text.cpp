// A frame's text with a colour pair a cell, as a terminal is sent it,
// replayed into the model terminal: every cell's glyph, ink and paper come
// back; codes go out only where a colour changes; each line's colours end
// with it.
#include "TerminalModel.h"

#include "base/Errors.h"
#include "terminal/ColouredText.h"
#include "terminal/ScreenPen.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using glim::CellColours;
using glim::ColourGrid;
using glimtest::ModelColour;
using glimtest::TerminalModel;

// A frame of `lines` x `columns` cells of every byte from 32 up and
// colours that change with a given chance from one cell to the next.
struct Frame {
    std::string text;
    ColourGrid colours;
};

Frame RandomFrame(int lines, int columns, int changeOneIn)
{
    std::mt19937 random(static_cast<unsigned>(lines * 131 + columns * 7 + changeOneIn));
    std::uniform_int_distribution<std::uint32_t> colour(0, 0xFFFFFF);
    std::uniform_int_distribution<int> byte(32, 255);
    std::uniform_int_distribution<int> change(1, changeOneIn);
    Frame frame;
    frame.colours = {lines, columns, {}};
    CellColours pen{colour(random), colour(random)};
    for (int line = 0; line < lines; ++line) {
        frame.text += "\r\n";
        for (int c = 0; c < columns; ++c) {
            frame.text += static_cast<char>(byte(random));
            if (change(random) == 1)
                pen.ink = colour(random);
            if (change(random) == 1)
                pen.paper = colour(random);
            frame.colours.cells.push_back(pen);
        }
    }
    return frame;
}

std::size_t Count(const std::string& text, std::string_view what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

TEST(ColouredText, ATerminalShowsEveryCellsGlyphInkAndPaper)
{
    for (const auto& [lines, columns, changeOneIn] : {std::tuple{6, 17, 1}, std::tuple{5, 9, 4}, std::tuple{3, 1, 2}}) {
        SCOPED_TRACE(std::to_string(lines) + " x " + std::to_string(columns));
        const Frame frame = RandomFrame(lines, columns, changeOneIn);
        const std::string sent = glim::ColouredText(frame.text, frame.colours);
        // The frame's leading line break takes the model's first row.
        TerminalModel terminal(lines + 1, columns + 1);
        terminal.Feed(sent);
        EXPECT_EQ(terminal.Errors(), std::vector<std::string>{});
        const glim::ScreenImage screen = terminal.Screen();
        std::size_t changes = 0;
        for (int line = 0; line < lines; ++line) {
            for (int c = 0; c < columns; ++c) {
                const CellColours& cell = frame.colours.cells[static_cast<std::size_t>(line * columns + c)];
                EXPECT_EQ(static_cast<unsigned char>(screen.At(line + 1, c)),
                          static_cast<unsigned char>(frame.text[static_cast<std::size_t>(line * (columns + 2) + 2 + c)]));
                EXPECT_EQ(terminal.InkAt(line + 1, c), (ModelColour{ModelColour::Kind::Rgb, cell.ink}));
                EXPECT_EQ(terminal.PaperAt(line + 1, c), (ModelColour{ModelColour::Kind::Rgb, cell.paper}));
                const bool changed = c == 0 || frame.colours.cells[static_cast<std::size_t>(line * columns + c - 1)] != cell;
                changes += changed ? 1 : 0;
            }
        }
        // What follows the last line, a prompt, has the terminal's colours.
        terminal.Feed("$");
        EXPECT_EQ(terminal.PaperAt(lines, columns), ModelColour{});
        EXPECT_EQ(terminal.InkAt(lines, columns), ModelColour{});
        EXPECT_EQ(Count(sent, "\x1b[") - Count(sent, glim::kResetPen), changes) << "one code a change, no more";
        EXPECT_EQ(Count(sent, glim::kResetPen), static_cast<std::size_t>(lines));
    }
}

TEST(ColouredText, OnlyTheColourThatChangesIsSent)
{
    const ColourGrid colours{1, 3, {{0x010203, 0x0A0B0C}, {0xFF0000, 0x0A0B0C}, {0xFF0000, 0x000000}}};
    EXPECT_EQ(glim::ColouredText("\r\nab\xdb", colours),
              "\r\n\x1b[38;2;1;2;3;48;2;10;11;12ma\x1b[38;2;255;0;0mb\x1b[48;2;0;0;0m\u2588\x1b[0m");
}

TEST(ColouredText, ATextNotOfTheColoursFormIsRefused)
{
    const ColourGrid twoByTwo{2, 2, std::vector<CellColours>(4)};
    for (const std::string text : {"\r\nab\r\nc", "\r\nabc\r\nd", "\nabc\r\ncd", "ab\r\n\r\ncd"}) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_THROW(glim::ColouredText(text, twoByTwo), glim::EInvalidOperation);
    }
    const ColourGrid short3{2, 2, std::vector<CellColours>(3)};
    EXPECT_THROW(glim::ColouredText("\r\nab\r\ncd", short3), glim::EInvalidOperation);
    EXPECT_EQ(glim::ColouredText("\r\n\r\n", ColourGrid{2, 0, {}}), "\r\n\r\n") << "empty lines need no pen";
}

} // namespace
