/*
 * Hands out a glyph search: the AVX2 kernel when the processor has AVX2 and Portable was not asked
 * for, otherwise the portable one.
 */
#include "glyphs/GlyphKernels.h"

#include "converter/ProcessorFeatures.h"

namespace glim {

GlyphSearchFunction PortableGlyphSearch() noexcept
{
    return kernels::PortableSearch;
}

GlyphSearchFunction PlainGlyphSearch() noexcept
{
    return kernels::PlainSearch;
}

GlyphSearchFunction Avx2GlyphSearch() noexcept
{
    return Processor().avx2 ? kernels::Avx2Search() : nullptr;
}

GlyphSearchFunction GlyphSearchFor(LineKernels kernels) noexcept
{
    // A null AVX2 search falls through to the portable one.
    if (kernels != LineKernels::Portable)
        if (const GlyphSearchFunction wide = Avx2GlyphSearch())
            return wide;
    return PortableGlyphSearch();
}

} // namespace glim
