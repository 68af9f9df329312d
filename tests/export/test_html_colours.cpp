// The web page's colour data: runs of equal ink and paper along each line
// as it shows, base64 that nothing in the page's script can mistake for
// the end of a string or of the script, null for a frame without colours.
#include "export/ColourRuns.h"
#include "export/HtmlWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using glim::CellColours;
using glim::ColourGrid;

struct Base64Case {
    std::string in;
    std::string out;
};

TEST(Base64, EncodesWholeAndPartGroupsWithPadding)
{
    // RFC 4648's vectors, and bytes with the high bit.
    const std::vector<Base64Case> cases = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                                           {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                                           {"foobar", "Zm9vYmFy"}, {"\xFF\xFE\xFD", "//79"}, {std::string(1, '\0'), "AA=="}};
    for (const auto& c : cases)
        EXPECT_EQ(glim::Base64(c.in), c.out) << c.in;
}

// The colour data decoded as the page reads it: each code's colours, the
// ink plane's then the paper plane's, paired up cell by cell.
std::vector<CellColours> Decoded(const std::string& data)
{
    const auto byte = [&data](std::size_t at) { return static_cast<std::uint32_t>(static_cast<unsigned char>(data.at(at))); };
    const auto colour = [&byte](std::size_t at) { return byte(at) << 16 | byte(at + 1) << 8 | byte(at + 2); };
    std::vector<std::uint32_t> planes;
    for (std::size_t at = 0; at < data.size();) {
        const auto code = static_cast<int>(byte(at++));
        const bool block = code >= glim::kLiteralBlock;
        const int cells = (block ? code - glim::kLiteralBlock : code) + 1;
        for (int cell = 0; cell < cells; ++cell) {
            planes.push_back(colour(at));
            if (block)
                at += glim::kColourBytes;
        }
        if (!block)
            at += glim::kColourBytes;
    }
    std::vector<CellColours> cells;
    EXPECT_EQ(planes.size() % 2, 0U);
    for (std::size_t cell = 0; cell < planes.size() / 2; ++cell)
        cells.push_back({planes[cell], planes[planes.size() / 2 + cell]});
    return cells;
}

constexpr CellColours kA{0x3C2F73, 0x223E26}; // "</s" and "\">&" in its bytes
constexpr CellColours kB{0x5C0A0D, 0xE280A8}; // a backslash, CR, LF; U+2028's first bytes
constexpr CellColours kC{0x5C0A0D, 0x223E26}; // kB's ink on kA's paper
constexpr CellColours kDefault{0x000000, 0xFFFFFF};

struct RunCase {
    const char* name;
    std::string text;
    ColourGrid grid;
    std::vector<CellColours> shown; // each shown cell's colours
    std::size_t bytes;              // the data's size: runs where colours repeat
};

void PrintTo(const RunCase& c, std::ostream* os)
{
    *os << c.name;
}

class ColourRuns : public testing::TestWithParam<RunCase> {};

TEST_P(ColourRuns, HoldEveryShownCellsColoursInRunsAndBlocks)
{
    const std::string data = glim::ColourRuns(GetParam().text, GetParam().grid);
    EXPECT_EQ(Decoded(data), GetParam().shown);
    EXPECT_EQ(data.size(), GetParam().bytes);
}

std::vector<CellColours> Cells(std::initializer_list<std::pair<int, CellColours>> runs)
{
    std::vector<CellColours> cells;
    for (const auto& [count, colours] : runs)
        cells.insert(cells.end(), static_cast<std::size_t>(count), colours);
    return cells;
}

// Built by a call: GCC 12 takes a nested braced grid in a table of cases
// for an uninitialised vector.
ColourGrid Grid(std::int64_t lines, std::int64_t columns, std::vector<CellColours> cells)
{
    return {lines, columns, std::move(cells)};
}

// kA, kB, kA, ...: no two neighbours alike.
std::vector<CellColours> Alternating(std::size_t count)
{
    std::vector<CellColours> cells;
    for (std::size_t cell = 0; cell < count; ++cell)
        cells.push_back(cell % 2 == 0 ? kA : kB);
    return cells;
}

// A plane's code is one byte, a colour three.
constexpr std::size_t kCode = 1;
constexpr std::size_t kColour = 3;

std::vector<RunCase> RunCases()
{
    return {
        // Ink: a block of one, a run of two; paper: a run of two, a block of one.
        RunCase{"PlanesRunWhereTheirOwnColourRepeats", "abc", Grid(1, 3, {kA, kC, kB}), {kA, kC, kB},
                2 * 2 * (kCode + kColour)},
        RunCase{"ATabsBlanksTakeItsColours", "a\tb", Grid(1, 3, {kA, kB, kA}), Cells({{1, kA}, {7, kB}, {1, kA}}),
                2 * (3 * kCode + 3 * kColour)},
        RunCase{"LinesFollowEachOtherInThePlane", "\r\na\r\nb", Grid(2, 1, {kA, kA}), {kA, kA}, 2 * (kCode + kColour)},
        RunCase{"ShortLinesAndEmptyLinesHaveOnlyTheirCells", "\r\n\r\nab\r\n\r\nc",
                Grid(3, 2, {kA, kB, kB, kB, kB, kA}), {kA, kB, kB}, 2 * (kCode + kColour + kCode + kColour)},
        RunCase{"ALongRunIsSplit", std::string(300, 'x'), Grid(1, 300, std::vector<CellColours>(300, kB)),
                Cells({{300, kB}}), 2 * 3 * (kCode + kColour)},
        RunCase{"ALongBlockIsSplit", std::string(130, 'x'), Grid(1, 130, Alternating(130)), Alternating(130),
                2 * (2 * kCode + 130 * kColour)},
        RunCase{"BytesPastTheGridTakeTheDefault", "abc\r\nd", Grid(1, 1, {kA}), Cells({{1, kA}, {3, kDefault}}),
                2 * (2 * kCode + 2 * kColour)},
    };
}

INSTANTIATE_TEST_SUITE_P(Export, ColourRuns, testing::ValuesIn(RunCases()),
                         [](const auto& tc) { return std::string(tc.param.name); });

std::string Page(const std::vector<std::pair<std::string, const ColourGrid*>>& frames)
{
    std::string page;
    glim::HtmlWriter writer([&page](std::string_view b) { page.append(b); }, "t", 50);
    for (const auto& [text, colours] : frames)
        writer.AddFrame(text, colours);
    writer.Finish();
    return page;
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Colours whose bytes spell what would end the string or the script stay
// base64 in the page: one script end, the runs decode back.
TEST(HtmlWriter, ColoursGoBesideTheFramesAsBase64AndNullWithout)
{
    const ColourGrid hostile{1, 2, {kA, kB}};
    const std::string page = Page({{"ab", &hostile}, {"cd", nullptr}});
    EXPECT_NE(page.find("const frames = [\"ab\",\"cd\"];"), std::string::npos) << page;
    const std::string start = "const colours = [\"";
    const std::size_t at = page.find(start);
    ASSERT_NE(at, std::string::npos) << page;
    const std::size_t end = page.find('"', at + start.size());
    const std::string data = page.substr(at + start.size(), end - at - start.size());
    EXPECT_EQ(data.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(page.compare(end, 8, "\",null];"), 0) << page.substr(end);
    EXPECT_EQ(Count(page, "</script"), 1U);
    EXPECT_EQ(Count(page, "<script"), 1U);
}

} // namespace
