// Colour files: what is written is read back exactly, for the frame text it
// was made for and no other; every damaged or hostile file reads as no
// colours, without blocking and without a large allocation.
#include "FramesTestSupport.h"
#include "base/Errors.h"
#include "frames/ColourFile.h"
#include "frames/ColourFileFormat.h"
#include "frames/ColourPlanes.h"
#include "frames/FrameFile.h"
#include "frames/FrameGrid.h"
#include "frames/Fnv1a.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using glim::ColourFile;
using glim::ColourFileFormat;
using glim::ColourGrid;
using glim::FrameGrid;
using glimtest::TempDir;

constexpr std::uint32_t kColourMask = 0xFFFFFF;

// A frame text of lines x columns as the converter writes it: CR LF before
// every line, the characters varying so that no two texts below collide.
std::string FrameText(std::int64_t lines, std::int64_t columns)
{
    const std::string ramp = "W#x=-. ";
    std::string text;
    for (std::int64_t line = 0; line < lines; ++line) {
        text += "\r\n";
        for (std::int64_t column = 0; column < columns; ++column)
            text += ramp[static_cast<std::size_t>((line + column) % static_cast<std::int64_t>(ramp.size()))];
    }
    return text;
}

ColourGrid Grid(std::int64_t lines, std::int64_t columns, const std::function<glim::CellColours(std::int64_t)>& cell)
{
    ColourGrid grid{lines, columns, {}};
    for (std::int64_t i = 0; i < lines * columns; ++i)
        grid.cells.push_back(cell(i));
    return grid;
}

ColourGrid RandomGrid(std::int64_t lines, std::int64_t columns)
{
    std::mt19937 random(static_cast<std::mt19937::result_type>(lines * columns));
    return Grid(lines, columns, [&random](std::int64_t) {
        const auto ink = static_cast<std::uint32_t>(random() & kColourMask);
        return glim::CellColours{ink, static_cast<std::uint32_t>(random() & kColourMask)};
    });
}

ColourGrid UniformGrid(std::int64_t lines, std::int64_t columns)
{
    return Grid(lines, columns, [](std::int64_t) { return glim::CellColours{0x123456, 0xFEDCBA}; });
}

// Extreme values next to each other, which wrap every channel difference.
ColourGrid ExtremeGrid(std::int64_t lines, std::int64_t columns)
{
    const std::uint32_t colours[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF00FF};
    return Grid(lines, columns, [&colours](std::int64_t i) {
        const std::size_t n = std::size(colours);
        return glim::CellColours{colours[static_cast<std::size_t>(i) % n], colours[static_cast<std::size_t>(i * 5 + 1) % n]};
    });
}

// A smooth picture: gradients, as photographs mostly are.
ColourGrid GradientGrid(std::int64_t lines, std::int64_t columns)
{
    return Grid(lines, columns, [columns](std::int64_t i) {
        const auto x = static_cast<std::uint32_t>(i % columns);
        const auto y = static_cast<std::uint32_t>(i / columns);
        const std::uint32_t ink = ((x & 0xFF) << 16) | ((y & 0xFF) << 8) | ((x + y) & 0xFF);
        return glim::CellColours{ink, (ink + 0x101010) & kColourMask};
    });
}

// Flat bars, each cell as its neighbours predict it, with cells of noise
// among them: both kinds of cell in one coding.
ColourGrid BarsWithNoiseGrid(std::int64_t lines, std::int64_t columns)
{
    std::mt19937 random(7);
    constexpr std::int64_t kBarWidth = 9;
    constexpr std::uint32_t kNoiseOneIn = 5;
    return Grid(lines, columns, [&random, columns](std::int64_t i) {
        if (random() % kNoiseOneIn == 0)
            return glim::CellColours{static_cast<std::uint32_t>(random() & kColourMask),
                                     static_cast<std::uint32_t>(random() & kColourMask)};
        const auto bar = static_cast<std::uint32_t>((i % columns) / kBarWidth);
        const std::uint32_t colour = (bar * 0x3A5F17) & kColourMask;
        return glim::CellColours{colour, colour};
    });
}

struct RoundTrip {
    std::string name;
    ColourGrid grid;
};

class ColourFileRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Written with its frame, read back with the frame's text as the player
// reads it: the very colours, and the frame file as it is without colours.
TEST_P(ColourFileRoundTrip, ReadsBackWhatWasWritten)
{
    const TempDir dir;
    const ColourGrid& grid = GetParam().grid;
    const std::string text = FrameText(grid.lines, grid.columns);
    glim::WriteFrameFile(dir.Path().string(), 7, text, grid);

    EXPECT_EQ(TempDir::Read(dir.Path() / "7.frm"), text);
    const std::string frameText = glim::ReadFrameFile(dir.File("7.frm"));
    const std::optional<ColourGrid> read = ColourFile::Read(dir.File("7.colours"), frameText);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(*read == grid);
}

