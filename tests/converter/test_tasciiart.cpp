// TAsciiArt::Convert: shades, the column and row rules, the layout of Text
// and its failures.
#include "ConverterFixtures.h"
#include "support/BmpWriter.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using glim::TAsciiArt;
using glimtest::LoadBytes;
using glimtest::MakeBmp24FromSums;
using glimtest::Outcome;
using Sums = std::vector<std::vector<unsigned>>;

// Builds height rows of width equal sums, indexed sums[y][x]; each sum is what MakeBmp24FromSums
// turns into one pixel, and the tests keep it within 0 to 765.
Sums Filled(std::size_t width, std::size_t height, unsigned sum)
{
    return Sums(height, std::vector<unsigned>(width, sum));
}

// Writes the sums as a 24-bit BMP and converts it through glimtest::ConvertBytes, so each case
// states only its sums and settings.
std::string Convert(const Sums& sums, int resolution, bool fixDistortion, bool calcMedian)
{
    return glimtest::ConvertBytes(MakeBmp24FromSums(sums), resolution, fixDistortion, calcMedian);
}

TEST(TAsciiArtSettings, StartEmptyAndChangeNothingButThemselves)
{
    TAsciiArt art;
    EXPECT_EQ(art.Resolution(), 1);
    EXPECT_FALSE(art.FixDistortion());
    EXPECT_FALSE(art.CalcMedian());
    EXPECT_EQ(art.RowsPerLine(), std::nullopt);
    EXPECT_EQ(art.Bitmap().Height(), 0);
    EXPECT_EQ(art.Text(), "");

    // A first conversion gives Text something to keep, so a setter that converted or cleared it
    // would show in the last check.
    LoadBytes(art.Bitmap(), MakeBmp24FromSums(Filled(4, 4, 0)));
    art.Convert();
    const std::string text = art.Text();
    art.SetResolution(2);
    art.SetFixDistortion(true);
    art.SetCalcMedian(true);
    art.SetRowsPerLine(7);
    EXPECT_EQ(art.Resolution(), 2);
    EXPECT_TRUE(art.FixDistortion());
    EXPECT_TRUE(art.CalcMedian());
    EXPECT_EQ(art.RowsPerLine(), 7);
    EXPECT_EQ(art.Text(), text); // setting is not converting
}

TEST(TAsciiArtConvert, WorkedExamples)
{
    // With resolution 3 and FixDistortion the step is 5, so rows 0 and 5 are read; without it the
    // step is 3, and rows 3 and 6 keep the filler 500, which shades ':'. Row 0 with the mean: (250
    // + 251 + 251) / 3 = 250 gives '#', (300 + 300 + 301) / 3 = 300 gives '*', and column 9 is
    // never read.
    Sums tenByNine = Filled(10, 9, 500);
    tenByNine[0] = {0, 0, 0, 250, 251, 251, 300, 300, 301, 765};
    tenByNine[5] = {765, 765, 765, 100, 100, 100, 449, 451, 450, 0};
    struct Case {
        const char* name;
        Sums sums;
        int resolution;
        bool fixDistortion;
        bool calcMedian;
        std::string text;
    };
    // Each line starts with \r\n and holds (width − 1) / resolution characters, or none when the
    // width does not exceed the resolution: a width of 9 at resolution 3 gives 2, a width of 3
    // gives 0. In the remainder case the row 0 mean is (49 + 52) / 2 = 50, a 'W', where 50.5
    // rounded would be 51, an '@'.
    const Case cases[] = {
        {"one pixel per character, column 4 unread", {{0, 50, 150, 250, 765}, {350, 450, 550, 750, 0}}, 1, false, false,
         "\r\nWW##\r\n++. "},
        {"integer mean of blocks, rows 0 and 5", tenByNine, 3, true, true, "\r\nW#*\r\n @+"},
        {"rows 0, 3 and 6 without fixing distortion", tenByNine, 3, false, true, "\r\nW#*\r\n:::\r\n:::"},
        {"width a multiple of the resolution", Filled(9, 4, 0), 3, false, true, "\r\nWW\r\nWW"},
        {"lines without characters", Filled(3, 10, 0), 3, true, false, "\r\n\r\n"},
        {"all bright", Filled(4, 2, 765), 1, false, false, "\r\n   \r\n   "},
        {"all dark", Filled(4, 2, 0), 1, false, true, "\r\nWWW\r\nWWW"},
        {"resolution beyond the picture", Filled(20, 3, 0), 255, true, true, "\r\n"},
        {"mean drops the remainder before rounding", {{49, 52, 0}, {0, 0, 0}}, 2, false, true, "\r\nW"},
        {"without the mean only the block's first pixel counts", {{765, 0, 0, 0}, {0, 0, 0, 0}}, 3, false, false,
         "\r\n "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Convert(c.sums, c.resolution, c.fixDistortion, c.calcMedian), c.text);
    }
}

