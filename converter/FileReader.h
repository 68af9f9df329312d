// Reads a whole file into memory in one go, with the error reports the
// picture loader promises its callers.
#pragma once

#include "converter/ByteBuffer.h"

#include <string>

namespace glim {

// Returns every byte of the named file (a relative name is taken from the
// current folder). Throws EFOpenError when the file cannot be opened,
// EReadError when reading it fails half-way.
ByteBuffer ReadWholeFile(const std::string& fileName);

} // namespace glim
