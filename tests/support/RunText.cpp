/*
 * Loads a BMP into a converter, sets resolution to quality (as one byte), turns distortion fixing
 * and median shading on, converts, and returns the text.
 */
#include "support/RunText.h"

#include "converter/TAsciiArt.h"

namespace glimtest {

std::string RunTextOfBmp(const std::string& bmp, int quality)
{
    glim::TAsciiArt art;
    art.Bitmap().LoadFromFile(bmp);
    art.SetResolution(static_cast<std::uint8_t>(quality));
    art.SetFixDistortion(true);
    art.SetCalcMedian(true);
    art.Convert();
    return art.Text();
}

} // namespace glimtest
