/*
 * Feeds the walk's frames, with their colours, to the sink, asking KeepGoing and telling Starting
 * before each. A last KeepGoing check after the loop means a stop during the last frame still
 * skips Finish.
 */
#include "export/ExportRun.h"

namespace glim {

ExportEnd RunExport(FrameWalk& walk, IFrameSink& sink, const ExportHooks& hooks)
{
    const std::int32_t count = walk.Count();
    for (std::int32_t place = 1; walk.HasNext(); ++place) {
        if (hooks.KeepGoing && !hooks.KeepGoing())
            return ExportEnd::Stopped;
        if (hooks.Starting)
            hooks.Starting(place, count);
        const std::string& text = walk.Next();
        sink.AddFrame(text, walk.Colours());
    }
    if (hooks.KeepGoing && !hooks.KeepGoing())
        return ExportEnd::Stopped;
    sink.Finish();
    return ExportEnd::Complete;
}

} // namespace glim
