#pragma once

// The engine's one representation of values in vector registers: the compiler's generic vectors of
// doubles, two lanes (128 bits, SSE2) and four (256 bits, AVX), and their lane masks (all bits set
// where a comparison holds). Arithmetic on them is the IEEE double operation on each lane, the
// same bits as on one double; the few tests that need an instruction of their own take these
// types as they stand.
// Per-sample helpers that must melt into the loops that call them, however large those grow.
#if defined(__GNUC__)
#define TEV_PER_SAMPLE __attribute__((always_inline))
#else
#define TEV_PER_SAMPLE
#endif

#if defined(__GNUC__)
typedef double PairValue __attribute__((vector_size(16)));
typedef long long PairMask __attribute__((vector_size(16)));
typedef double QuadValue __attribute__((vector_size(32)));
typedef long long QuadMask __attribute__((vector_size(32)));
// A quad as it stands in memory at any double's address, for reading consecutive pairs as one.
typedef double UnalignedQuad __attribute__((vector_size(32), aligned(8), may_alias));
// Eight lanes (512 bits, AVX-512), only inside code built for it (BuiltFor<Avx512>), and as they
// stand in memory.
typedef double OctValue __attribute__((vector_size(64)));
typedef double UnalignedOct __attribute__((vector_size(64), aligned(8), may_alias));

// The sign bit of every lane clear, for magnitudes and sign transfers.
constexpr long long kMagnitudeBits = 0x7fffffffffffffffLL;
#endif
