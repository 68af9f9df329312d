// The faces the program draws frames with itself, pixel for pixel, best
// first: the first one installed is the window's display face and the
// export's default, the next the fallback when it is missing. Each has a
// short name for the command line and a family name of its own, which no
// system font has, for the window's Fonts dialog.
#pragma once

#include "display/Cp437Face.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace glim {

struct InstalledFace {
    const char* name;   // glimtrace-cli export --face NAME
    const char* family; // the Fonts dialog's family
    const char* path;   // the font file, as Debian installs it
};

inline constexpr std::array<InstalledFace, 2> kInstalledFaces = {{
    // A code page 437 cell shaped as the converter lays characters out
    // (3 pixels across, 5 rows down at quality 3).
    {"fixed", "Glimtrace Fixed 5x8", kFixedFacePath},
    {"vga", "Glimtrace VGA 8x8", kConsoleFacePath},
}};

// The face of that short name, if any.
const InstalledFace* InstalledFaceNamed(std::string_view name) noexcept;

struct LoadedFace {
    const InstalledFace* face;
    Cp437Face glyphs;
};

// The faces whose files read as code page 437 faces, in their order; a
// missing or broken one is passed over, so the next stands in for it.
std::vector<LoadedFace> LoadInstalledFaces(std::span<const InstalledFace> faces);

} // namespace glim