TEST(TAsciiArtConvert, ShadeRampBoundariesRoundHalvesToEven)
{
    struct Case {
        unsigned sum;
        char shade;
    };
    // The boundaries match rounding sum / 100 to an index into ShadeRamp, with halves going to the
    // even index: 150 is 1.5 and 250 is 2.5, both giving 2, '#'; 350 is 3.5 and 450 is 4.5, both
    // giving 4, '+'.
    const Case cases[] = {
        {0, 'W'},   {50, 'W'},  {51, '@'},  {149, '@'}, {150, '#'}, {250, '#'}, {251, '*'}, {349, '*'}, {350, '+'},
        {450, '+'}, {451, ':'}, {549, ':'}, {550, '.'}, {650, '.'}, {651, ','}, {749, ','}, {750, ' '}, {765, ' '},
    };
    // All cases sit side by side in one row, so a single conversion checks every boundary in
    // order.
    std::vector<unsigned> row;
    std::string line;
    for (const Case& c : cases) {
        row.push_back(c.sum);
        line += c.shade;
    }
    row.push_back(0); // the last column is never read
    // The row goes in twice because a picture of one row fails; at resolution 1 without
    // FixDistortion each row makes its own line.
    EXPECT_EQ(Convert({row, row}, 1, false, false), "\r\n" + line + "\r\n" + line);
    EXPECT_EQ(TAsciiArt::ShadeRamp, "W@#*+:., ");
}

// Rows per line for resolutions 1 to 6: without and with FixDistortion.
constexpr int kRowsPerLine[7][2] = {{0, 0}, {1, 2}, {2, 3}, {3, 5}, {4, 6}, {5, 7}, {6, 9}};

// Dark exactly where the converter must read, bright everywhere else: any
// wrongly read pixel turns a W into another character.
Sums ReadMap(int width, int height, int resolution, int rowsPerLine, bool calcMedian)
{
    // Bright 765 everywhere first, so any pixel the converter reads beyond the darkened ones pulls
    // its character off 'W'.
    Sums sums = Filled(width, height, 765);
    // Matches the converter's count of characters per line: width 21 at resolution 6 gives 20 / 6
    // = 3 blocks, so columns 18 to 20 stay bright.
    const int characters = width > resolution ? (width - 1) / resolution : 0;
    // Only the first row of each step is darkened; with the mean every pixel of each block must be
    // dark, without it only the block's first pixel.
    for (int y = 0; y < height; y += rowsPerLine)
        for (int x = 0; x < characters * resolution; ++x)
            if (calcMedian || x % resolution == 0)
                sums[y][x] = 0;
    return sums;
}

// The lines FixDistortion lays out (an unset RowsPerLine), or RowsPerLine
// when set, whatever FixDistortion says: a row per line, a step that does
// not divide the height, one just past the last row and one far past it.
struct LineStep {
    // Unset leaves the step to kRowsPerLine for the resolution and fix; when set, it is the step
    // whatever fix says.
    std::optional<std::int64_t> rowsPerLine;
    bool fix;
};
const LineStep kLineSteps[] = {{std::nullopt, false}, {std::nullopt, true}, {1, true},
                               {4, false},            {7, true},            {23, false}, {64, true}};

TEST(TAsciiArtConvert, ReadsOnlyTheFirstRowOfEachStepAndTheBlocksLeftOfTheLastColumn)
{
    for (int resolution = 1; resolution <= 6; ++resolution)
        for (const LineStep& setting : kLineSteps)
            for (const bool median : {false, true})
                for (const int width : {2, 3, 9, 20, 21}) {
                    const int height = 23;
                    // The step the converter should use for this setting: for example, resolution
                    // 4 with FixDistortion and no RowsPerLine gives 6.
                    const int step = setting.rowsPerLine ? static_cast<int>(*setting.rowsPerLine)
                                                         : kRowsPerLine[resolution][setting.fix ? 1 : 0];
                    SCOPED_TRACE("resolution " + std::to_string(resolution) + (setting.fix ? " fix" : "") +
                                 " step " + std::to_string(step) + (median ? " median" : "") + " width " +
                                 std::to_string(width));
                    // Lines are the rows rounded up to whole steps: 23 rows at step 5 read rows 0,
                    // 5, 10, 15 and 20, five lines; steps of 23 or 64 give a single line.
                    const int lines = (height + step - 1) / step;
                    const int characters = width > resolution ? (width - 1) / resolution : 0;
                    std::string expected;
                    for (int i = 0; i < lines; ++i)
                        expected += "\r\n" + std::string(characters, 'W');
                    TAsciiArt art;
                    LoadBytes(art.Bitmap(), MakeBmp24FromSums(ReadMap(width, height, resolution, step, median)));
                    art.SetResolution(static_cast<std::uint8_t>(resolution));
                    art.SetFixDistortion(setting.fix);
                    art.SetCalcMedian(median);
                    art.SetRowsPerLine(setting.rowsPerLine);
                    art.Convert();
                    EXPECT_EQ(art.Text(), expected);
                }
}

