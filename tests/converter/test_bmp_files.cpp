// Real BMP files: the public BMP suite and a set of files known from other
// readers' bug reports (both optional, outside the repository), and the
// regression files kept with the tests.
#include "ConverterFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace {

namespace fs = std::filesystem;
using glim::TAsciiArt;
using glim::TBitmap;
using glimtest::Outcome;

const fs::path kShared = GLIM_SHARED_TESTDATA;
const fs::path kSuite = kShared / "bmpsuite";
const fs::path kExtra = kShared / "bmp-extra";
const fs::path kRegressions = fs::path(GLIM_SOURCE_DIR) / "tests" / "data" / "converter";

#define SKIP_WITHOUT(folder)                                                                                 \
    if (!fs::is_directory(folder)) {                                                                        \
        GTEST_SKIP() << (folder).string() << " is absent (point GLIM_SHARED_TESTDATA at the shared test data)"; \
    }

std::vector<fs::path> FilesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Loads and converts under the settings the program uses and under the
// plainest ones; gives the outcome and the texts.
std::string LoadAndConvert(const fs::path& file, std::vector<std::string>* texts = nullptr)
{
    return Outcome([&] {
        TAsciiArt art;
        art.Bitmap().LoadFromFile(file.string());
        for (const int resolution : {1, 3, 6}) {
            art.SetResolution(static_cast<std::uint8_t>(resolution));
            art.SetFixDistortion(resolution != 1);
            art.SetCalcMedian(resolution != 1);
            art.Convert();
            if (texts)
                texts->push_back(art.Text());
        }
    });
}

TEST(BmpSuite, EveryGoodFileConverts)
{
    SKIP_WITHOUT(kSuite / "g");
    const auto files = FilesIn(kSuite / "g");
    EXPECT_FALSE(files.empty());
    for (const fs::path& file : files)
        EXPECT_EQ(LoadAndConvert(file), "ok") << file.filename();
}

// Files of one group hold the same picture in different forms (as the
// suite documents them), so they must convert to the same text.
TEST(BmpSuite, TheSamePictureInAnyFormGivesTheSameText)
{
    SKIP_WITHOUT(kSuite / "g");
    const std::vector<std::vector<fs::path>> groups = {
        {"g/pal8.bmp", "g/pal8-0.bmp", "g/pal8os2.bmp", "g/pal8rle.bmp", "g/pal8topdown.bmp", "g/pal8v4.bmp",
         "g/pal8v5.bmp", "q/pal8offs.bmp", "q/pal8os2-hs.bmp", "q/pal8os2-sz.bmp", "q/pal8os2sp.bmp",
         "q/pal8os2v2-40sz.bmp", "q/pal8os2v2.bmp", "q/pal8os2v2-sz.bmp", "q/pal8os2v2-16.bmp"},
        {"g/pal4.bmp", "g/pal4rle.bmp"},
        {"g/pal1.bmp", "g/pal1wb.bmp"},
        {"g/rgb16.bmp", "g/rgb16bfdef.bmp", "q/rgb16faketrns.bmp", "q/rgba16-5551.bmp"},
        {"g/rgb16-565.bmp", "g/rgb16-565pal.bmp"},
        {"g/rgb24.bmp", "g/rgb24pal.bmp", "g/rgb32.bmp", "g/rgb32bf.bmp", "g/rgb32bfdef.bmp", "q/rgb24largepal.bmp",
         "q/rgb24prof.bmp", "q/rgb24lprof.bmp", "q/rgb32-xbgr.bmp", "q/rgb32fakealpha.bmp", "q/rgb32h52.bmp"},
    };
    for (const auto& group : groups) {
        std::vector<std::string> first;
        ASSERT_EQ(LoadAndConvert(kSuite / group.front(), &first), "ok") << group.front();
        for (std::size_t i = 1; i < group.size(); ++i) {
            std::vector<std::string> texts;
            EXPECT_EQ(LoadAndConvert(kSuite / group[i], &texts), "ok") << group[i];
            EXPECT_EQ(texts, first) << group[i] << " differs from " << group.front();
        }
    }
}

// Nothing crashes, hangs or reads outside the picture (the sanitizer build
// checks the last); every failure is one of the loader's own errors.
TEST(BmpSuite, QuestionableAndBadFilesLoadOrFailCleanly)
{
    SKIP_WITHOUT(kSuite / "b");
    for (const char* folder : {"q", "b", "x"})
        for (const fs::path& file : FilesIn(kSuite / folder)) {
            const std::string outcome = LoadAndConvert(file);
            EXPECT_EQ(outcome.rfind("other error", 0), std::string::npos) << file << ": " << outcome;
        }
}