INSTANTIATE_TEST_SUITE_P(Grids, ColourFileRoundTrip,
                         ::testing::Values(RoundTrip{"OneCell", RandomGrid(1, 1)},
                                           RoundTrip{"OneLine", RandomGrid(1, 80)},
                                           RoundTrip{"OneColumn", RandomGrid(60, 1)},
                                           RoundTrip{"Wide", GradientGrid(3, 4000)},
                                           RoundTrip{"Random", RandomGrid(67, 200)},
                                           RoundTrip{"Uniform", UniformGrid(67, 200)},
                                           RoundTrip{"Extremes", ExtremeGrid(20, 31)},
                                           RoundTrip{"Gradient", GradientGrid(300, 300)},
                                           RoundTrip{"BarsWithNoise", BarsWithNoiseGrid(60, 200)}),
                         framestest::CaseName());

TEST(ColourFile, TheGridIsTheArtLinesAndTheLongestOfThem)
{
    struct Case {
        std::string text;
        FrameGrid grid;
    };
    const Case cases[] = {
        {"", {0, 0}},
        {"\r\n\r\n", {0, 0}},
        {"\r\n\r\nabc", {1, 3}},
        // The leading empty lines go, an empty line inside the art stays.
        {"\r\n\r\nab\r\n\r\nc", {3, 2}},
        {"\r\nab\r\nlonger\r\nc", {3, 6}},
        {"\r\n   \r\nx", {2, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameGrid::Of(c.text), c.grid) << c.text;
}

// Lines of different lengths: the grid is as wide as the longest, and the
// file made from the text as the converter hands it to WriteFrameFile (any
// line breaks) fits the text ReadFrameFile gives back.
TEST(ColourFile, AFrameOfUnevenLinesTakesTheGridOfItsLongestLine)
{
    const TempDir dir;
    const std::string text = "\nab\ncdefg\r\nh";
    const ColourGrid grid = RandomGrid(3, 5);
    glim::WriteFrameFile(dir.Path().string(), 1, text, grid);
    const std::optional<ColourGrid> read = ColourFile::Read(dir.File("1.colours"), glim::ReadFrameFile(dir.File("1.frm")));
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(*read == grid);
}

TEST(ColourFile, AGridThatDoesNotFitItsFrameIsNotWritten)
{
    const TempDir dir;
    ColourGrid fewCells = RandomGrid(2, 3);
    fewCells.cells.pop_back();
    const struct {
        const char* name;
        ColourGrid grid;
    } cases[] = {{"more lines", RandomGrid(3, 3)}, {"fewer columns", RandomGrid(2, 2)}, {"cells short", fewCells}};
    for (const auto& c : cases) {
        EXPECT_THROW(ColourFile::Write(dir.Path().string(), 1, FrameText(2, 3), c.grid), glim::EInvalidOperation)
            << c.name;
    }
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

// The colours count only for the text they were made for: a frame written
// again later (here without colours) drops them, even at the same size.
TEST(ColourFile, AnotherFrameTextIgnoresTheColours)
{
    const TempDir dir;
    const ColourGrid grid = RandomGrid(4, 6);
    glim::WriteFrameFile(dir.Path().string(), 2, FrameText(4, 6), grid);
    std::string changed = FrameText(4, 6);
    changed.back() = '@';
    glim::WriteFrameFile(dir.Path().string(), 2, changed);

    const std::string frameText = glim::ReadFrameFile(dir.File("2.frm"));
    EXPECT_EQ(FrameGrid::Of(frameText), (FrameGrid{4, 6}));
    EXPECT_FALSE(ColourFile::Read(dir.File("2.colours"), frameText).has_value());
}

// A colour file that cannot be written leaves the old frame and no
// temporary file: the frame is written only after its colours.
TEST(ColourFile, AColourFileThatCannotBeWrittenLeavesTheOldFrame)
{
    const TempDir dir;
    dir.Write("3.frm", "old");
    fs::create_directory(dir.Path() / "3.colours");
    EXPECT_THROW(glim::WriteFrameFile(dir.Path().string(), 3, FrameText(2, 2), RandomGrid(2, 2)),
                 glim::EFCreateError);
    EXPECT_EQ(TempDir::Read(dir.Path() / "3.frm"), "old");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"3.colours", "3.frm"}));
}

