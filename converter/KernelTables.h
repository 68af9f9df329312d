// Inside the line kernels: each kernel file's table of functions by
// resolution and mean setting. They do not look at the processor; only
// LineKernels.cpp calls them, after it has.
#pragma once

#include "converter/LineKernels.h"

namespace glim::kernels {

// Null where the kind does not serve the resolution, or was not built for
// this architecture.
WideShadeLineFunction Avx512Line(std::int64_t resolution, bool calcMedian) noexcept;
WideShadeLineFunction Avx2Line(std::int64_t resolution, bool calcMedian) noexcept;
PortableShadeLineFunction PortableLine(std::int64_t resolution, bool calcMedian) noexcept;

} // namespace glim::kernels
