// Only the rows a conversion reads are converted from the decoded frame;
// they must hold exactly the pixels of the whole conversion, in every
// pixel format, scaled or not, for the window's layout and for lines of
// other heights (odd ones fall inside 4:2:0's two-row slices); every row
// for a conversion that reads them all.
#include "base/Errors.h"
#include "pictures/IPictureSequence.h"
#include "converter/LineRows.h"
#include "converter/ShadeLines.h"
#include "converter/TBitmap.h"
#include "media/FrameScaler.h"
#include "media/MediaInput.h"
#include "support/FfmpegFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using glimtest::TempDir;

std::string Row(const glim::TBitmap& bitmap, int32_t y)
{
    return {reinterpret_cast<const char*>(bitmap.ScanLine(y)), static_cast<std::size_t>(bitmap.Width()) * 3};
}

TEST(FrameScaler, TheRowsReadHoldThePixelsOfTheWholeConversion)
{
    const TempDir dir;
    const std::vector<std::string> formats = {"yuv420p", "yuv422p", "yuv444p", "rgb24", "bgra", "gray", "pal8"};
    for (const std::string& format : formats) {
        // 66 x 50 and 65 x 49: libswscale takes other paths for odd sizes.
        for (const std::string size : {"66x50", "65x49"}) {
            SCOPED_TRACE(format + " " + size);
            const std::string clip = dir.File(format + size + ".nut");
            glimtest::RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=" + size, "-frames:v", "1", "-c:v", "rawvideo",
                                 "-pix_fmt", format, clip});
            glim::media::MediaInput input(clip);
            glim::media::FrameHandle frame(av_frame_alloc());
            ASSERT_TRUE(input.NextFrame(*frame));
            for (const std::int32_t width : {0, 31}) {
                glim::TBitmap whole;
                glim::media::FrameScaler(width).Convert(*frame, whole);
                // A conversion that reads every row (the glyph styles) gets them all.
                glim::TBitmap every;
                glim::media::FrameScaler(width).Convert(*frame, every, glim::PictureUse{3, 6, true});
                ASSERT_EQ(every.Height(), whole.Height());
                for (int32_t y = 0; y < whole.Height(); ++y)
                    ASSERT_EQ(Row(every, y), Row(whole, y)) << "every row, width " << width << " row " << y;
                for (std::uint8_t resolution = 1; resolution <= 6; ++resolution)
                    for (const std::int64_t rows : {glim::DistortionRowsPerLine(resolution, true),
                                                    std::int64_t{2} * resolution, std::int64_t{1}, std::int64_t{7},
                                                    std::int64_t{64}}) {
                        glim::TBitmap some;
                        glim::media::FrameScaler(width).Convert(*frame, some, glim::PictureUse{resolution, rows, false});
                        ASSERT_EQ(some.Width(), whole.Width());
                        ASSERT_EQ(some.Height(), whole.Height());
                        const glim::TextLayout layout = glim::TextLayout::For(some, resolution, rows, true);
                        for (std::int64_t line = 0; line < layout.lines; ++line) {
                            const auto y = static_cast<int32_t>(line * layout.rowsPerLine);
                            ASSERT_EQ(Row(some, y), Row(whole, y)) << "width " << width << " resolution "
                                                                   << int(resolution) << " rows a line " << rows
                                                                   << " row " << y;
                        }
                    }
            }
        }
    }
}

TEST(FrameScaler, ScaledHeightKeepsTheAspectRoundedToNearest)
{
    EXPECT_EQ(glim::media::ScaledHeight(1280, 720, 301), 169); // 169.3
    EXPECT_EQ(glim::media::ScaledHeight(64, 48, 31), 23);      // 23.25
    EXPECT_EQ(glim::media::ScaledHeight(64, 48, 34), 26);      // 25.5 rounds up
    EXPECT_EQ(glim::media::ScaledHeight(1000, 1, 10), 1);      // never 0 rows
}

} // namespace