TEST(ColourFile, NamesAndThePathBesideAFrame)
{
    EXPECT_EQ(ColourFile::Name(12), "12.colours");
    const std::pair<std::string, std::string> cases[] = {
        {"a/12.frm", "a/12.colours"}, {"a/12.FRM", "a/12.colours"}, {"12.frm", "12.colours"},
        {"a.b/12", "a.b/12.colours"}, {"/x/y.z.frm", "/x/y.z.colours"},
    };
    for (const auto& [frame, colours] : cases)
        EXPECT_EQ(ColourFile::PathBeside(frame), colours) << frame;
}

// The hash is the published FNV-1a: a colour file means the same on every
// machine and in every build.
TEST(ColourFile, TheFrameHashIsFnv1a64)
{
    EXPECT_EQ(glim::Fnv1a64(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(glim::Fnv1a64("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(glim::Fnv1a64("foobar"), 0x85944171f73967e8ULL);
    EXPECT_EQ(ColourFile::HashOf("\r\nfoobar"), glim::Fnv1a64("\r\nfoobar"));
}

// --- Damaged and hostile files -------------------------------------------

// The header's fields, as docs/colour-file.md lays them out.
constexpr std::size_t kVersionAt = 4;
constexpr std::size_t kLinesAt = 8;
constexpr std::size_t kColumnsAt = 12;
constexpr std::size_t kHashAt = 16;
constexpr std::size_t kPlanesHashAt = 24;
constexpr std::size_t kCodedSizeAt = 32;
constexpr std::size_t kHeaderSize = 36;
constexpr std::int64_t kLines = 3;
constexpr std::int64_t kColumns = 4;

void PutU32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The coded colours of a grid of other cells or another size.
std::string CodedColours(const ColourGrid& grid)
{
    return glim::ColourPlanes::Encode(grid).bytes;
}

// The header kept, the coded part replaced, its size field set to match.
void ReplacePayload(std::string& file, const std::string& payload)
{
    file.resize(kHeaderSize);
    file += payload;
    PutU32(file, kCodedSizeAt, static_cast<std::uint32_t>(payload.size()));
}

struct Mutation {
    std::string name;
    std::function<void(std::string&)> apply;

    friend void PrintTo(const Mutation& mutation, std::ostream* out) { *out << mutation.name; }
};

std::vector<Mutation> Mutations()
{
    std::vector<Mutation> all;
    for (const std::size_t at : {std::size_t{0}, std::size_t{2}, kVersionAt, kLinesAt, kColumnsAt, kHashAt,
                                 kPlanesHashAt, kCodedSizeAt, kHeaderSize, kHeaderSize + 3}) {
        all.push_back({"TruncatedAt" + std::to_string(at), [at](std::string& f) { f.resize(at); }});
    }
    all.push_back({"LastByteCut", [](std::string& f) { f.pop_back(); }});
    all.push_back({"WrongMagic", [](std::string& f) { f[3] = 'G'; }});
    all.push_back({"NextVersion", [](std::string& f) { PutU32(f, kVersionAt, ColourFileFormat::kVersion + 1); }});
    // This version's coding read as the first version's: the planes hash
    // finds the other values.
    all.push_back({"FirstVersionsLabel", [](std::string& f) { PutU32(f, kVersionAt, ColourFileFormat::kFirstVersion); }});
    all.push_back({"VersionZero", [](std::string& f) { PutU32(f, kVersionAt, 0); }});
    all.push_back({"OneLineMore", [](std::string& f) { PutU32(f, kLinesAt, kLines + 1); }});
    all.push_back({"OneColumnLess", [](std::string& f) { PutU32(f, kColumnsAt, kColumns - 1); }});
    all.push_back({"HugeLines", [](std::string& f) { PutU32(f, kLinesAt, 0xFFFFFFFF); }});
    all.push_back({"HugeColumns", [](std::string& f) { PutU32(f, kColumnsAt, 0xFFFFFFFF); }});
    all.push_back({"CellsOverflow", [](std::string& f) {
                       PutU32(f, kLinesAt, 0x80000000);
                       PutU32(f, kColumnsAt, 0x80000000);
                   }});
    all.push_back({"LinesAndColumnsSwapped", [](std::string& f) {
                       PutU32(f, kLinesAt, kColumns);
                       PutU32(f, kColumnsAt, kLines);
                   }});
    all.push_back({"OtherHash", [](std::string& f) { f[kHashAt] = static_cast<char>(f[kHashAt] ^ 1); }});
    all.push_back({"OtherPlanesHash", [](std::string& f) { f[kPlanesHashAt] = static_cast<char>(f[kPlanesHashAt] ^ 1); }});
    all.push_back({"CodedSizeLarger", [](std::string& f) {
                       PutU32(f, kCodedSizeAt, static_cast<std::uint32_t>(f.size() - kHeaderSize + 1));
                   }});
    all.push_back({"CodedSizeHuge", [](std::string& f) { PutU32(f, kCodedSizeAt, 0xFFFFFFFF); }});
    all.push_back({"TrailingByte", [](std::string& f) { f += 'x'; }});
    all.push_back({"TrailingByteCounted", [](std::string& f) {
                       f += 'x';
                       PutU32(f, kCodedSizeAt, static_cast<std::uint32_t>(f.size() - kHeaderSize));
                   }});
    // Whole codings of other grids: too many cells, too few, the same
    // number in another shape, other colours (which the planes hash finds).
    all.push_back({"CodesACellMore", [](std::string& f) { ReplacePayload(f, CodedColours(RandomGrid(1, kLines * kColumns + 1))); }});
    all.push_back({"CodesACellLess", [](std::string& f) { ReplacePayload(f, CodedColours(RandomGrid(1, kLines * kColumns - 1))); }});
    all.push_back({"CodesAThousandCells", [](std::string& f) { ReplacePayload(f, CodedColours(RandomGrid(10, 100))); }});
    all.push_back({"CodesOtherColours", [](std::string& f) { ReplacePayload(f, CodedColours(UniformGrid(kLines, kColumns))); }});
    all.push_back({"NothingCoded", [](std::string& f) { ReplacePayload(f, ""); }});
    all.push_back({"CodedZeros", [](std::string& f) { ReplacePayload(f, std::string(64, '\0')); }});
    all.push_back({"FirstCodedByteNotZero", [](std::string& f) { f[kHeaderSize] = 1; }});
    all.push_back({"CodedByteFlipped", [](std::string& f) { f[kHeaderSize + 3] = static_cast<char>(f[kHeaderSize + 3] ^ 0x10); }});
    return all;
}

const std::string kFrameText = "\r\n" + FrameText(kLines, kColumns);

std::string ValidFile()
{
    return ColourFileFormat::Encode(RandomGrid(kLines, kColumns), ColourFile::HashOf(kFrameText));
}

TEST(ColourFileReading, TheUnchangedFileReads)
{
    const TempDir dir;
    ASSERT_EQ(FrameGrid::Of(kFrameText), (FrameGrid{kLines, kColumns}));
    const std::optional<ColourGrid> read = ColourFile::Read(dir.Write("1.colours", ValidFile()), kFrameText);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(*read == RandomGrid(kLines, kColumns));
}

// A file of the first version, which coded every value of every plane,
// as that version wrote it: it still gives its colours.
TEST(ColourFileReading, AFileOfTheFirstVersionStillReads)
{
    const std::string firstVersion(
        "\x47\x4c\x43\x46\x01\x00\x00\x00\x03\x00\x00\x00\x04\x00\x00\x00\x59\x05\x06\x84\xbc\x05"
        "\x9d\x86\x01\xb2\x97\x7c\x1b\xdc\x30\x13\x3f\x00\x00\x00\x00\xfc\x09\xe3\xbd\x0f\x73\xaa"
        "\x54\x59\xbf\x38\xe2\x57\xce\x2e\xae\xd0\xac\x10\x21\x04\x8e\xb2\x27\xf1\x8d\x74\x24\x9f"
        "\xa3\xe8\x2b\xf8\xc9\x08\x04\xc7\xc9\x1f\x8c\xea\xc3\x83\x7e\x8e\xee\x5c\x1d\x05\x56\xf6"
        "\xdd\xed\xae\xd2\xa4\xd2\x90\xed\x7b\xf9\x44",
        99);
    const glim::CellColours flat{0x102030, 0x102030};
    const ColourGrid expected{kLines, kColumns, {flat, flat, flat, {0xFF0000, 0x00FF00},
                                                 flat, flat, {0x0000FF, 0xFFFFFF}, {0x808080, 0x000000},
                                                 {0x123456, 0xFEDCBA}, flat, flat, flat}};
    const TempDir dir;
    const std::optional<ColourGrid> read = ColourFile::Read(dir.Write("1.colours", firstVersion), kFrameText);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(*read == expected);
}

class DamagedColourFile : public ::testing::TestWithParam<Mutation> {};

TEST_P(DamagedColourFile, ReadsAsNoColours)
{
    const TempDir dir;
    std::string bytes = ValidFile();
    GetParam().apply(bytes);
    ASSERT_NE(bytes, ValidFile());
    EXPECT_FALSE(ColourFile::Read(dir.Write("1.colours", bytes), kFrameText).has_value());
}

INSTANTIATE_TEST_SUITE_P(Mutations, DamagedColourFile, ::testing::ValuesIn(Mutations()), framestest::CaseName());

// A header that agrees with a frame of absurd size is still refused before
// anything of that size is allocated (which would throw, or take the
// machine's memory).
TEST(ColourFileReading, AGridTooLargeIsRefusedBeforeAllocating)
{
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
    const FrameGrid grids[] = {{1 << 20, 1 << 20}, {0x80000000LL, 0x80000000LL}, {kLargest, 2}, {kLargest, kLargest},
                               {ColourFileFormat::kMaxCells + 1, 1}};
    for (const FrameGrid& grid : grids) {
        std::string bytes = ValidFile();
        PutU32(bytes, kLinesAt, static_cast<std::uint32_t>(grid.lines));
        PutU32(bytes, kColumnsAt, static_cast<std::uint32_t>(grid.columns));
        EXPECT_EQ(ColourFileFormat::MaxFileSize(grid), 0u) << grid.lines << " x " << grid.columns;
        EXPECT_FALSE(ColourFileFormat::Decode(bytes, grid, ColourFile::HashOf(kFrameText)).has_value());
    }
    EXPECT_GT(ColourFileFormat::MaxFileSize({ColourFileFormat::kMaxCells, 1}), 0u);
}

// A file far larger than any colour file of its frame is not read at all:
// with the address space limited to 256 MiB, reading 4 GiB would fail.
TEST(ColourFileReading, AHugeFileIsNotRead)
{
    const TempDir dir;
    const std::string path = dir.Write("1.colours", ValidFile());
    fs::resize_file(path, std::uintmax_t{4} << 30); // sparse: no disk taken
    const std::string result = framestest::RunInChild(
        [&] {
            constexpr rlim_t kLimit = rlim_t{256} << 20;
            const rlimit limit{kLimit, kLimit};
            ::setrlimit(RLIMIT_AS, &limit);
            return std::string(ColourFile::Read(path, kFrameText).has_value() ? "colours" : "none");
        },
        false);
    EXPECT_EQ(result, "none");
}

// Only a regular file is read: a FIFO (which would wait for a writer), a
// device that never ends and a folder all read as no colours, at once.
TEST(ColourFileReading, AFifoDeviceOrFolderReadsAsNoColours)
{
    const TempDir dir;
    ASSERT_EQ(::mkfifo(dir.File("1.colours").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir.Path() / "2.colours");
    fs::create_directory(dir.Path() / "3.colours");
    for (const char* name : {"1.colours", "2.colours", "3.colours", "4.colours"})
        EXPECT_FALSE(ColourFile::Read(dir.File(name), kFrameText).has_value()) << name;
}

TEST(ColourFileReading, NoDescriptorStaysOpen)
{
    const TempDir dir;
    const std::string valid = dir.Write("1.colours", ValidFile());
    const std::string damaged = dir.Write("2.colours", "GLCF");
    const int before = framestest::OpenFdCount();
    EXPECT_TRUE(ColourFile::Read(valid, kFrameText).has_value());
    EXPECT_FALSE(ColourFile::Read(damaged, kFrameText).has_value());
    EXPECT_EQ(framestest::OpenFdCount(), before);
}

} // namespace

namespace {

// Frame files keep colours at even levels: each channel to the nearest
// even level, halves up, and 255 (no even level above it) as it is.
TEST(ColourFileStorage, ChannelsRoundToEvenLevelsEachOnItsOwn)
{
    struct Case {
        std::uint32_t given;
        std::uint32_t stored;
    };
    const Case cases[] = {
        {0x000000, 0x000000}, {0x010101, 0x020202}, {0x020304, 0x020404}, {0xFDFEFF, 0xFEFEFF},
        {0xFFFFFF, 0xFFFFFF}, {0x7F0080, 0x800080}, {0x00FF01, 0x00FF02},
    };
    for (const Case& c : cases) {
        glim::ColourGrid grid{1, 1, {{c.given, c.given}}};
        glim::ColourFile::RoundForStorage(grid);
        EXPECT_EQ(grid.cells[0].ink, c.stored) << std::hex << c.given;
        EXPECT_EQ(grid.cells[0].paper, c.stored) << std::hex << c.given;
    }
}

} // namespace
