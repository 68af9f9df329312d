#include "terminal/ScreenPen.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace glim {
namespace {

constexpr std::string_view kControlSequence = "\x1b[";
constexpr std::string_view kSgrStart = "\x1b[0";
constexpr char kSgrEnd = 'm';
constexpr char kSeparator = ';';
constexpr std::string_view kInkCode = "38";
constexpr std::string_view kPaperCode = "48";
constexpr std::string_view kRgbForm = "2";
constexpr std::string_view kIndexForm = "5";

constexpr int kChannelBits = 8;
constexpr std::uint32_t kChannelMask = 0xFF;
constexpr int kRedShift = 2 * kChannelBits;
constexpr int kGreenShift = kChannelBits;

// xterm's 256-colour table past the 16 theme colours: a 6 x 6 x 6 cube,
// then 24 greys from 8 in steps of 10.
constexpr int kCubeStart = 16;
constexpr int kCubeSide = 6;
constexpr std::array<int, kCubeSide> kCubeLevels = {0, 95, 135, 175, 215, 255};
constexpr int kGreyStart = kCubeStart + kCubeSide * kCubeSide * kCubeSide;
constexpr int kGreys = 24;
constexpr int kFirstGrey = 8;
constexpr int kGreyStep = 10;

struct Rgb {
    int red;
    int green;
    int blue;
};

Rgb Channels(std::uint32_t colour) noexcept
{
    return {static_cast<int>((colour >> kRedShift) & kChannelMask),
            static_cast<int>((colour >> kGreenShift) & kChannelMask), static_cast<int>(colour & kChannelMask)};
}

int Distance(const Rgb& a, const Rgb& b) noexcept
{
    const int red = a.red - b.red;
    const int green = a.green - b.green;
    const int blue = a.blue - b.blue;
    return red * red + green * green + blue * blue;
}

int NearestCubeStep(int channel) noexcept
{
    int best = 0;
    for (int step = 1; step < kCubeSide; ++step) {
        if (std::abs(kCubeLevels[static_cast<std::size_t>(step)] - channel) <
            std::abs(kCubeLevels[static_cast<std::size_t>(best)] - channel))
            best = step;
    }
    return best;
}

// One colour of the pen: ";38;2;R;G;B", ";48;5;N" and so on.
void AppendColour(std::string& out, std::string_view role, ColourDepth depth, std::uint32_t colour)
{
    out += kSeparator;
    out += role;
    out += kSeparator;
    if (depth == ColourDepth::Palette256) {
        out += kIndexForm;
        out += kSeparator;
        out += std::to_string(Palette256Index(colour));
        return;
    }
    const Rgb rgb = Channels(colour);
    out += kRgbForm;
    for (const int channel : {rgb.red, rgb.green, rgb.blue}) {
        out += kSeparator;
        out += std::to_string(channel);
    }
}

} // namespace

ColourDepth ChooseColourDepth(const char* colorterm, bool terminalColours) noexcept
{
    if (terminalColours)
        return ColourDepth::TerminalOwn;
    if (colorterm != nullptr && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
        return ColourDepth::TrueColour;
    return ColourDepth::Palette256;
}

void AppendCellPen(std::string& out, const std::optional<CellColours>& from, const CellColours& to)
{
    const bool ink = !from || from->ink != to.ink;
    const bool paper = !from || from->paper != to.paper;
    if (!ink && !paper)
        return;
    // Not after SGR 0 as Set's: the colour that stays must stay set.
    std::string codes;
    if (ink)
        AppendColour(codes, kInkCode, ColourDepth::TrueColour, to.ink);
    if (paper)
        AppendColour(codes, kPaperCode, ColourDepth::TrueColour, to.paper);
    out += kControlSequence;
    out.append(codes, 1); // without the separator before the first code
    out += kSgrEnd;
}

int Palette256Index(std::uint32_t rgb) noexcept
{
    const Rgb wanted = Channels(rgb);
    const int red = NearestCubeStep(wanted.red);
    const int green = NearestCubeStep(wanted.green);
    const int blue = NearestCubeStep(wanted.blue);
    int best = kCubeStart + (red * kCubeSide + green) * kCubeSide + blue;
    int bestDistance = Distance(wanted, {kCubeLevels[static_cast<std::size_t>(red)],
                                         kCubeLevels[static_cast<std::size_t>(green)],
                                         kCubeLevels[static_cast<std::size_t>(blue)]});
    for (int grey = 0; grey < kGreys; ++grey) {
        const int level = kFirstGrey + grey * kGreyStep;
        const int distance = Distance(wanted, {level, level, level});
        if (distance < bestDistance) {
            best = kGreyStart + grey;
            bestDistance = distance;
        }
    }
    return best;
}

ScreenPen::ScreenPen(ColourDepth depth, std::uint32_t ink, std::uint32_t paper) : depth_(depth)
{
    if (!SetsColours())
        return;
    set_ = kSgrStart;
    AppendColour(set_, kInkCode, depth_, ink);
    AppendColour(set_, kPaperCode, depth_, paper);
    set_ += kSgrEnd;
}

} // namespace glim
