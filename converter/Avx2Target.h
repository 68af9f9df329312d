// The x86-64 vector intrinsics and the attribute that compiles one
// function for AVX2, for the kernels that the line kernels pick at run
// time; the rest of the program keeps the baseline instruction set.
#pragma once

#if defined(__x86_64__)
#include <immintrin.h>
#define GLIM_AVX2_TARGET __attribute__((target("avx2")))
#endif
