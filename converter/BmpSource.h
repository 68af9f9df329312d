// The bytes of a BMP picture read from its source for TBitmap: a file
// whole, as ReadWholeFile reads one; a stream (a pipe, standard input),
// which tells no size, only as far as its headers say the picture reaches,
// within the heap budget of a picture whose size is not told
// (PictureHeapBudget(0)): headers that claim more are refused before the
// rest is read, and a stream that goes on past its picture is not read on.
#pragma once

#include "base/ByteBuffer.h"
#include "base/SourceInput.h"

namespace glim {

// Throws EReadError when a read fails, EStopped when a stop is asked for
// while a stream is awaited, and EInvalidGraphic for a stream's headers
// no picture has, or that claim more than the budget.
ByteBuffer ReadBmpSource(SourceInput& source);

} // namespace glim
