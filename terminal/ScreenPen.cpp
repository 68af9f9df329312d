/*
 * Builds the SGR escape sequences that set a terminal's ink and paper, either as 24-bit RGB or as
 * the nearest 256-colour palette entry. WriteColour and WriteChange are templates over a sink, so
 * one code path either appends the bytes (AppendOut) or only counts them (CountOut), which lets
 * ChangeBytes report the length AppendChange would append. The constructor builds the pen's full
 * Set sequence once, after SGR 0, while WriteChange sends only the colours whose coded value
 * differs. Palette256Index weighs the nearest cube cell against every grey by squared RGB
 * distance.
 */
#include "terminal/ScreenPen.h"

#include "terminal/Decimal.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace glim {
namespace {

// A change starts a bare CSI with no reset, so attributes other than the colours stay as they
// were.
constexpr std::string_view kControlSequence = "\x1b[";
// The Set sequence resets everything with 0 and then appends both colours in the same sequence.
constexpr std::string_view kSgrStart = "\x1b[0";
constexpr char kSgrEnd = 'm';
constexpr char kSeparator = ';';
constexpr std::string_view kInkCode = "38";
constexpr std::string_view kPaperCode = "48";
constexpr std::string_view kRgbForm = "2";
constexpr std::string_view kIndexForm = "5";

// Colours are 0xRRGGBB: red in bits 16 to 23, green in 8 to 15, blue in 0 to 7; for 0x336699, red
// is 0x33 (51).
constexpr int kChannelBits = 8;
constexpr std::uint32_t kChannelMask = 0xFF;
constexpr std::uint32_t kRgbMask = 0xFFFFFF;
constexpr int kRedShift = 2 * kChannelBits;
constexpr int kGreenShift = kChannelBits;

// xterm's 256-colour table past the 16 theme colours: a 6 x 6 x 6 cube,
// then 24 greys from 8 in steps of 10.
constexpr int kCubeStart = 16;
constexpr int kCubeSide = 6;
constexpr std::array<int, kCubeSide> kCubeLevels = {0, 95, 135, 175, 215, 255};
// 16 + 6*6*6 = 232, the first grey entry.
constexpr int kGreyStart = kCubeStart + kCubeSide * kCubeSide * kCubeSide;
constexpr int kGreys = 24;
constexpr int kFirstGrey = 8;
constexpr int kGreyStep = 10;

struct Rgb {
    int red;
    int green;
    int blue;
};

// Bits above the low 24 are dropped by the masks.
Rgb Channels(std::uint32_t colour) noexcept
{
    return {static_cast<int>((colour >> kRedShift) & kChannelMask),
            static_cast<int>((colour >> kGreenShift) & kChannelMask), static_cast<int>(colour & kChannelMask)};
}

// Squared distance, enough for comparing; at most 3 * 255 * 255 = 195075, well inside int.
int Distance(const Rgb& a, const Rgb& b) noexcept
{
    const int red = a.red - b.red;
    const int green = a.green - b.green;
    const int blue = a.blue - b.blue;
    return red * red + green * green + blue * blue;
}

// Strict less-than keeps the lower step on a tie: for 115, level 95 and level 135 are both 20
// away, so step 1 (95) wins.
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

// Where the codes go: appended to a string, or only counted.
class AppendOut {
public:
    explicit AppendOut(std::string& out) : out_(out) {}
    void Text(std::string_view text) { out_ += text; }
    void Char(char c) { out_ += c; }
    void Number(int value) { AppendDecimal(out_, value); }

private:
    std::string& out_;
};

class CountOut {
public:
    void Text(std::string_view text) { bytes_ += text.size(); }
    void Char(char) { ++bytes_; }
    void Number(int value) { bytes_ += DecimalDigits(value); }
    std::size_t Bytes() const { return bytes_; }

private:
    std::size_t bytes_ = 0;
};

// One colour of the pen: "38;2;R;G;B", "48;5;N" and so on.
template <class Out>
void WriteColour(Out& out, std::string_view role, ColourDepth depth, std::uint32_t colour)
{
    out.Text(role);
    out.Char(kSeparator);
    // Palette depth sends the index form, so ink 0x336699 becomes 38;5;N with N from
    // Palette256Index.
    if (depth == ColourDepth::Palette256) {
        out.Text(kIndexForm);
        out.Char(kSeparator);
        out.Number(Palette256Index(colour));
        return;
    }
    // True colour sends each channel in decimal: ink 0x336699 becomes 38;2;51;102;153.
    const Rgb rgb = Channels(colour);
    out.Text(kRgbForm);
    for (const int channel : {rgb.red, rgb.green, rgb.blue}) {
        out.Char(kSeparator);
        out.Number(channel);
    }
}

// A colour as its code names it: the palette entry, or the 24 bits.
std::uint32_t Coded(ColourDepth depth, std::uint32_t colour) noexcept
{
    // Comparing coded values means two RGB colours that map to one palette entry need no code
    // between them.
    return depth == ColourDepth::Palette256 ? static_cast<std::uint32_t>(Palette256Index(colour))
                                            : colour & kRgbMask;
}

// Not after SGR 0 as Set's: the colour that stays must stay set.
template <class Out>
void WriteChange(Out& out, ColourDepth depth, const std::optional<CellColours>& from, const CellColours& to)
{
    if (depth == ColourDepth::TerminalOwn)
        return;
    // With no previous colours, both ink and paper are written.
    const bool ink = !from || Coded(depth, from->ink) != Coded(depth, to.ink);
    const bool paper = !from || Coded(depth, from->paper) != Coded(depth, to.paper);
    if (!ink && !paper)
        return;
    out.Text(kControlSequence);
    if (ink)
        WriteColour(out, kInkCode, depth, to.ink);
    // A separator goes only between two codes, so a single change has no stray semicolon.
    if (ink && paper)
        out.Char(kSeparator);
    if (paper)
        WriteColour(out, kPaperCode, depth, to.paper);
    out.Char(kSgrEnd);
}

} // namespace

