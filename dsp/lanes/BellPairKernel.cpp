#include "dsp/lanes/BellPairKernel.h"

#include "dsp/lanes/CpuFeatures.h"

#ifdef TEV_WIDE_REGISTERS
#include <immintrin.h>

#include "dsp/lanes/VectorValues.h"

// Everything here has internal linkage and includes none of the shared kernel templates: inline
// code compiled in this file for AVX could otherwise be picked by the linker for callers that run
// on processors without it. Hence its own section memory and flush, the same arithmetic as
// SectionStages.h.
namespace
{
#define TEV_AVX __attribute__((target("avx"), always_inline)) inline

// (y + 1e-36) - 1e-36, skipped where every lane is at least 2^-64 or every lane is +0 (there it
// gives y back).
TEV_AVX QuadValue flush(QuadValue y) noexcept
{
    const QuadValue magnitude = (QuadValue)((QuadMask)y & kMagnitudeBits);
    const QuadValue limit = {0x1p-64, 0x1p-64, 0x1p-64, 0x1p-64};
    // Audio takes this branch; marked so, the small values' tests stay out of the loop's way.
    if (__builtin_expect(_mm256_movemask_pd(_mm256_cmp_pd(magnitude, limit, _CMP_GE_OQ)) == 0xF, 1)) return y;
    // +0 in every lane, as in silence: the additions would give it back.
    if (_mm256_testz_si256((__m256i)y, (__m256i)y)) return y;
    return (y + 1e-36) - 1e-36;
}

// Lanes of a where the mask is set, else b.
TEV_AVX QuadValue select(QuadMask m, QuadValue a, QuadValue b) noexcept
{
    return (QuadValue)((m & (QuadMask)a) | (~m & (QuadMask)b));
}

// Element i of the four lanes' arrays (lane order as BellLane lanes).
TEV_AVX QuadValue gather(const double* a, const double* b, const double* c, const double* d, int i) noexcept
{
    return QuadValue{a[i], b[i], c[i], d[i]};
}

struct Memory
{
    QuadValue x1, x2, y1, y2;
    TEV_AVX QuadValue shift(QuadValue x, QuadValue y) noexcept
    {
        y = flush(y);
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
    // The shift of a section that reads only y1: the rest of the memory goes stale until two full
    // shifts rebuild it.
    TEV_AVX QuadValue shiftY1(QuadValue y) noexcept
    {
        y = flush(y);
        y1 = y;
        return y;
    }
    // The shift of a section that reads x1 and y1.
    TEV_AVX QuadValue shiftX1Y1(QuadValue x, QuadValue y) noexcept
    {
        y = flush(y);
        x1 = x;
        y1 = y;
        return y;
    }
    // Keeps the old memory in the lanes the mask leaves out.
    TEV_AVX void keep(QuadMask active, const Memory& old) noexcept
    {
        x1 = select(active, x1, old.x1);
        x2 = select(active, x2, old.x2);
        y1 = select(active, y1, old.y1);
        y2 = select(active, y2, old.y2);
    }
    TEV_AVX void load(double* const (&from)[4]) noexcept
    {
        x1 = gather(from[0], from[1], from[2], from[3], 0);
        x2 = gather(from[0], from[1], from[2], from[3], 1);
        y1 = gather(from[0], from[1], from[2], from[3], 2);
        y2 = gather(from[0], from[1], from[2], from[3], 3);
    }
    TEV_AVX void store(double* const (&to)[4]) const noexcept
    {
        for (int lane = 0; lane < 4; ++lane)
        {
            to[lane][0] = x1[lane];
            to[lane][1] = x2[lane];
            to[lane][2] = y1[lane];
            to[lane][3] = y2[lane];
        }
    }
};

// A lane mask: the first band's lanes when first, the second band's when second.
TEV_AVX QuadMask lanesOf(bool first, bool second) noexcept
{
    const long long a = first ? -1 : 0, b = second ? -1 : 0;
    return QuadMask{a, a, b, b};
}

// In step t the first band's section k works on sample t - k and the second band's on
// t - 4 - k (k = 3 is the subtraction); the second band's input is the first band's output of
// the step before, and the second band's output of sample t - 7 leaves in step t.
struct Bands
{
    // Band-pass: b0, b1, b2, a1, a2; low-pass: b0, a1, dry, wet; high-pass: b0, b1, a1, dry, wet.
    QuadValue bp0, bp1, bp2, bpA1, bpA2, lp0, lpA1, lpDry, lpWet, hp0, hp1, hpA1, hpDry, hpWet, cut;
    Memory bp, lp, hp;
    // Each section's output of the last step, the band outputs, and the band inputs of the last
    // three steps (the subtraction takes the input of its own sample).
    QuadValue p0{}, p1{}, p2{}, out{}, in1{}, in2{}, in3{};

