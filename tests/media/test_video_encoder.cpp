// Pictures encoded by VideoEncoder, read back by the ffmpeg command: every
// picture arrives (the GIF's pixels exactly, the videos' close to them),
// GIF delays round to hundredths, and a full disk is a write error.
#include "base/Errors.h"
#include "base/UniqueFd.h"
#include "media/VideoEncoder.h"
#include "support/FfmpegFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>

namespace {

using glim::media::VideoCodec;
using glimtest::TempDir;

// The two colours of every two-colour picture here; white is decoded as level kGreyWhite in the
// grey dump and black as 0.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr int kWidth = 32;
constexpr int kHeight = 16;
// Each file holds this many pictures, and the decoded output must hold exactly as many.
constexpr int kPictures = 3;
constexpr unsigned char kGreyWhite = 255;

// Picture n: black blocks of 4 x 4 pixels in a pattern that moves with n.
std::vector<std::uint32_t> Picture(int n)
{
    // Example: pixel (5, 9) of picture 1 gives (1 + 2 + 1) % 3 = 1, so it is white; a third of the
    // 4 x 4 blocks are black, and the pattern differs from one picture to the next.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[static_cast<std::size_t>(y * kWidth + x)] = (x / 4 + y / 4 + n) % 3 == 0 ? kBlack : kWhite;
    return pixels;
}

// Writes kPictures pictures to name inside dir and returns its path; encoder is declared after fd,
// so it is destroyed before the descriptor closes.
std::string Encode(const TempDir& dir, VideoCodec codec, const std::string& name, int intervalMs)
{
    const std::string file = dir.File(name);
    const glim::UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    glim::media::VideoEncoder encoder(fd.Get(), {.codec = codec, .width = kWidth, .height = kHeight,
                                                 .intervalMs = intervalMs, .twoColours = {kWhite, kBlack}});
    for (int n = 0; n < kPictures; ++n)
        encoder.AddPicture(Picture(n).data());
    encoder.Finish();
    return file;
}

struct CodecCase {
    const char* name;
    VideoCodec codec;
    const char* file;
    // 0 for GIF demands every pixel exactly; 64 lets lossy codecs blur the block edges.
    int tolerance; // grey levels a decoded pixel may be off
};

// gtest uses this to show a case by its name in failure messages instead of its raw bytes.
void PrintTo(const CodecCase& c, std::ostream* os)
{
    *os << c.name;
}

class VideoEncoderCodecs : public testing::TestWithParam<CodecCase> {};

TEST_P(VideoEncoderCodecs, EveryPictureComesBack)
{
    const TempDir dir;
    const std::string file = Encode(dir, GetParam().codec, GetParam().file, 40);
    // passthrough keeps ffmpeg from dropping or repeating pictures to fit a fixed rate, and gray
    // gives one byte per pixel, so the dump holds exactly one plane per picture.
    glimtest::RunFfmpeg({"-i", file, "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt", "gray",
                         dir.File("out.gray")});
    const std::string grey = TempDir::Read(dir.File("out.gray"));
    // Checking the size first fails a missing or extra picture here, before grey is indexed past
    // its end.
    ASSERT_EQ(grey.size(), static_cast<std::size_t>(kPictures) * kWidth * kHeight);
    int worst = 0;
    for (int n = 0; n < kPictures; ++n) {
        const std::vector<std::uint32_t> picture = Picture(n);
        for (std::size_t i = 0; i < picture.size(); ++i) {
            const int expected = picture[i] == kWhite ? kGreyWhite : 0;
            // Read through unsigned char so level 255 is not taken as a negative char.
            const int got = static_cast<unsigned char>(grey[n * picture.size() + i]);
            // worst is the largest difference over every pixel of every picture, checked once
            // after the loops.
            worst = std::max(worst, std::abs(got - expected));
        }
    }
    EXPECT_LE(worst, GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(Media, VideoEncoderCodecs,
                         testing::Values(CodecCase{"GifExactly", VideoCodec::Gif, "out.gif", 0},
                                         CodecCase{"H264", VideoCodec::H264, "out.mp4", 64},
                                         CodecCase{"Vp9", VideoCodec::Vp9, "out.webm", 64}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// A picture of palette indices: blocks of 4 x 4 pixels taking entries 0,
// 1 and 2 in a pattern that moves with n.
std::vector<std::uint8_t> Indices(int n)
{
    // The same block pattern as Picture but with three values, so indices 0, 1 and 2 all appear;
    // pixel (5, 9) of picture 1 takes index 1.
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            indices[static_cast<std::size_t>(y * kWidth + x)] = static_cast<std::uint8_t>((x / 4 + y / 4 + n) % 3);
    return indices;
}

using Palette = std::array<std::uint32_t, glim::media::kGifPaletteEntries>;

// Every entry past 2 is filled with first, so the whole palette is defined though the pictures use
// only 0 to 2.
Palette PaletteOf(std::uint32_t first, std::uint32_t second, std::uint32_t third)
{
    Palette palette;
    palette.fill(first);
    palette[1] = second;
    palette[2] = third;
    return palette;
}

// Pictures whose indices are the same but whose palettes differ, and a
// two-colour picture between them: each must decode in its own colours,
// however the encoder leaves out what it takes to be unchanged.
TEST(VideoEncoder, EachGifPictureKeepsItsOwnPalette)
{
    struct Shown {
        int n;
        std::optional<Palette> palette; // none: a two-colour picture
    };
    const Palette primaries = PaletteOf(0xFFFF0000, 0xFF00FF00, 0xFF0000FF);
    const Palette mixed = PaletteOf(0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF);
    // The first two share indices but not palettes, and the third and fourth share n while one is
    // a two-colour picture, so an encoder leaving out what it takes as unchanged must still tell
    // each palette apart.
    const Shown shown[] = {{0, primaries}, {0, mixed}, {1, std::nullopt}, {1, mixed}, {2, primaries}};
    const TempDir dir;
    const std::string file = dir.File("out.gif");
    {
        const glim::UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        glim::media::VideoEncoder encoder(fd.Get(), {.codec = VideoCodec::Gif, .width = kWidth, .height = kHeight,
                                                     .intervalMs = 40, .twoColours = {kWhite, kBlack}});
        for (const Shown& s : shown) {
            if (s.palette)
                encoder.AddPalettePicture(Indices(s.n).data(), *s.palette);
            else
                encoder.AddPicture(Picture(s.n).data());
        }
        encoder.Finish();
    }
    // bgra gives four bytes per pixel, which the loop below copies into 32-bit values and compares
    // directly with the palette entries.
    glimtest::RunFfmpeg({"-i", file, "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt", "bgra",
                         dir.File("out.bgra")});
    const std::string decoded = TempDir::Read(dir.File("out.bgra"));
    const std::size_t pixels = static_cast<std::size_t>(kWidth) * kHeight;
    // One decoded picture per entry of shown, four bytes for each of its 512 pixels.
    ASSERT_EQ(decoded.size(), std::size(shown) * pixels * sizeof(std::uint32_t));
    for (std::size_t k = 0; k < std::size(shown); ++k) {
        const std::vector<std::uint8_t> indices = Indices(shown[k].n);
        const std::vector<std::uint32_t> twoColours = Picture(shown[k].n);
        for (std::size_t i = 0; i < pixels; ++i) {
            std::uint32_t got = 0;
            std::memcpy(&got, decoded.data() + (k * pixels + i) * sizeof got, sizeof got);
            // The wanted colour is the palette entry at the pixel's index, or the two-colour
            // picture's own pixel when there is no palette.
            const std::uint32_t want = shown[k].palette ? (*shown[k].palette)[indices[i]] : twoColours[i];
            // ASSERT stops at the first wrong pixel instead of reporting every pixel of a wrong
            // picture.
            ASSERT_EQ(got, want) << "picture " << k << ", pixel " << i;
        }
    }
}

// A palette picture given to an H.264 encoder is refused with EInvalidOperation rather than
// encoded.
TEST(VideoEncoder, OnlyAGifTakesPaletteIndices)
{
    const TempDir dir;
    const glim::UniqueFd fd(::open(dir.File("out.mp4").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    glim::media::VideoEncoder encoder(fd.Get(), {.codec = VideoCodec::H264, .width = kWidth, .height = kHeight,
                                                 .intervalMs = 40, .twoColours = {kWhite, kBlack}});
    EXPECT_THROW(encoder.AddPalettePicture(Indices(0).data(), PaletteOf(kWhite, kBlack, kWhite)),
                 glim::EInvalidOperation);
}

TEST(VideoEncoder, GifDelayIsTheIntervalInHundredthsRoundedAtLeastOne)
{
    // Interval in milliseconds against delay in hundredths: 4 rounds to 0 and is raised to 1, 15
    // rounds half up to 2, 44 down to 4, 45 up to 5.
    const std::vector<std::pair<int, int>> cases = {{1, 1}, {4, 1}, {5, 1}, {14, 1}, {15, 2}, {44, 4},
                                                    {45, 5}, {50, 5}, {1000, 100}};
    for (const auto& [interval, hundredths] : cases)
        EXPECT_EQ(glim::media::GifDelayHundredths(interval), hundredths) << interval;
}

// The encoders' own refusal of a picture too wide says nothing of why;
// ours names the size and the bound, and the bound itself still encodes.
TEST(VideoEncoder, PicturesPastTheFormsLongestSideAreRefusedByName)
{
    struct Case {
        VideoCodec codec;
        int longestSide;
        const char* name;
    };
    const Case cases[] = {{VideoCodec::Gif, 65535, "GIF"}, {VideoCodec::H264, 16384, "H.264"},
                          {VideoCodec::Vp9, 16384, "VP9"}};
    const TempDir dir;
    for (const Case& c : cases) {
        const glim::UniqueFd fd(::open(dir.File("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        const auto settings = [&](int width, int height) {
            return glim::media::VideoSettings{.codec = c.codec, .width = width, .height = height, .intervalMs = 50,
                                              .twoColours = {kWhite, kBlack}};
        };
        // An encoder exactly at the longest side must be built without throwing; it is a temporary
        // and is never given a picture, so the one fd serves each construction.
        EXPECT_NO_THROW(glim::media::VideoEncoder(fd.Get(), settings(c.longestSide, kHeight))) << c.name;
        // Width and then height go two past the bound while the other side stays small, so each
        // side is checked on its own.
        for (const auto& [width, height] : {std::pair{c.longestSide + 2, kHeight}, {kWidth, c.longestSide + 2}}) {
            try {
                glim::media::VideoEncoder encoder(fd.Get(), settings(width, height));
                // Reached only when construction did not throw.
                ADD_FAILURE() << c.name << " took " << width << " x " << height;
            } catch (const glim::EEncodeError& error) {
                // For GIF's width case the message reads "... pictures of 65537 x 16 pixels are
                // larger than GIF takes (65535 pixels a side at most)".
                EXPECT_EQ(std::string(error.what()),
                          "Cannot encode the pictures: pictures of " + std::to_string(width) + " x " +
                              std::to_string(height) + " pixels are larger than " + c.name + " takes (" +
                              std::to_string(c.longestSide) + " pixels a side at most)");
            }
        }
    }
}

// Memory grows with the picture: past DCI 4K's area the video forms refuse
// it before an encoder is opened; GIF, which holds little, takes it.
TEST(VideoEncoder, VideoPicturesPastTheMemoryBoundAreRefusedWithTheBound)
{
    const TempDir dir;
    for (const VideoCodec codec : {VideoCodec::Gif, VideoCodec::H264, VideoCodec::Vp9}) {
        const glim::UniqueFd fd(::open(dir.File("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        const auto settings = [&](int width, int height) {
            return glim::media::VideoSettings{.codec = codec, .width = width, .height = height, .intervalMs = 50,
                                              .twoColours = {kWhite, kBlack}};
        };
        // 4096 x 2160 = 8847360 pixels, the bound itself, which every codec must take.
        EXPECT_NO_THROW(glim::media::VideoEncoder(fd.Get(), settings(4096, 2160)));
        try {
            // 8192 x 2040 = 16711680 pixels with no side past 16384, so only the area bound can
            // refuse it: GIF takes it, and H.264 and VP9 must throw.
            glim::media::VideoEncoder encoder(fd.Get(), settings(8192, 2040));
            EXPECT_EQ(codec, VideoCodec::Gif) << "8192 x 2040 taken";
        } catch (const glim::EEncodeError& error) {
            EXPECT_NE(codec, VideoCodec::Gif);
            EXPECT_EQ(std::string(error.what()),
                      "Cannot encode the pictures: pictures of 8192 x 2040 pixels are more than a video export "
                      "encodes within its memory bound (8847360 pixels, 4096 x 2160); export fewer columns or a "
                      "smaller --zoom");
        }
    }
}

TEST(VideoEncoder, FullDiskIsAWriteErrorWithItsCause)
{
    for (const VideoCodec codec : {VideoCodec::Gif, VideoCodec::H264, VideoCodec::Vp9}) {
        // /dev/full opens for writing but fails every write with ENOSPC, so construction,
        // AddPicture or Finish must report it.
        const glim::UniqueFd full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
        ASSERT_TRUE(full.IsOpen());
        try {
            glim::media::VideoEncoder encoder(full.Get(), {.codec = codec, .width = kWidth, .height = kHeight,
                                                           .intervalMs = 50, .twoColours = {kWhite, kBlack}});
            for (int n = 0; n < kPictures; ++n)
                encoder.AddPicture(Picture(n).data());
            encoder.Finish();
            // Reached only when no call threw.
            ADD_FAILURE() << "no error for codec " << static_cast<int>(codec);
        } catch (const glim::EWriteError& error) {
            // ErrorNumber carries the errno of the failed write; an exception of any other type
            // escapes this catch and fails the test.
            EXPECT_EQ(error.ErrorNumber(), ENOSPC);
        }
    }
}

} // namespace