TEST(BmpSuite, BadFilesGiveTheirErrors)
{
    SKIP_WITHOUT(kSuite / "b");
    using glimtest::kInvalidGraphic;
    using glimtest::kReadError;
    const std::map<std::string, std::string> expected = {
        {"badbitcount.bmp", kInvalidGraphic},     // depth outside 1, 4, 8, 16, 24, 32
        {"badheadersize.bmp", kInvalidGraphic},   // 66-byte header: no such version
        {"badplanes.bmp", kInvalidGraphic},
        {"badwidth.bmp", kInvalidGraphic},        // negative width
        {"badpalettesize.bmp", kInvalidGraphic},  // more colours than 8 bits allow
        {"rletopdown.bmp", kInvalidGraphic},
        {"badrle.bmp", kInvalidGraphic},          // runs on rows below the picture
        {"badrleter.bmp", kInvalidGraphic},
        {"badrle4.bmp", kInvalidGraphic},
        {"badrle4ter.bmp", kInvalidGraphic},
        {"reallybig.bmp", kReadError},            // rows far beyond the file's end
        {"shortfile.bmp", kReadError},
        // Wrong values in fields the loader has no use for, or that it can
        // make safe: they load.
        {"badbitssize.bmp", "ok"},                // image size field
        {"badfilesize.bmp", "ok"},                // file size field
        {"baddens1.bmp", "ok"},                   // pixels per metre
        {"baddens2.bmp", "ok"},
        {"pal8badindex.bmp", "ok"},               // indices past the table read as black
        {"badrlebis.bmp", "ok"},                  // deltas past the row's end: those pixels are dropped
        {"badrle4bis.bmp", "ok"},
        {"rgb16-880.bmp", "ok"},                  // no blue channel
    };
    for (const auto& [name, outcome] : expected)
        EXPECT_EQ(LoadAndConvert(kSuite / "b" / name), outcome) << name;
}

TEST(BmpExtra, FilesFromOtherReadersBugReports)
{
    SKIP_WITHOUT(kExtra);
    SKIP_WITHOUT(kSuite / "g"); // some of them equal suite pictures
    std::vector<std::string> pal8;
    std::vector<std::string> rgb32;
    std::vector<std::string> hopperRle8;
    ASSERT_EQ(LoadAndConvert(kSuite / "g" / "pal8.bmp", &pal8), "ok");
    ASSERT_EQ(LoadAndConvert(kSuite / "q" / "rgb32-xbgr.bmp", &rgb32), "ok");
    ASSERT_EQ(LoadAndConvert(kExtra / "hopper_rle8.bmp", &hopperRle8), "ok");
    struct Case {
        const char* name;
        std::string outcome;
        const std::vector<std::string>* sameAs;
    };
    const Case cases[] = {
        {"pal8_offset.bmp", "ok", &pal8},           // pixel offset points into the colour table
        {"pal8v4-bmpsuite-2.4.bmp", "ok", &pal8},   // older V4 header values
        {"rgb32bf-abgr.bmp", "ok", &rgb32},         // masks in an unusual order
        {"mmap_error.bmp", glimtest::kReadError, nullptr},  // last row cut by a byte
        {"l2rgb_read.bmp", glimtest::kInvalidGraphic, nullptr}, // 57 bytes claiming gigabytes
        {"clipboard.dib", glimtest::kInvalidGraphic, nullptr},  // no file header
        {"hopper_rle8_row_overflow.bmp", "ok", &hopperRle8}, // runs past the row end: the excess is dropped
        {"hopper.bmp", "ok", nullptr},
        {"hopper_emboss.bmp", "ok", nullptr},
        {"eps-1.bmp", "ok", nullptr},
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts;
        EXPECT_EQ(LoadAndConvert(kExtra / c.name, &texts), c.outcome) << c.name;
        if (c.sameAs) {
            EXPECT_EQ(texts, *c.sameAs) << c.name;
        }
    }
}

TEST(BmpExtra, GreyRunLengthGradientDecodesExactly)
{
    SKIP_WITHOUT(kExtra);
    // 256 x 10, RLE8 with a V4 header: column x is grey level x in every row.
    TBitmap bitmap;
    bitmap.LoadFromFile((kExtra / "hopper_rle8_grayscale.bmp").string());
    ASSERT_EQ(bitmap.Width(), 256);
    ASSERT_EQ(bitmap.Height(), 10);
    for (std::int32_t y = 0; y < bitmap.Height(); ++y)
        for (std::int32_t x = 0; x < bitmap.Width(); ++x)
            ASSERT_EQ(bitmap.Format().Sum(bitmap.ScanLine(y), x), 3U * static_cast<unsigned>(x)) << x << "," << y;
}

// Files kept with the tests, named after the fault they once showed.
// good/ holds pictures other programs write and read that were once
// refused; each must give exactly the text beside it (resolution 1, no
// fix, no mean). bad/ holds inputs that once crashed, hung or allocated
// without bound; each must end in one of the loader's own errors.
std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> PicturesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
        for (const fs::path& file : FilesIn(folder))
            if (file.extension() == ".bmp")
                files.push_back(file);
    return files;
}

TEST(ConverterRegressions, PicturesOnceRefusedGiveTheirText)
{
    const auto files = PicturesIn(kRegressions / "good");
    ASSERT_FALSE(files.empty()) << "no pictures in " << kRegressions / "good";
    for (const fs::path& file : files) {
        fs::path expected = file;
        expected.replace_extension(".txt");
        ASSERT_TRUE(fs::exists(expected)) << expected;
        TAsciiArt art;
        const std::string outcome = Outcome([&] {
            art.Bitmap().LoadFromFile(file.string());
            art.SetResolution(1);
            art.Convert();
        });
        ASSERT_EQ(outcome, "ok") << file.filename();
        EXPECT_EQ(art.Text(), ReadBytes(expected)) << file.filename();
    }
}

TEST(ConverterRegressions, HostileFilesFailCleanly)
{
    for (const fs::path& file : PicturesIn(kRegressions / "bad")) {
        const std::string outcome = LoadAndConvert(file);
        EXPECT_NE(outcome, "ok") << file.filename();
        EXPECT_EQ(outcome.rfind("other error", 0), std::string::npos) << file << ": " << outcome;
    }
}

} // namespace
