// gzip data inflated in memory, as console fonts are installed. The output is
// capped: the input is outside data, and a small file can claim a huge one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace glim {

// The inflated bytes of one gzip member, at most maxBytes of them. Data that
// does not start with the gzip magic is returned as it is (a font installed
// uncompressed). Throws EInvalidFont when the stream is damaged, ends early
// or inflates past maxBytes.
std::vector<std::uint8_t> Gunzip(std::span<const std::uint8_t> data, std::size_t maxBytes);

} // namespace glim
