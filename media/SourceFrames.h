// The frames of one source file as a run's sequence, the same for the
// window and the command line: a BMP through the program's own loader, as
// everywhere; any other file through FFmpeg, every decoded frame of it.
#pragma once

#include "pictures/IPictureSequence.h"
#include "pictures/MediaRunOptions.h"

#include <memory>
#include <string>

namespace glim::media {

// The named file, or standard input for "-", opened once: what it holds is
// told from its first bytes, which its reader reads again, so a pipe or a
// FIFO serves as well as a file. A video's frames know their speed
// (IPictureSequence::FrameSeconds). Throws EFOpenError when it cannot be
// opened, MediaInput's errors when it cannot be read as a picture or video.
std::unique_ptr<IPictureSequence> OpenSourceFrames(const std::string& file, const MediaRunOptions& options);

} // namespace glim::media
