// Feeds arbitrary bytes to the font readers as an installed font file's
// contents (gzip or plain, PCF or PSF) and builds the code page 437 face.
// Checks that a refusal is a glim::Exception, and that a face that loads
// has a cell within its bounds and inks no pixel outside it.
#include "base/Errors.h"
#include "display/Cp437Face.h"
#include "display/Gunzip.h"
#include "display/PcfFont.h"
#include "display/PsfFont.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

constexpr std::size_t kMaxFontBytes = 4 * 1024 * 1024;
constexpr int kBytes = 256;

glim::Cp437Face FaceOf(std::span<const std::uint8_t> data)
{
    const std::vector<std::uint8_t> font = glim::Gunzip(data, kMaxFontBytes);
    if (glim::PcfFont::IsPcf(font))
        return glim::Cp437Face::FromFont(glim::PcfFont::Parse(font));
    return glim::Cp437Face::FromFont(glim::PsfFont::Parse(font));
}

void CheckFace(const glim::Cp437Face& face)
{
    if (face.CellWidth() < 1 || face.CellWidth() > glim::Cp437Face::kMaxCellWidth || face.CellHeight() < 1 ||
        face.CellHeight() > glim::Cp437Face::kMaxCellHeight)
        std::abort();
    const auto outside = static_cast<glim::Cp437Face::Row>(0xFFFFU >> face.CellWidth());
    for (int byte = 0; byte < kBytes; ++byte) {
        const auto glyph = face.Glyph(static_cast<unsigned char>(byte));
        if (glyph.size() != static_cast<std::size_t>(face.CellHeight()))
            std::abort();
        for (const glim::Cp437Face::Row row : glyph)
            if ((row & outside) != 0)
                std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        CheckFace(FaceOf({data, size}));
    } catch (const glim::Exception&) {
        // a refused font: the display falls back to the next face
    }
    return 0;
}
