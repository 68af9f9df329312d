/*
 * Probes AVX2 and the AVX-512 F/BW/VL/VBMI set on x86-64; on other targets both flags stay false.
 */
#include "converter/ProcessorFeatures.h"

namespace glim {

namespace {

ProcessorFeatures Probe() noexcept
{
    ProcessorFeatures features;
#if defined(__x86_64__)
    __builtin_cpu_init();
    features.avx2 = __builtin_cpu_supports("avx2") != 0;
    // Set only when all four are supported.
    features.avx512Vbmi = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi");
#endif
    return features;
}

} // namespace

const ProcessorFeatures& Processor() noexcept
{
    // A function-local static is initialised once, so later calls return the same result without
    // probing again.
    static const ProcessorFeatures features = Probe();
    return features;
}

} // namespace glim
