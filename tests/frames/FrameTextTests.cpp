// The byte rules of frame files: every case is checked on a real file through
// ReadFrameFile and on the bytes alone.
#include "FramesTestSupport.h"
#include "frames/FrameFile.h"
#include "frames/FrameText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// fileBytes is what lies on disk. frameText is what the reader must return for it.
struct ReadCase {
    const char* name;
    std::string fileBytes;
    std::string frameText;
};

std::string Repeat(char c, std::size_t count)
{
    return std::string(count, c);
}

// The cases fix these rules. A non-empty text gets CR LF in front. LF or CR LF ends a line, and a
// lone CR is dropped. A final break adds no line. Ctrl-Z ends the text. NUL and high bytes pass.
// For example, "AB\rCD\r\n" loses the lone CR (ABCD) and the last break, giving "\r\nABCD". A
// Ctrl-Z first gives "" like an empty file. A CR after the last LF still makes an empty last line.
const ReadCase kReadCases[] = {
    {"EmptyFile", "", ""},
    {"OnlyCrLf", "\r\n", "\r\n"},
    {"OnlyLf", "\n", "\r\n"},
    {"OnlyLoneCr", "\r", "\r\n"},
    {"ConverterTwoRows", "\r\n#*\r\n+.", "\r\n\r\n#*\r\n+."},
    {"TwoEmptyRows", "\r\n\r\n", "\r\n\r\n"},
    {"LfBetweenLines", "AB\nCD", "\r\nAB\r\nCD"},
    {"CrLfBetweenLines", "AB\r\nCD", "\r\nAB\r\nCD"},
    {"MixedBreaks", "A\nB\r\nC\nD", "\r\nA\r\nB\r\nC\r\nD"},
    {"LoneCrDropped", "AB\rCD\r\n", "\r\nABCD"},
    {"CrOnlyBreaksReadAsOneLine", "A\rB\rC\r", "\r\nABC"},
    {"CrCrLfEndsOneLine", "A\r\r\nB", "\r\nA\r\nB"},
    {"FinalCrLfAddsNoLine", "AB\r\n", "\r\nAB"},
    {"FinalLfAddsNoLine", "AB\n", "\r\nAB"},
    {"BlankLinesInside", "A\n\n\nB", "\r\nA\r\n\r\n\r\nB"},
    {"CrAfterLastLfMakesEmptyLine", "AB\n\r", "\r\nAB\r\n"},
    {"CtrlZAfterBreak", "AB\r\n\x1a" "CD\r\n", "\r\nAB"},
    {"CtrlZInsideLine", "AB\x1a" "CD\r\nEF", "\r\nAB"},
    {"CtrlZFirst", "\x1a" "AB\r\nCD", ""},
    {"CtrlZAfterLoneCr", "AB\r\x1a" "CD", "\r\nAB"},
    {"CtrlZAfterBreakAndEmptyLine", "AB\r\n\r\n\x1a", "\r\nAB\r\n"},
    {"NulAndHighBytesPass", "A\0B\x80\xff\r\n\xe9"s, "\r\nA\0B\x80\xff\r\n\xe9"s},
    {"LongLineWhole", Repeat('x', 1000) + "\r\n" + Repeat('y', 1000),
     "\r\n" + Repeat('x', 1000) + "\r\n" + Repeat('y', 1000)},
    {"LongLineOfLfFile", Repeat('z', 100000), "\r\n" + Repeat('z', 100000)},
};

class ReadFrameBytes : public ::testing::TestWithParam<ReadCase> {};

// The same table drives the file test and the bytes-only test below, so the reader and
// FrameTextFromBytes must agree case by case.
TEST_P(ReadFrameBytes, FromFile)
{
    glimtest::TempDir dir;
    const std::string path = dir.Write("1.frm", GetParam().fileBytes);
    EXPECT_EQ(glim::ReadFrameFile(path), GetParam().frameText);
}

TEST_P(ReadFrameBytes, FromBytes)
{
    EXPECT_EQ(glim::FrameTextFromBytes(GetParam().fileBytes), GetParam().frameText);
}

INSTANTIATE_TEST_SUITE_P(LineRule, ReadFrameBytes, ::testing::ValuesIn(kReadCases),
                         framestest::CaseName());

// text is what is handed to the writer. written is what must reach the disk.
struct NormaliseCase {
    const char* name;
    std::string text;
    std::string written;
};

