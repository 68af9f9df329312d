// The sequence the window plays: the folder of frame files, the count its
// listing found, and the frame shown. A tick moves on and reads the frame
// afresh from its file, with its colours. Listing is the caller's (the
// window's list enters the folder), so the folder is set before the listing
// and the count after it: a listing that fails leaves the new folder with
// the old count, as Open Frame always has.
#pragma once

#include "playback/FrameCursor.h"
#include "playback/ShownFrame.h"

#include <cstdint>
#include <string>

namespace glim {

class SequencePlayback {
public:
    // folder ends in '/' (or is empty: the current folder).
    void SetFolder(std::string folder) { folder_ = std::move(folder); }
    void SetCount(int32_t count) noexcept { cursor_.SetCount(count); }

    // Whether there is a frame to play.
    bool HasFrames() const noexcept { return cursor_.Count() > 0; }
    // Moves to the next frame, then reads it. The number moves on before the
    // read, so a frame that fails to read (this throws as ReadShownFrame
    // does) is skipped rather than retried forever.
    ShownFrame Advance();

    const std::string& Folder() const noexcept { return folder_; }
    int32_t Frame() const noexcept { return cursor_.Frame(); }
    int32_t Count() const noexcept { return cursor_.Count(); }

private:
    std::string folder_;
    FrameCursor cursor_;
};

} // namespace glim