// terminalColours wins over COLORTERM; the match is exact and case-sensitive, and a null or other
// value gives the palette.
ColourDepth ChooseColourDepth(const char* colorterm, bool terminalColours) noexcept
{
    if (terminalColours)
        return ColourDepth::TerminalOwn;
    if (colorterm != nullptr && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
        return ColourDepth::TrueColour;
    return ColourDepth::Palette256;
}

// Always in true colour, whatever depth a ScreenPen would use.
void AppendCellPen(std::string& out, const std::optional<CellColours>& from, const CellColours& to)
{
    AppendOut append(out);
    WriteChange(append, ColourDepth::TrueColour, from, to);
}

void ScreenPen::AppendChange(std::string& out, const CellColours& from, const CellColours& to) const
{
    AppendOut append(out);
    WriteChange(append, depth_, from, to);
}

// Runs the same WriteChange as AppendChange through a counting sink, so the two cannot drift
// apart.
std::size_t ScreenPen::ChangeBytes(const CellColours& from, const CellColours& to) const
{
    CountOut count;
    WriteChange(count, depth_, from, to);
    return count.Bytes();
}

int Palette256Index(std::uint32_t rgb) noexcept
{
    const Rgb wanted = Channels(rgb);
    const int red = NearestCubeStep(wanted.red);
    const int green = NearestCubeStep(wanted.green);
    const int blue = NearestCubeStep(wanted.blue);
    // Cube index = 16 + 36r + 6g + b: steps 1, 2, 3 give 16 + (1*6 + 2)*6 + 3 = 67.
    int best = kCubeStart + (red * kCubeSide + green) * kCubeSide + blue;
    int bestDistance = Distance(wanted, {kCubeLevels[static_cast<std::size_t>(red)],
                                         kCubeLevels[static_cast<std::size_t>(green)],
                                         kCubeLevels[static_cast<std::size_t>(blue)]});
    // Greys run 8, 18, ... 238; strict less-than keeps the cube entry on a tie. For 0x808080 the
    // cube's 135 steps lie 147 away, grey 12 (level 128) lies 0 away, giving 232 + 12 = 244.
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

// Colours are stored masked to 24 bits; with the terminal's own colours set_ stays empty.
ScreenPen::ScreenPen(ColourDepth depth, std::uint32_t ink, std::uint32_t paper)
    : depth_(depth), colours_{ink & kRgbMask, paper & kRgbMask}
{
    if (!SetsColours())
        return;
    AppendOut out(set_);
    out.Text(kSgrStart);
    out.Char(kSeparator);
    WriteColour(out, kInkCode, depth_, ink);
    out.Char(kSeparator);
    WriteColour(out, kPaperCode, depth_, paper);
    out.Char(kSgrEnd);
}

} // namespace glim
