// The colours the terminal shows a frame in, as SGR sequences: ink on paper
// for every cell, in 24-bit colour where the terminal says it has it, else
// from the 256-colour palette; or no colour at all, the terminal's own. A
// frame is dark ink on light paper, so a terminal left to its own colours
// (light text on dark, mostly) shows it as a negative. Every colour code a
// terminal or a recording is sent is made here.
#pragma once

#include "base/CellColours.h"
#include "display/FrameColours.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace glim {

enum class ColourDepth {
    TerminalOwn, // no colour codes: the terminal's own colours
    Palette256,
    TrueColour,
};

// The depth to draw in: the terminal's own colours when asked for them, 24
// bits when COLORTERM (nullptr when unset) is "truecolor" or "24bit", the
// 256-colour palette otherwise.
ColourDepth ChooseColourDepth(const char* colorterm, bool terminalColours) noexcept;

// The entry of the 256-colour palette nearest to a colour (0x..RRGGBB): one
// of the 6 x 6 x 6 cube or of the grey ramp, whose colours every terminal
// agrees on; never one of the first 16, which each terminal's theme sets.
int Palette256Index(std::uint32_t rgb) noexcept;

// SGR 0: every attribute off, the terminal's own colours back.
inline constexpr std::string_view kResetPen = "\x1b[0m";

// Appends the 24-bit SGR that changes the pen from `from` (nothing: the
// terminal's own colours, as after kResetPen) to `to`: the ink's code where
// the ink changes, the paper's where the paper does, both in one sequence
// when both change; nothing when neither does.
void AppendCellPen(std::string& out, const std::optional<CellColours>& from, const CellColours& to);

class ScreenPen {
public:
    explicit ScreenPen(ColourDepth depth = ColourDepth::TerminalOwn, std::uint32_t ink = kDefaultInk,
                       std::uint32_t paper = kDefaultPaper);

    // Sets every other attribute off and the ink and paper on, for the
    // glyphs written and the cells erased after it; empty with the
    // terminal's own colours.
    const std::string& Set() const noexcept { return set_; }
    // True when Set sets colours, which kResetPen then gives back.
    bool SetsColours() const noexcept { return depth_ != ColourDepth::TerminalOwn; }
    // The ink and paper Set sets, 24-bit.
    CellColours Colours() const noexcept { return colours_; }

    // Appends the SGR that changes the terminal's colours from `from` to
    // `to` in the pen's depth: only the ink or paper whose code changes
    // (two colours of one palette entry need none), both in one sequence;
    // nothing with the terminal's own colours.
    void AppendChange(std::string& out, const CellColours& from, const CellColours& to) const;
    // The bytes AppendChange would append.
    std::size_t ChangeBytes(const CellColours& from, const CellColours& to) const;

private:
    ColourDepth depth_;
    CellColours colours_;
    std::string set_;
};

} // namespace glim
