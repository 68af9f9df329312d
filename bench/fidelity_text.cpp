// The text one of our styles makes of a BMP picture at quality 3 (3 pixels
// a character, the rows a line that fixing the distortion gives), for the
// fidelity benchmark (fidelity.py):
//   fidelity_text ramp|detail|ascii small|terminal PICTURE.bmp > TEXT
// The text goes out as it is: CR LF before every line, code page 437 bytes.
#include "converter/LineRows.h"
#include "converter/ShadeLines.h"
#include "converter/TAsciiArt.h"
#include "glyphs/GlyphArt.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr std::uint8_t kQuality = 3;
constexpr int kArguments = 4;

std::string Ramp(const std::string& path)
{
    glim::TAsciiArt art;
    art.Bitmap().LoadFromFile(path);
    art.SetResolution(kQuality);
    art.SetFixDistortion(true);
    art.SetCalcMedian(true);
    art.Convert();
    return art.Text();
}

std::string Glyphs(const std::string& path, glim::GlyphStyle style)
{
    glim::TBitmap bitmap;
    bitmap.LoadFromFile(path);
    glim::GlyphArt art(style);
    art.Convert(bitmap, glim::TextLayout::For(bitmap, kQuality, glim::DistortionRowsPerLine(kQuality, true), true));
    return art.Text();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != kArguments) {
        std::cerr << "usage: fidelity_text ramp|detail|ascii small|terminal PICTURE.bmp\n";
        return 2;
    }
    const std::string_view kind = argv[1];
    const glim::GlyphFace face = std::string_view(argv[2]) == "terminal" ? glim::GlyphFace::Terminal
                                                                         : glim::GlyphFace::Small;
    try {
        std::string text;
        if (kind == "ramp")
            text = Ramp(argv[3]);
        else
            text = Glyphs(argv[3], {kind == "ascii" ? glim::GlyphSet::Ascii : glim::GlyphSet::Detail, face});
        std::fwrite(text.data(), 1, text.size(), stdout);
    } catch (const std::exception& e) {
        std::cerr << "fidelity_text: " << argv[3] << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}
