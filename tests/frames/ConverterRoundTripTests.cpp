// What batch conversion writes, the player reads back: the converter's text
// goes to a frame file byte for byte and comes back with CR LF in front
// (and without a last empty row).
#include "FramesTestSupport.h"
#include "converter/TAsciiArt.h"
#include "frames/FrameFile.h"
#include "frames/FrameText.h"
#include "support/BmpWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Each case sets the size of the made-up picture and the converter's resolution and distortion
// fix. NarrowerThanBlock is only 2 pixels wide at a resolution of 6, and TwoRows has just two rows
// of pixels.
struct PictureCase {
    const char* name;
    unsigned width;
    unsigned height;
    std::uint8_t resolution;
    bool fixDistortion;
};

const PictureCase kPictures[] = {
    {"FinestGradient", 24, 10, 1, false},
    {"CoarseWithDistortionFix", 37, 23, 3, true},
    {"NarrowerThanBlock", 2, 9, 6, false},
    {"TwoRows", 40, 2, 1, false},
};

// Builds what ReadFrameFile should return for a frame file holding text. It drops at most one
// trailing line break and puts one in front. For example, "\r\n#*\r\n+.\r\n" becomes "\r\n" +
// "\r\n#*\r\n+.". Empty text stays empty, as the reader gives for an empty file.
std::string ExpectedReadBack(const std::string& text)
{
    if (text.empty())
        return text;
    const std::string_view withoutLastBreak =
        text.ends_with(glim::kLineBreak) ? std::string_view(text).substr(0, text.size() - glim::kLineBreak.size())
                                         : std::string_view(text);
    return std::string(glim::kLineBreak) + std::string(withoutLastBreak);
}

class ConverterRoundTrip : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ConverterRoundTrip, FrameReadsBackAsConverterText)
{
    const PictureCase& picture = GetParam();
    // 765 is three 8-bit channels of 255 each, the largest sum a 24-bit pixel can have.
    constexpr unsigned kMaxSum = 765;
    std::vector<std::vector<unsigned>> sums(picture.height, std::vector<unsigned>(picture.width));
    for (unsigned y = 0; y < picture.height; ++y)
        for (unsigned x = 0; x < picture.width; ++x)
            sums[y][x] = (x * 97 + y * 31) % (kMaxSum + 1);
    glimtest::TempDir dir;
    const std::string bmp = dir.Write("1.bmp", glimtest::MakeBmp24FromSums(sums));

    glim::TAsciiArt art;
    art.Bitmap().LoadFromFile(bmp);
    art.SetResolution(picture.resolution);
    art.SetFixDistortion(picture.fixDistortion);
    art.SetCalcMedian(true);
    art.Convert();
    // Checked first, because ExpectedReadBack maps empty text to empty and would let a failed
    // conversion pass.
    ASSERT_FALSE(art.Text().empty());

    glim::WriteFrameFile(dir.Path().string(), 1, art.Text());
    // The file holds the converter's text unchanged. Only the reader adds the leading CR LF and
    // drops the last empty row.
    EXPECT_EQ(glimtest::TempDir::Read(dir.Path() / "1.frm"), art.Text());
    EXPECT_EQ(glim::ReadFrameFile(dir.File("1.frm")), ExpectedReadBack(art.Text()));
}

INSTANTIATE_TEST_SUITE_P(Pictures, ConverterRoundTrip, ::testing::ValuesIn(kPictures), framestest::CaseName());

} // namespace
