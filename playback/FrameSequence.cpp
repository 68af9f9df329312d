/*
 * Frame file paths, and the wrapping successor that FrameCursor::Next uses.
 */
#include "playback/FrameSequence.h"

#include "base/Paths.h"
#include "frames/FrameFile.h"

namespace glim {

std::string FrameFilePath(const std::string& folder, int32_t n)
{
    return JoinPath(folder, FrameFileName(n));
}

int32_t NextFrameIndex(int32_t index, int32_t count) noexcept
{
    // An index of 0, or a count of 0, gives 1.
    return index >= count ? 1 : index + 1;
}

} // namespace glim
