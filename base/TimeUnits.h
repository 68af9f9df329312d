// Units of time as the program counts them: frame intervals are whole
// milliseconds, in every file, player and export.
#pragma once

namespace glim {

inline constexpr int kMillisecondsPerSecond = 1000;

} // namespace glim
