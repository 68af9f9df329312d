// The glyph searches: code that finds, for one cell's features, the glyph of
// a table with the least GlyphCost, the first of equal ones. Every search
// gives the same glyph; they differ only in speed. The processor is probed
// once (converter/ProcessorFeatures), as for the line kernels.
#pragma once

#include "converter/LineKernels.h"
#include "glyphs/FeatureGrid.h"
#include "glyphs/GlyphTable.h"

namespace glim {

// Returns the glyph's index in the table. The cell's features lie in
// 0..kMaxFeature.
using GlyphSearchFunction = int (*)(const GlyphTable& table, const CellFeatures& cell);

// The search `kernels` picks: the widest the processor has unless told
// Portable (AVX-512 has no search of its own: AVX2's serves there).
GlyphSearchFunction GlyphSearchFor(LineKernels kernels) noexcept;

// Each search on its own; null when the processor lacks its instructions.
GlyphSearchFunction PortableGlyphSearch() noexcept;
GlyphSearchFunction Avx2GlyphSearch() noexcept;

// The search written plainly, glyph by glyph: what the others must give.
GlyphSearchFunction PlainGlyphSearch() noexcept;

namespace kernels {
// The searches themselves; only GlyphKernels.cpp calls them, after probing.
// The portable one uses SSE2 where the compiler targets it (every x86-64).
int PortableSearch(const GlyphTable& table, const CellFeatures& cell);
int PlainSearch(const GlyphTable& table, const CellFeatures& cell);
// Null when not built for this architecture.
GlyphSearchFunction Avx2Search() noexcept;
} // namespace kernels

} // namespace glim
