// The colours a frame shows in unless the user picks others: dark ink on
// light paper, the way the converter reads a picture ('W', its darkest
// shade, covers the most of a cell; a blank is the paper itself). The
// window's drawing, the pictures an export draws, the terminal player and
// the asciicast all start from these two. Colours are 0xAARRGGBB.
#pragma once

#include <cstdint>

namespace glim {

inline constexpr std::uint32_t kDefaultInk = 0xFF000000;
inline constexpr std::uint32_t kDefaultPaper = 0xFFFFFFFF;

} // namespace glim
