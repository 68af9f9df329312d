// The two bytes a BMP file starts with, and whether a file is one for
// TBitmap's own loader: every reader that chooses between it and FFmpeg
// asks here.
#pragma once

#include <array>
#include <string>

namespace glim {

inline constexpr std::array<char, 2> kBmpSignature = {'B', 'M'};

// Whether the open file `fd`, read from where it stands, starts as one for
// TBitmap::LoadFromFile: with "BM", or with nothing at all (an empty file,
// which that loader takes as an empty picture). Reads at most two bytes.
// Throws EReadError when the read fails.
bool StartsAsBmp(int fd);

// StartsAsBmp of the named file. EFOpenError when it cannot be opened (or
// is a folder), EReadError when it cannot be read.
bool IsBmpFile(const std::string& fileName);

} // namespace glim
