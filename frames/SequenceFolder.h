// The folder a run from one source file writes its frame sequence into,
// the same for the window and the command line: by default beside the
// source and named after it; refused when it already holds a sequence
// unless that is to be replaced; and, when replaced, cleared of the old
// frames the new sequence does not reach, once the run is complete.
#pragma once

#include <cstdint>
#include <string>

namespace glim {

class SequenceFolder {
public:
    // The default folder for a source file: beside it, named after it
    // without its extension (clip.mp4 -> clip). A name without extension
    // would be the file itself: such a folder gets ".frames" added.
    static std::string BesideSource(const std::string& sourceFile);

    // Makes the folder (and its parents) when missing. Throws
    // EFramesPresent when it holds frame files (*.frm) and replace is
    // false; EOtherFramesPresent, naming them, when replace is true and it
    // holds frame files whose name is no number (intro.frm), which would
    // play with the new frames; EFCreateError when it cannot be made.
    SequenceFolder(std::string folder, bool replace);
    // A folder this object made and no run filled (the source failed on its
    // first frame, the run was cancelled before one) is removed again, so
    // a failed attempt leaves nothing behind. Anything in it keeps it.
    ~SequenceFolder();
    SequenceFolder(const SequenceFolder&) = delete;
    SequenceFolder& operator=(const SequenceFolder&) = delete;

    const std::string& Path() const noexcept { return folder_; }

    // Call once a run has written frames 1 to frames and is COMPLETE (never
    // after a cancel or failure, whose old frames must stay): when
    // replacing, removes every frame file and colour file numbered in any
    // other way than the run's own (above it, "007.frm", "+11.frm", " 10.frm",
    // "1.FRM" beside "1.frm", any letter case), so the folder plays exactly
    // the new frames and not an earlier sequence's tail. Throws EOSError
    // when one cannot be removed.
    void Complete(int32_t frames) const;

private:
    std::string folder_;
    bool replace_;
    bool made_ = false; // the folder did not exist before
};

} // namespace glim
