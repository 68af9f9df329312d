// A picture of any kind the program reads: BMP through the converter's own
// loader, everything else (PNG, JPEG, WebP, TIFF, GIF, the first frame of a
// video) through FFmpeg.
#pragma once

#include "converter/TBitmap.h"

#include <cstdint>
#include <string>

namespace glim::media {

// Loads the named file into the bitmap. A file for TBitmap's own loader
// (IsBmpFile) goes to TBitmap::LoadFromFile as it is; any other to
// LoadFirstFrame. Throws the loader's typed error; on failure the bitmap
// keeps its picture.
void LoadAnyPicture(const std::string& fileName, TBitmap& bitmap);

// Loads the named file as LoadAnyPicture does, scaled first (area
// averaging, aspect kept, as a run's MediaRunOptions::columns scales) to
// columns x resolution + 1 pixels, the width whose text at that
// resolution is `columns` characters; a BMP too, after its own loader.
// Throws the loaders' errors, and EScaledTooLarge when the scaled picture
// would pass what a file of its size may give.
void LoadPictureForColumns(const std::string& fileName, TBitmap& bitmap, std::int32_t columns,
                           std::int32_t resolution);

// Loads the first video frame of the named file through FFmpeg. Throws
// MediaInput's errors (all EInvalidGraphic or EReadError but for a file
// that cannot be opened), ENotPictureOrVideo when no frame decodes.
void LoadFirstFrame(const std::string& fileName, TBitmap& bitmap);

} // namespace glim::media
