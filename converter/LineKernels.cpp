/*
 * Picks line kernels: a wide kind is offered only when the probed processor has its instructions;
 * its kernel table then decides by resolution and mean setting.
 */
#include "converter/LineKernels.h"

#include "converter/KernelTables.h"
#include "converter/ProcessorFeatures.h"

namespace glim {

WideShadeLineFunction Avx512ShadeLineFor(std::int64_t resolution, bool calcMedian) noexcept
{
    return Processor().avx512Vbmi ? kernels::Avx512Line(resolution, calcMedian) : nullptr;
}

WideShadeLineFunction Avx2ShadeLineFor(std::int64_t resolution, bool calcMedian) noexcept
{
    return Processor().avx2 ? kernels::Avx2Line(resolution, calcMedian) : nullptr;
}

PortableShadeLineFunction PortableShadeLineFor(std::int64_t resolution, bool calcMedian) noexcept
{
    return kernels::PortableLine(resolution, calcMedian);
}

WideShadeLineFunction WideShadeLineFor(LineKernels kernels, std::int64_t resolution, bool calcMedian) noexcept
{
    switch (kernels) {
    case LineKernels::Fastest:
        // Fastest falls back to AVX2 when AVX-512 is absent or cannot serve, as for resolution 6.
        if (const WideShadeLineFunction widest = Avx512ShadeLineFor(resolution, calcMedian))
            return widest;
        return Avx2ShadeLineFor(resolution, calcMedian);
    case LineKernels::Avx2:
        return Avx2ShadeLineFor(resolution, calcMedian);
    case LineKernels::Portable:
        // Portable gets null, so the portable kernel writes the whole line.
        break;
    }
    return nullptr;
}

} // namespace glim
