// What the processor offers beyond the x86-64 baseline, probed once. The
// converter's line kernels and the glyph search choose their code by it.
#pragma once

namespace glim {

struct ProcessorFeatures {
    bool avx2 = false;
    // AVX-512 F, BW, VL and VBMI together.
    bool avx512Vbmi = false;
};

const ProcessorFeatures& Processor() noexcept;

} // namespace glim