    // Full steps keep every section's whole memory; lean ones only what the sections read, which
    // frees registers in the steady part. Each lane's last two steps are full, so the memory
    // stored at the end is the whole one.
    template <bool Lean> TEV_AVX void step(QuadValue in) noexcept
    {
        const QuadValue y0 = bp.shift(in, bp2 * bp.x2 + bp0 * in + bp1 * bp.x1 - bpA1 * bp.y1 - bpA2 * bp.y2);
        const QuadValue lpY = lp0 * p0 - lpA1 * lp.y1;
        const QuadValue y1 = lpDry * p0 + lpWet * (Lean ? lp.shiftY1(lpY) : lp.shift(p0, lpY));
        const QuadValue hpY = hp0 * p1 + hp1 * hp.x1 - hpA1 * hp.y1;
        const QuadValue y2 = hpDry * p1 + hpWet * (Lean ? hp.shiftX1Y1(p1, hpY) : hp.shift(p1, hpY));
        out = in3 - cut * p2;
        in3 = in2;
        in2 = in1;
        in1 = in;
        p0 = y0;
        p1 = y1;
        p2 = y2;
    }
    // The step's input: sample t of both channels (zero past the end), then the first band's
    // last output.
    TEV_AVX QuadValue input(const double* pairs, int t, int n) const noexcept
    {
        const __m128d x = t < n ? _mm_loadu_pd(pairs + 2 * t) : _mm_setzero_pd();
        return (QuadValue)_mm256_insertf128_pd(_mm256_castpd128_pd256(x),
                                               _mm256_castpd256_pd128((__m256d)out), 1);
    }
    TEV_AVX void output(double* pairs, int t) const noexcept
    {
        if (t >= 7) _mm_storeu_pd(pairs + 2 * (t - 7), _mm256_extractf128_pd((__m256d)out, 1));
    }
    // A step at the ends: the memory of a section whose lanes have no sample stays as it was.
    TEV_AVX void guardedStep(double* pairs, int t, int n) noexcept
    {
        const Memory oldBp = bp, oldLp = lp, oldHp = hp;
        step<false>(input(pairs, t, n));
        bp.keep(lanesOf(t >= 0 && t < n, t - 4 >= 0 && t - 4 < n), oldBp);
        lp.keep(lanesOf(t - 1 >= 0 && t - 1 < n, t - 5 >= 0 && t - 5 < n), oldLp);
        hp.keep(lanesOf(t - 2 >= 0 && t - 2 < n, t - 6 >= 0 && t - 6 < n), oldHp);
        output(pairs, t);
    }
};

__attribute__((target("avx"))) void runPair(double* pairs, int n, BellLane (&l)[4]) noexcept
{
    Bands s;
    s.bp0 = gather(l[0].bp, l[1].bp, l[2].bp, l[3].bp, 0);
    s.bp1 = gather(l[0].bp, l[1].bp, l[2].bp, l[3].bp, 1);
    s.bp2 = gather(l[0].bp, l[1].bp, l[2].bp, l[3].bp, 2);
    s.bpA1 = gather(l[0].bp, l[1].bp, l[2].bp, l[3].bp, 3);
    s.bpA2 = gather(l[0].bp, l[1].bp, l[2].bp, l[3].bp, 4);
    s.lp0 = gather(l[0].lp, l[1].lp, l[2].lp, l[3].lp, 0);
    s.lpA1 = gather(l[0].lp, l[1].lp, l[2].lp, l[3].lp, 1);
    s.lpDry = gather(l[0].lp, l[1].lp, l[2].lp, l[3].lp, 2);
    s.lpWet = gather(l[0].lp, l[1].lp, l[2].lp, l[3].lp, 3);
    s.hp0 = gather(l[0].hp, l[1].hp, l[2].hp, l[3].hp, 0);
    s.hp1 = gather(l[0].hp, l[1].hp, l[2].hp, l[3].hp, 1);
    s.hpA1 = gather(l[0].hp, l[1].hp, l[2].hp, l[3].hp, 2);
    s.hpDry = gather(l[0].hp, l[1].hp, l[2].hp, l[3].hp, 3);
    s.hpWet = gather(l[0].hp, l[1].hp, l[2].hp, l[3].hp, 4);
    s.cut = QuadValue{l[0].cut, l[1].cut, l[2].cut, l[3].cut};
    double* const bpMemory[4] = {l[0].bpMemory, l[1].bpMemory, l[2].bpMemory, l[3].bpMemory};
    double* const lpMemory[4] = {l[0].lpMemory, l[1].lpMemory, l[2].lpMemory, l[3].lpMemory};
    double* const hpMemory[4] = {l[0].hpMemory, l[1].hpMemory, l[2].hpMemory, l[3].hpMemory};
    s.bp.load(bpMemory);
    s.lp.load(lpMemory);
    s.hp.load(hpMemory);

    int t = 0;
    for (; t < 7; ++t)
        s.guardedStep(pairs, t, n);
    for (; t < n - 2; ++t)
    {
        s.step<true>(s.input(pairs, t, n));
        s.output(pairs, t);
    }
    for (; t < n + 7; ++t)
        s.guardedStep(pairs, t, n);

    s.bp.store(bpMemory);
    s.lp.store(lpMemory);
    s.hp.store(hpMemory);
}
} // namespace

void BellPairKernel::run(Avx, double* pairs, int count, BellLane (&lanes)[4]) noexcept
{
    if (count > 0) runPair(pairs, count, lanes);
}

#else

void BellPairKernel::run(Avx, double*, int, BellLane (&)[4]) noexcept {}

#endif
