// The signal set-up of a program that writes frames, held for its whole run
// (glimtrace-cli and the window each make one at start-up).
#pragma once

#include "base/SignalScope.h"

namespace glim {

// While it lives:
// - a write past the file size limit (ulimit -f) fails with EFBIG, so a
//   frame that does not fit ends as EWriteError with its temporary file
//   removed, as on a full disk, instead of SIGXFSZ ending the process in
//   the middle of the write;
// - every other signal that ends the process by default and can be caught
//   first removes the temporary file of a frame being written
//   (PendingTempFile), then ends the process by its default action as
//   before. Handlers installed later for some of them (Ctrl-C in a folder
//   run, say) take their place while they last.
// SIGKILL cannot be caught: what it leaves is a hidden temporary file, never
// a damaged frame.
class FrameWriterSignals {
public:
    FrameWriterSignals();

private:
    SignalScope ignored_;
    SignalScope cleanup_;
};

} // namespace glim
