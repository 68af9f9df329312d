#include "converter/LineKernels.h"

#include "converter/KernelTables.h"

namespace glim {

namespace {

struct ProcessorFeatures {
    bool avx2 = false;
    bool avx512Vbmi = false;
};

ProcessorFeatures Probe() noexcept
{
    ProcessorFeatures features;
#if defined(__x86_64__)
    __builtin_cpu_init();
    features.avx2 = __builtin_cpu_supports("avx2") != 0;
    features.avx512Vbmi = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi");
#endif
    return features;
}

const ProcessorFeatures& Processor() noexcept
{
    static const ProcessorFeatures features = Probe();
    return features;
}

} // namespace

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
        if (const WideShadeLineFunction widest = Avx512ShadeLineFor(resolution, calcMedian))
            return widest;
        return Avx2ShadeLineFor(resolution, calcMedian);
    case LineKernels::Avx2:
        return Avx2ShadeLineFor(resolution, calcMedian);
    case LineKernels::Portable:
        break;
    }
    return nullptr;
}

} // namespace glim
