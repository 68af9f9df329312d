// The colours the player draws in: which depth a terminal gets, the palette
// entry a colour becomes, and what a terminal shows after the pen is set.
#include "TerminalModel.h"

#include "terminal/ScreenPen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

using glim::ColourDepth;
using glimtest::ModelColour;
using glimtest::TerminalModel;

struct DepthCase {
    const char* colorterm; // nullptr: unset
    bool terminalColours;
    ColourDepth depth;
};

TEST(ScreenPen, DepthFollowsColortermUnlessTheTerminalsOwnColoursAreAskedFor)
{
    const DepthCase cases[] = {
        {nullptr, false, ColourDepth::Palette256},    {"truecolor", false, ColourDepth::TrueColour},
        {"24bit", false, ColourDepth::TrueColour},    {"", false, ColourDepth::Palette256},
        {"yes", false, ColourDepth::Palette256},      {"truecolour", false, ColourDepth::Palette256},
        {"truecolor", true, ColourDepth::TerminalOwn}, {nullptr, true, ColourDepth::TerminalOwn},
    };
    for (const DepthCase& c : cases)
        EXPECT_EQ(glim::ChooseColourDepth(c.colorterm, c.terminalColours), c.depth)
            << (c.colorterm ? c.colorterm : "(unset)") << " " << c.terminalColours;
}

TEST(ScreenPen, ColoursBecomeTheNearestFixedPaletteEntry)
{
    const std::pair<std::uint32_t, int> cases[] = {
        {glim::kDefaultInk, 16},   // black of the cube, not the theme's colour 0
        {glim::kDefaultPaper, 231}, // white of the cube, not the theme's colour 15
        {0xFF0000, 196},           {0x5F87AF, 67}, // cube entries, exactly
        {0x767676, 243},           {0x0A0A0A, 232}, // greys nearer the ramp than the cube
        {0xF0E0D0, 224},           // between entries: the nearest
    };
    for (const auto& [rgb, index] : cases)
        EXPECT_EQ(glim::Palette256Index(rgb), index) << std::hex << rgb;
}

// Other colours than the default ones, as a later choice of ink and paper
// would give: 24 bits show exactly, the palette the nearest entry (a grey of
// the ramp for the dark ink, a cube entry for the paper).
TEST(ScreenPen, TerminalShowsThePensInkAndPaper)
{
    constexpr std::uint32_t kInk = 0x102030;
    constexpr std::uint32_t kPaper = 0xF0E0D0;
    const std::pair<ColourDepth, std::pair<std::uint32_t, std::uint32_t>> cases[] = {
        {ColourDepth::TrueColour, {kInk, kPaper}},
        {ColourDepth::Palette256, {0x1C1C1C, 0xFFD7D7}},
    };
    for (const auto& [depth, shown] : cases) {
        TerminalModel terminal(1, 3, u'#', {{ModelColour::Kind::Palette, 1}, {ModelColour::Kind::Palette, 4}});
        terminal.Feed(glim::ScreenPen(depth, kInk, kPaper).Set() + "\x1b[Hx\x1b[K");
        EXPECT_TRUE(terminal.Errors().empty());
        EXPECT_EQ(terminal.InkAt(0, 0).Shown(), std::optional<std::uint32_t>(shown.first));
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(terminal.PaperAt(0, column).Shown(), std::optional<std::uint32_t>(shown.second)) << column;
    }
}

} // namespace
