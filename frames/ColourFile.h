// A frame's colour file: frame n's cell colours in n.colours beside n.frm
// (docs/colour-file.md). The name matches no listing mask of frames or
// pictures ("*.frm", "*.bmp"), so nothing counts it as one. It holds the
// hash of the frame text it was made for, and its colours count only for
// that text: a frame written again later never shows the old colours.
#pragma once

#include "base/CellColours.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace glim {

// The mask of colour file names. Never "*.frm" nor "*.bmp" in any letter
// case, so no listing of frames or pictures counts a colour file.
inline constexpr std::string_view kColourMask = "*.colours";

class ColourFile {
public:
    // "n.colours": the number as in FrameFileName.
    static std::string Name(int32_t n);
    // The colour file beside a frame file: its path with the last part's
    // extension (from the last dot) replaced ("a/12.FRM" -> "a/12.colours").
    static std::string PathBeside(const std::string& framePath);
    // The hash a colour file holds of a frame text as ReadFrameFile gives it.
    static std::uint64_t HashOf(std::string_view frameText) noexcept;
    // Rounds every channel of the grid to the precision colours are made
    // for frame files in: even levels (255 stays 255). One level in 256 is
    // a step no eye sees, and on photographs it takes the files from about
    // 3.5 to under 3 bytes a cell. The file itself keeps whatever it is
    // given, exactly.
    static void RoundForStorage(ColourGrid& grid) noexcept;

    // Writes grid as the colours of frame n inside folder ("" is the current
    // directory), made for frameText, the text WriteFrameFile is given for
    // that frame: the colours belong to the text it will read back as. The
    // file replaces an old one only once whole, as a frame does. Throws
    // EInvalidOperation when the grid is not the FrameGrid of that text (or
    // larger than a colour file holds), and EFCreateError or EWriteError as
    // WriteFrameFile does.
    static void Write(const std::string& folder, int32_t n, std::string_view frameText, const ColourGrid& grid);

    // The colours at path for frameText, the text ReadFrameFile gave for the
    // frame beside it; nothing when there is no such file, or it is no
    // regular file, or not a whole colour file of this version, or made for
    // another text or grid. Never blocks on a FIFO or device, never reads
    // or allocates more than a colour file of that frame's grid can need,
    // and throws nothing but std::bad_alloc.
    static std::optional<ColourGrid> Read(const std::string& path, std::string_view frameText);
};

} // namespace glim