// Each lone CR or LF becomes CR LF, and existing CR LF pairs stay. "A\r\r\nB" has a lone CR and
// then a pair, so it gives "A\r\n\r\nB". LF followed by CR is two lone breaks. Ctrl-Z and NUL are
// kept on writing, unlike on reading.
const NormaliseCase kNormaliseCases[] = {
    {"Empty", "", ""},
    {"CrLfUnchanged", "\r\nAB\r\nCD", "\r\nAB\r\nCD"},
    {"LoneLf", "AB\nCD\n", "AB\r\nCD\r\n"},
    {"LoneCr", "AB\rCD\r", "AB\r\nCD\r\n"},
    {"CrCrLf", "A\r\r\nB", "A\r\n\r\nB"},
    {"LfCr", "A\n\rB", "A\r\n\r\nB"},
    {"CtrlZAndNulKept", "A\x1a\0B"s, "A\x1a\0B"s},
};

class NormaliseBreaks : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(NormaliseBreaks, WritesCrLfOnly)
{
    const std::string& text = GetParam().text;
    const std::string& expected = GetParam().written;
    EXPECT_EQ(glim::NormaliseLineBreaks(text), expected);
    // The expected result is itself checked to hold only CR LF breaks.
    EXPECT_TRUE(glim::HasOnlyCrLfBreaks(expected));

    glimtest::TempDir dir;
    // WriteFrameFile must apply the same normalisation to the bytes it stores.
    glim::WriteFrameFile(dir.Path().string(), 1, text);
    EXPECT_EQ(glimtest::TempDir::Read(dir.Path() / "1.frm"), expected);
}

INSTANTIATE_TEST_SUITE_P(LineBreaks, NormaliseBreaks, ::testing::ValuesIn(kNormaliseCases),
                         framestest::CaseName());

TEST(HasOnlyCrLfBreaks, TellsLoneBreaksApart)
{
    EXPECT_TRUE(glim::HasOnlyCrLfBreaks(""));
    EXPECT_TRUE(glim::HasOnlyCrLfBreaks("\r\nA\r\n"));
    EXPECT_FALSE(glim::HasOnlyCrLfBreaks("\nA"));
    EXPECT_FALSE(glim::HasOnlyCrLfBreaks("A\r"));
    // The first CR has no LF after it, so this text fails even though it ends in CR LF.
    EXPECT_FALSE(glim::HasOnlyCrLfBreaks("A\r\r\n"));
    EXPECT_FALSE(glim::HasOnlyCrLfBreaks("A\n\r"));
}

// What batch conversion writes is read back by the player: CR LF in front,
// and a last empty row is not yielded.
struct RoundTripCase {
    const char* name;
    std::string converterText;
    std::string readBack;
};

// LastRowEmpty shows the dropped row: "\r\n@%\r\n" reads back as "\r\n\r\n@%". TwoEmptyRows reads
// as the prefix plus one break, giving "\r\n\r\n" again.
const RoundTripCase kRoundTrips[] = {
    {"TwoRows", "\r\n#*\r\n+.", "\r\n\r\n#*\r\n+."},
    {"TwoEmptyRows", "\r\n\r\n", "\r\n\r\n"},
    {"LastRowEmpty", "\r\n@%\r\n", "\r\n\r\n@%"},
    {"OneRowOfRamp", "\r\n@%#*+=-:.", "\r\n\r\n@%#*+=-:."},
    {"RowsWithSpaces", "\r\n  ..\r\n::  \r\n    ", "\r\n\r\n  ..\r\n::  \r\n    "},
};

class FrameRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(FrameRoundTrip, WrittenTextReadsBack)
{
    glimtest::TempDir dir;
    glim::WriteFrameFile(dir.Path().string(), 7, GetParam().converterText);
    const auto file = dir.Path() / "7.frm";
    EXPECT_EQ(glimtest::TempDir::Read(file), GetParam().converterText) << "written byte for byte";
    EXPECT_EQ(glim::ReadFrameFile(file.string()), GetParam().readBack);
}

INSTANTIATE_TEST_SUITE_P(ConverterTexts, FrameRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         framestest::CaseName());

TEST(FrameFileName, IsDecimalWithoutLeadingZeros)
{
    EXPECT_EQ(glim::FrameFileName(1), "1.frm");
    EXPECT_EQ(glim::FrameFileName(12), "12.frm");
    // The largest 32-bit signed value, written out in full.
    EXPECT_EQ(glim::FrameFileName(2147483647), "2147483647.frm");
}

} // namespace
