// FFmpeg's own messages would come before our one error line; the library
// is kept silent from the first use of it on.
#pragma once

namespace glim::media {

void SilenceFfmpegOnce();

} // namespace glim::media
