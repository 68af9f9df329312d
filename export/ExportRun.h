// One export: the walk's frames into a sink, one at a time, with the
// caller's hooks to show progress and to stop between two frames.
#pragma once

#include "export/FrameWalk.h"
#include "export/IFrameSink.h"

#include <cstdint>
#include <functional>

namespace glim {

struct ExportHooks {
    // Asked before each frame; false stops the export there.
    std::function<bool()> KeepGoing;
    // Told before each frame: its place in the export (1-based) and the count.
    std::function<void(std::int32_t place, std::int32_t count)> Starting;
};

enum class ExportEnd { Complete, Stopped };

// Finishes the sink only when every frame went in.
ExportEnd RunExport(FrameWalk& walk, IFrameSink& sink, const ExportHooks& hooks);

} // namespace glim
