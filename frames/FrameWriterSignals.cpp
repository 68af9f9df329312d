#include "frames/FrameWriterSignals.h"

namespace glim {

FrameWriterSignals::FrameWriterSignals() : ignored_({SIGXFSZ}, SIG_IGN, 0) {}

} // namespace glim