// 24-bit pictures take a path of their own that sums bytes straight from the
// rows; it must agree with reading each pixel's colour, here through the
// same picture stored at 32 bits.
TEST(TAsciiArtConvert, TwentyFourBitPathAgreesWithThePixelReader)
{
    glimtest::PixelRows rows(23, std::vector<std::uint32_t>(67));
    // Mixes x and y so neighbouring pixels differ, and masks to 24 bits so the 32-bit copy carries
    // the same three channels.
    for (std::uint32_t y = 0; y < rows.size(); ++y)
        for (std::uint32_t x = 0; x < rows[y].size(); ++x)
            rows[y][x] = (x * 2654435761U ^ y * 40503U) & 0xFFFFFF;
    const std::string trueColour = glimtest::MakeBmp({.pixels = rows});
    const std::string thirtyTwo = glimtest::MakeBmp({.bitsPerPixel = 32, .pixels = rows});
    for (int resolution = 1; resolution <= 9; ++resolution)
        for (const bool median : {false, true}) {
            SCOPED_TRACE("resolution " + std::to_string(resolution) + (median ? " median" : ""));
            // The 32-bit picture goes through the pixel reader and sets the expected text;
            // resolutions up to 9 over 67 columns cover blocks that divide the 66 read columns and
            // ones that leave a remainder.
            const std::string expected = glimtest::ConvertBytes(thirtyTwo, resolution, false, median);
            EXPECT_EQ(glimtest::ConvertBytes(trueColour, resolution, false, median), expected);
            // Guards against an empty match: if both paths gave only 'W', the equality above would
            // prove nothing.
            EXPECT_NE(expected.find_first_not_of("\r\nW"), std::string::npos); // not a uniform picture
        }
}

TEST(TAsciiArtConvert, FailsOnPicturesOfFewerThanTwoRowsAndOnResolutionOrRowsZero)
{
    struct Case {
        const char* name;
        std::string file;
        int resolution;
        std::string expected;
        std::optional<std::int64_t> rowsPerLine = std::nullopt;
    };
    const std::string rowsError = "EInvalidOperation: A line must stand for at least 1 row";
    const Case cases[] = {
        {"empty picture", "", 1, glimtest::kScanLineError},
        {"one row", MakeBmp24FromSums(Filled(4, 1, 0)), 1, glimtest::kScanLineError},
        {"resolution 0", MakeBmp24FromSums(Filled(4, 4, 0)), 0, "EInvalidOperation: Resolution must be at least 1"},
        {"no rows a line", MakeBmp24FromSums(Filled(4, 4, 0)), 1, rowsError, 0},
        {"rows a line below 0", MakeBmp24FromSums(Filled(4, 4, 0)), 1, rowsError, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TAsciiArt art;
        // A good picture is converted first, so the check on Text shows that a failing Convert
        // clears it, not merely that it was never filled.
        LoadBytes(art.Bitmap(), MakeBmp24FromSums(Filled(4, 4, 0)));
        art.Convert();
        ASSERT_NE(art.Text(), "");
        LoadBytes(art.Bitmap(), c.file);
        // Resolution 0 passes the cast unchanged and must be refused by Convert.
        art.SetResolution(static_cast<std::uint8_t>(c.resolution));
        // RowsPerLine of 0 or −3 raises the same error; the unset cases leave the step to the
        // resolution.
        art.SetRowsPerLine(c.rowsPerLine);
        EXPECT_EQ(Outcome([&] { art.Convert(); }), c.expected);
        EXPECT_EQ(art.Text(), "");
    }
}

TEST(TAsciiArtConvert, RepeatsItselfAndLeavesPictureAndSettingsAlone)
{
    Sums sums = Filled(11, 8, 0);
    // Reducing modulo 766 keeps each sum within 0 to 765 while varying it across columns and rows.
    for (std::size_t y = 0; y < sums.size(); ++y)
        for (std::size_t x = 0; x < sums[y].size(); ++x)
            sums[y][x] = static_cast<unsigned>((x * 97 + y * 53) % 766);
    TAsciiArt art;
    LoadBytes(art.Bitmap(), MakeBmp24FromSums(sums));
    // 33 bytes is a whole 11-pixel row at 3 bytes each; the snapshot shows Convert does not write
    // into the picture.
    const std::string rows = glimtest::RowBytes(art.Bitmap(), 33);
    art.SetResolution(2);
    art.SetFixDistortion(true);
    art.SetCalcMedian(true);
    art.Convert();
    const std::string first = art.Text();
    art.Convert();
    EXPECT_EQ(art.Text(), first);
    EXPECT_EQ(art.Resolution(), 2);
    EXPECT_TRUE(art.FixDistortion());
    EXPECT_TRUE(art.CalcMedian());
    EXPECT_EQ(glimtest::RowBytes(art.Bitmap(), 33), rows);
}

} // namespace
