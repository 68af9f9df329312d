/*
 * Sets FFmpeg's process-wide log level to quiet exactly once, even from several threads.
 */
#include "media/FfmpegLog.h"

extern "C" {
#include <libavutil/log.h>
}

#include <mutex>

namespace glim::media {

void SilenceFfmpegOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

} // namespace glim::media
