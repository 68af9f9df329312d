// The signal set-up of a program that writes frames, held for its whole run
// (glimtrace-cli and the window each make one at start-up).
#pragma once

#include "frames/SignalScope.h"

namespace glim {

// While it lives, a write past the file size limit (ulimit -f) fails with
// EFBIG, so a frame that does not fit ends as EWriteError with its
// temporary file removed, as on a full disk, instead of SIGXFSZ ending the
// process in the middle of the write.
class FrameWriterSignals {
public:
    FrameWriterSignals();

private:
    SignalScope ignored_;
};

} // namespace glim
