/*
 * Keeps at most one frame write in a std::async future. Write first collects the one before
 * through Finish and then starts the next, so written_ moves on only when get returns without
 * throwing.
 */
#include "batch/FrameWriteBehind.h"

#include "frames/FrameFile.h"

#include <utility>

namespace glim {

FrameWriteBehind::~FrameWriteBehind()
{
    // wait, unlike get, does not rethrow, so the destructor never throws the write's error.
    if (inFlight_.valid())
        inFlight_.wait();
}

void FrameWriteBehind::Write(const std::string& folder, std::int32_t n, std::string text,
                             std::optional<ColourGrid> colours)
{
    Finish();
    inFlight_ = std::async(std::launch::async,
                           [folder, n, text = std::move(text), colours = std::move(colours)] {
                               if (colours)
                                   WriteFrameFile(folder, n, text, *colours);
                               else
                                   WriteFrameFile(folder, n, text);
                           });
    inFlightNumber_ = n;
}

void FrameWriteBehind::Finish()
{
    if (!inFlight_.valid())
        return;
    inFlight_.get(); // throws the write's error; the future is spent either way
    // Reached only if get did not throw, so after a failed write written_ stays at the last frame
    // that succeeded.
    written_ = inFlightNumber_;
}

} // namespace glim
