// Pictures through FFmpeg: the first frame of a PNG, GIF, … must give the
// very pixels ffmpeg's own BMP of that frame gives through our BMP loader;
// what FFmpeg cannot read, names that look like URLs and frames too large
// for their file are refused with the program's errors.
#include "base/Errors.h"
#include "converter/TBitmap.h"
#include "media/AnyPicture.h"
#include "media/PictureHeader.h"
#include "support/BmpWriter.h"
#include "support/FfmpegFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using glimtest::TempDir;

// The picture's rows as 24-bit pixels, top row first.
std::vector<std::string> Rows(const glim::TBitmap& bitmap)
{
    constexpr int kBytesPerPixel = 3;
    EXPECT_EQ(bitmap.PixelDepth(), 24);
    std::vector<std::string> rows;
    for (int32_t y = 0; y < bitmap.Height(); ++y)
        rows.emplace_back(reinterpret_cast<const char*>(bitmap.ScanLine(y)),
                          static_cast<std::size_t>(bitmap.Width()) * kBytesPerPixel);
    return rows;
}

std::vector<std::string> RowsOfBmp(const std::string& file)
{
    glim::TBitmap bitmap;
    bitmap.LoadFromFile(file);
    return Rows(bitmap);
}

TEST(AnyPicture, FirstFrameHasThePixelsOfFfmpegsOwnBmp)
{
    TempDir dir;
    struct Case {
        std::string name;
        int frames;
        std::vector<std::string> outputArgs;
    };
    const Case cases[] = {
        {"pattern.png", 1, {}},
        {"alpha.png", 1, {"-pix_fmt", "rgba"}},
        {"grey.png", 1, {"-pix_fmt", "gray"}},
        {"animated.gif", 2, {}},
        {"pattern.tiff", 1, {}},
        {"lossless.webp", 1, {"-lossless", "1"}},
        {"pattern.jpg", 1, {}},
        {"video.mp4", 2, {"-pix_fmt", "yuv420p"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = glimtest::MakeTestPattern(dir, c.name, c.frames, c.outputArgs);
        const std::vector<std::string> frames = glimtest::ExtractBmpFrames(dir, source);
        ASSERT_EQ(frames.size(), static_cast<std::size_t>(c.frames));
        if (c.frames > 1) {
            ASSERT_NE(RowsOfBmp(frames[0]), RowsOfBmp(frames[1])) << "the frames should tell first from later";
        }
        glim::TBitmap bitmap;
        glim::media::LoadAnyPicture(source, bitmap);
        EXPECT_EQ(bitmap.Width(), 64);
        EXPECT_EQ(bitmap.Height(), 48);
        EXPECT_EQ(Rows(bitmap), RowsOfBmp(frames[0]));
    }
}

TEST(AnyPicture, BmpFilesStillGoThroughOurOwnLoader)
{
    TempDir dir;
    const std::string file = dir.Write("picture.bmp", glimtest::MakeBmp24FromSums({{0, 300, 600}, {700, 10, 20}}));
    glim::TBitmap ours;
    ours.LoadFromFile(file);
    glim::TBitmap any;
    glim::media::LoadAnyPicture(file, any);
    EXPECT_EQ(Rows(any), Rows(ours));
    // The file's own size, not that of a BMP made from a decoded frame.
    EXPECT_EQ(any.FileSize(), ours.FileSize());
}

std::string RandomBytes(std::size_t size)
{
    std::mt19937 generator(14);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator());
    bytes[0] = 'Z'; // not "BM"
    return bytes;
}

TEST(AnyPicture, FilesNeitherBmpNorMediaAreInvalidAndKeepTheOldPicture)
{
    TempDir dir;
    const std::string png = glimtest::MakeTestPattern(dir, "whole.png", 1);
    const std::string pngBytes = TempDir::Read(png);
    const std::string cases[] = {
        dir.Write("random.bin", RandomBytes(4096)),
        dir.Write("text.txt", "plain words, no picture\n"),
        dir.Write("head.png", pngBytes.substr(0, pngBytes.size() / 4)),
        dir.Write("one.byte", "Z"),
    };
    for (const std::string& file : cases) {
        SCOPED_TRACE(file);
        glim::TBitmap bitmap;
        glim::media::LoadAnyPicture(png, bitmap);
        const std::vector<std::string> before = Rows(bitmap);
        EXPECT_THROW(glim::media::LoadAnyPicture(file, bitmap), glim::EInvalidGraphic);
        EXPECT_EQ(Rows(bitmap), before);
    }
}

TEST(AnyPicture, NamesThatLookLikeUrlsAreFileNames)
{
    TempDir dir;
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
    const std::string png = glimtest::MakeTestPattern(dir, "pattern.png", 1);
    // FFmpeg would read these as protocols; here they are missing files...
    for (const std::string name : {"concat:pattern.png|pattern.png", "http://127.0.0.1:9/x.png", "file:pattern.png",
                                   "pipe:0", "subfile,,start,0,end,0,,:pattern.png"}) {
        SCOPED_TRACE(name);
        glim::TBitmap bitmap;
        try {
            glim::media::LoadAnyPicture(name, bitmap);
            ADD_FAILURE() << "read as something other than a file";
        } catch (const glim::EFOpenError& error) {
            EXPECT_NE(error.Message().find("No such file or directory"), std::string::npos) << error.Message();
        }
    }
    // Nor does a file reach other files or addresses it names: a concat
    // script and a playlist are refused, not followed.
    for (const std::string& list : {dir.Write("list.ffconcat", "ffconcat version 1.0\nfile pattern.png\n"),
                                    dir.Write("list.m3u8", "#EXTM3U\n#EXTINF:1,\npattern.png\n#EXT-X-ENDLIST\n")}) {
        SCOPED_TRACE(list);
        glim::TBitmap bitmap;
        EXPECT_THROW(glim::media::LoadAnyPicture(list, bitmap), glim::EInvalidGraphic);
    }
    // ...and a file of such a name is read as itself.
    std::filesystem::copy_file(png, dir.File("concat:a|b"));
    glim::TBitmap bitmap;
    glim::media::LoadAnyPicture("concat:a|b", bitmap);
    EXPECT_EQ(Rows(bitmap), RowsOfBmp(glimtest::ExtractBmpFrames(dir, png)[0]));
}

TEST(AnyPicture, FramesTooLargeForTheirFileAreRefused)
{
    TempDir dir;
    struct Case {
        const char* size;
        bool loads;
    };
    // A one-colour PNG is a few bytes per thousand pixels: 16 megapixels
    // in some 50 KB is far past what such a file may claim, 1 megapixel is
    // within it.
    const Case cases[] = {{"4000x4000", false}, {"1000x1000", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string file = dir.File(std::string(c.size) + ".png");
        glimtest::RunFfmpeg({"-f", "lavfi", "-i", std::string("color=c=gray:size=") + c.size, "-frames:v", "1", file});
        glim::TBitmap bitmap;
        if (c.loads)
            EXPECT_NO_THROW(glim::media::LoadAnyPicture(file, bitmap));
        else
            EXPECT_THROW(glim::media::LoadAnyPicture(file, bitmap), glim::EInvalidGraphic);
    }
}

} // namespace

namespace {

// A sparse tail claims a large size but holds nothing: the pixel budget is
// the bytes the file holds, so a picture refused at its own size stays
// refused; a small picture with such a tail still loads, its tail read no
// further than the bound on bytes before a frame.
TEST(AnyPicture, ASparseTailLiftsNoBudget)
{
    const TempDir dir;
    glimtest::RunFfmpeg({"-f", "lavfi", "-i", "color=c=gray:s=3000x3000", "-frames:v", "1", dir.File("large.png")});
    glimtest::RunFfmpeg({"-f", "lavfi", "-i", "color=c=red:s=64x48", "-frames:v", "1", dir.File("small.png")});
    constexpr std::uintmax_t kClaimed = std::uintmax_t{1} << 30;
    for (const char* name : {"large", "small"}) {
        const std::string sparse = dir.File(std::string(name) + "-sparse.png");
        std::filesystem::copy_file(dir.File(std::string(name) + ".png"), sparse);
        std::filesystem::resize_file(sparse, kClaimed);
    }
    glim::TBitmap bitmap;
    EXPECT_THROW(glim::media::LoadAnyPicture(dir.File("large.png"), bitmap), glim::Exception);
    EXPECT_THROW(glim::media::LoadAnyPicture(dir.File("large-sparse.png"), bitmap), glim::Exception);
    glim::media::LoadAnyPicture(dir.File("small-sparse.png"), bitmap);
    EXPECT_EQ(bitmap.Width(), 64);
    EXPECT_EQ(bitmap.Height(), 48);
}

} // namespace

namespace {

std::vector<std::uint8_t> FileBytes(const std::string& path)
{
    const std::string text = TempDir::Read(path);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// The size each form's header claims, read as FFmpeg wrote it; nothing for
// bytes of no such form or cut before the size.
TEST(PictureHeader, ReadsTheClaimedSizeOfEachForm)
{
    const TempDir dir;
    const std::vector<std::vector<std::string>> forms = {
        {"a.png"}, {"a.gif"}, {"a.jpg"}, {"a.webp"}, {"-lossless", "1", "l.webp"}};
    for (const auto& form : forms) {
        std::vector<std::string> args = {"-f", "lavfi", "-i", "color=c=teal:s=36x22", "-frames:v", "1"};
        args.insert(args.end(), form.begin(), form.end() - 1);
        args.push_back(dir.File(form.back()));
        glimtest::RunFfmpeg(args);
        const std::vector<std::uint8_t> bytes = FileBytes(dir.File(form.back()));
        const auto size = glim::media::ReadClaimedSize(bytes);
        ASSERT_TRUE(size.has_value()) << form.back();
        EXPECT_EQ(size->width, 36u) << form.back();
        EXPECT_EQ(size->height, 22u) << form.back();
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + 5);
        EXPECT_FALSE(glim::media::ReadClaimedSize(cut).has_value()) << form.back() << " cut";
    }
    const std::vector<std::uint8_t> noise(256, 0x5A);
    EXPECT_FALSE(glim::media::ReadClaimedSize(noise).has_value());
}

// FFmpeg's decoders refuse a frame past the bound and tell no size; the
// refusal names the picture's size and the bound, not "no picture".
TEST(AnyPicture, APictureTooLargeForItsFileSaysSo)
{
    const TempDir dir;
    for (const char* name : {"flat.png", "flat.jpg", "flat.webp", "flat.gif"}) {
        glimtest::RunFfmpeg({"-f", "lavfi", "-i", "color=c=gray:s=2000x2000", "-frames:v", "1", dir.File(name)});
        glim::TBitmap bitmap;
        try {
            glim::media::LoadAnyPicture(dir.File(name), bitmap);
            ADD_FAILURE() << name << " loaded";
        } catch (const glim::EPictureTooLarge& error) {
            EXPECT_EQ(std::string(error.what()).rfind("a picture of 2000 x 2000 pixels, more than a file of its size "
                                                      "may hold (",
                                                      0),
                      0u)
                << error.what();
        }
    }
}

} // namespace
