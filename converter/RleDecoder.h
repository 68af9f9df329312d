// Decodes the run-length compressed pixel data of a BMP picture (BI_RLE8 or
// BI_RLE4) into plain rows of the same depth, bottom row first as the file
// stores them. Pixels the data skips keep colour index 0; pixels that runs
// put past a row's end are dropped.
#pragma once

#include "base/ByteBuffer.h"
#include "converter/BmpHeader.h"

#include <cstddef>
#include <cstdint>

namespace glim {

// header: the checked headers of a run-length picture; data, size: its
// compressed bytes up to the end of the file. Throws EReadError when the
// data ends before the picture does, and EInvalidGraphic when it would set
// pixels on a row outside the picture.
ByteBuffer DecodeRle(const BmpHeader& header, const std::uint8_t* data, std::size_t size);

} // namespace glim
