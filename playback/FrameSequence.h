// How a frame sequence is walked: what frame n's file is called, and which
// number comes after the one shown last.
#pragma once

#include <cstdint>
#include <string>

namespace glim {

// Full path of frame n inside folder.
std::string FrameFilePath(const std::string& folder, int32_t n);

// The number after index in a sequence of count frames: index + 1, or 1 once
// that passes count. Written so that it cannot overflow.
int32_t NextFrameIndex(int32_t index, int32_t count) noexcept;

} // namespace glim
