// The equaliser module's chain over one channel, over two channels side by side in the lanes of
// 128-bit registers, and over two modules in series in the four lanes of 256-bit registers: each
// section a kernel in a pipeline where its state allows, section by section where it does not.
#include "dsp/modules/OroModuleKernels.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

#include "dsp/circuits/AmplifierBlock.h"
#include "dsp/modules/BandPlan.h"
#include "dsp/circuits/CircuitModels.h"
#include "dsp/lanes/LanePair.h"
#include "dsp/lanes/ScopedKernel.h"
#include "dsp/filters/SectionPipeline.h"

namespace
{
constexpr int maxBlock = kMaxLaneBlock;

// Sample i of one block per lane.
inline void laneAt(double& v, const double* const* blocks, int i) noexcept
{
    v = blocks[0][i];
}

#ifdef TEV_LANE_PAIR
inline void laneAt(LanePair& v, const double* const* blocks, int i) noexcept
{
    v = Lanes<LanePair>::of(blocks[0][i], blocks[1][i]);
}
#endif

// The bands a module runs: none while its processing is switched off.
inline int bandsOf(const OroState& m) noexcept
{
    return m.proc ? m.bandCode : 0;
}

template <typename M, typename... Rest> M& firstOf(M& first, Rest&...) noexcept
{
    return first;
}

// Stages as one pipeline over the block in place, built for the instruction set (on lane pairs
// with Avx: the same 128-bit operations in AVX's three-operand encoding, fewer register copies and
// spills, the same values bit for bit). One channel runs as the file is built. Lane quads take
// AVX-512VL's encoding where the processor has it: the same 256-bit operations with 32 registers,
// so the memories and coefficients of a pipeline of four sections stay in registers.
template <typename Arch, typename V, typename... Stages>
void pipelineInPlace(Arch, V* buffer, int count, Stages&... stages) noexcept
{
    if constexpr (std::is_same<V, double>::value)
        runPipeline(buffer, buffer, count, stages...);
#ifdef TEV_WIDE_REGISTERS
    else if constexpr (std::is_same<V, LaneQuad>::value)
    {
        if (CpuFeatures::widestVectors())
            BuiltFor<Avx512>::run([&](Avx512) { runPipeline(buffer, buffer, count, stages...); });
        else
            BuiltFor<Arch>::run([&](Arch) { runPipeline(buffer, buffer, count, stages...); });
    }
#endif
    else
        BuiltFor<Arch>::run([&](Arch) { runPipeline(buffer, buffer, count, stages...); });
}

// A band's gain over a block, as lanes read in sample order, while a ramp runs.
template <typename V> struct RampedGain
{
    TEV_PER_SAMPLE V next() noexcept { return values[index++]; }
    const V* values;
    int index = 0;
};

// A band's gain once every ramp has ended: one value for the whole block.
template <typename V> struct SettledGain
{
    TEV_PER_SAMPLE V next() const noexcept { return value; }
    V value;
};

// Which lanes take a band's result: every lane, or (where the lanes' modules select different
// bands) the lanes of a mask, the others keeping their input as it is.
struct AllLanes
{
    template <typename V> TEV_PER_SAMPLE V operator()(V, V y) const noexcept { return y; }
};

template <typename V> struct SomeLanes
{
    // Whether each lane takes the result.
    template <typename... Taken>
    explicit SomeLanes(Taken... taken) noexcept : mask{(taken ? -1LL : 0LL)...}
    {
    }
    TEV_PER_SAMPLE V operator()(V x, V y) const noexcept { return choose(mask, y, x); }
    typename V::Mask mask;
};

// The last step of a band: y = x - (1 - g) b, with x the band's input sample, read from the
// block before the pipeline writes the result over it; Cut gives 1 - g, Keep the lanes it reaches.
template <typename V, typename Cut, typename Keep> struct SubtractStage
{
    TEV_PER_SAMPLE V operator()(V b) noexcept
    {
        // By reference: a copy of a lane quad goes through memory in two halves, which the whole
        // load after it then waits for.
        const V& x = input[index++];
        return keep(x, x - cut.next() * b);
    }
    const V* input;
    Cut cut;
    Keep keep;
    int index = 0;
};

// A band whose sections no pipeline covers: each lane's band output, a section at a time, is
// subtracted from the block.
template <typename V, typename Cut, typename Keep, typename... Band>
void subtractPerLane(V* buffer, int count, Cut cut, Keep keep, Band&... bands) noexcept
{
    assert(count <= maxBlock);
    const auto output = [](const double* x, double* y, int n, auto& band) { band.processInto(x, y, n); };
    forEachPiece(count, kFallbackPiece,
                 [&](int at, int n)
                 {
                     V b[kFallbackPiece];
                     eachLane(buffer + at, b, n, output, bands...);
                     for (int i = 0; i < n; ++i)
                         buffer[at + i] = keep(buffer[at + i], buffer[at + i] - cut.next() * b[i]);
                 });
}

// A bell band (band-pass, low-pass mix, high-pass mix) subtracted from the block in place.
template <typename Arch, typename V, typename Cut, typename Keep, typename... Band>
void bellBand(Arch arch, V* buffer, int count, Cut cut, Keep keep, Band&... bands) noexcept
{
    using LowPass = MixStage<OnePoleKernel<V>>;
    using HighPass = MixStage<FirstOrderKernel<V>>;
    if (BiquadKernel<V>::fits(bands.bandPass...) && LowPass::fits(bands.lowPass...) &&
        HighPass::fits(bands.highPass...))
    {
        auto bp = scopedKernel<BiquadKernel<V>>(bands.bandPass...);
        auto lp = scopedKernel<LowPass>(bands.lowPass...);
        auto hp = scopedKernel<HighPass>(bands.highPass...);
        SubtractStage<V, Cut, Keep> subtract{buffer, cut, keep};
        pipelineInPlace(arch, buffer, count, *bp, *lp, *hp, subtract);
        return;
    }
    subtractPerLane(buffer, count, cut, keep, bands...);
}

// The high and mid bells in one pass of the 256-bit kernel; false where it does not apply (one
// channel, a ramp running, a section the kernel does not cover, no such registers).
template <typename Arch, typename V, typename Cut, typename... Module>
bool bellPair(Arch, V*, int, Cut, Cut, Module&...) noexcept
{
    return false;
}

#ifdef TEV_WIDE_REGISTERS
// The high and mid bells of both channels in one pass: the four band-channels sit in the lanes of
// a lane quad (high left, high right, mid left, mid right), the mid bells running four steps behind
// the high ones, so that their recursions advance side by side. In step t the high bells' section
// k works on sample t - k and the mid bells' on t - 4 - k (k = 3 is the subtraction); the mid bells'
// input is the high bells' output of the step before, and the mid bells' output of sample t - 7
// leaves in step t. Per lane the operations are those of the bands run one after the other.
struct BellPairStages
{
    BiquadKernel<LaneQuad> bp;
    MixStage<OnePoleKernel<LaneQuad>> lp;
    MixStage<FirstOrderKernel<LaneQuad>> hp;
    LaneQuad cut;
    // Each section's output of the last step, the band outputs, and the band inputs of the last
    // three steps (the subtraction takes the input of its own sample).
    LaneQuad p0 = 0.0, p1 = 0.0, p2 = 0.0, out = 0.0, in1 = 0.0, in2 = 0.0, in3 = 0.0;

    // Lean steps keep only the memory the sections read; each lane's last two steps are full.
    template <bool Lean> TEV_PER_SAMPLE void step(LaneQuad in) noexcept
    {
        const LaneQuad y0 = bp(in);
        const LaneQuad y1 = Lean ? lp.lean(p0) : lp(p0);
        const LaneQuad y2 = Lean ? hp.lean(p1) : hp(p1);
        out = in3 - cut * p2;
        in3 = in2;
        in2 = in1;
        in1 = in;
        p0 = y0;
        p1 = y1;
        p2 = y2;
    }
    // The step's input: sample t of both channels (zero past the end), then the high bells' last
    // output.
    TEV_PER_SAMPLE LaneQuad input(const LanePair* x, int t, int n) const noexcept
    {
        const LanePair now = t < n ? x[t] : LanePair(0.0);
        return LaneQuad(QuadValue{now.v[0], now.v[1], out.v[0], out.v[1]});
    }
    TEV_PER_SAMPLE void output(LanePair* x, int t) const noexcept
    {
        if (t >= 7) x[t - 7] = Lanes<LanePair>::of(out.v[2], out.v[3]);
    }
    // The memory of a section whose lanes have no sample in this step stays as it was.
    TEV_PER_SAMPLE static void keep(SectionMemory<LaneQuad>& now, const SectionMemory<LaneQuad>& old, int t,
                                    int n, int k) noexcept
    {
        const bool high = t - k >= 0 && t - k < n, mid = t - 4 - k >= 0 && t - 4 - k < n;
        const long long a = high ? -1 : 0, b = mid ? -1 : 0;
        const QuadMask active = {a, a, b, b};
        now.x1 = choose(active, now.x1, old.x1);
        now.x2 = choose(active, now.x2, old.x2);
        now.y1 = choose(active, now.y1, old.y1);
        now.y2 = choose(active, now.y2, old.y2);
    }
    TEV_PER_SAMPLE void guardedStep(LanePair* x, int t, int n) noexcept
    {
        const SectionMemory<LaneQuad> oldBp = bp, oldLp = lp.section, oldHp = hp.section;
        step<false>(input(x, t, n));
        keep(bp, oldBp, t, n, 0);
        keep(lp.section, oldLp, t, n, 1);
        keep(hp.section, oldHp, t, n, 2);
        output(x, t);
    }
    TEV_PER_SAMPLE void run(LanePair* x, int n) noexcept
    {
        int t = 0;
        for (; t < 7; ++t)
            guardedStep(x, t, n);
        for (; t < n - 2; ++t)
        {
            step<true>(input(x, t, n));
            output(x, t);
        }
        for (; t < n + 7; ++t)
            guardedStep(x, t, n);
    }
};

bool bellPair(Avx, LanePair* buffer, int count, SettledGain<LanePair> highCut, SettledGain<LanePair> midCut,
              OroState& left, OroState& right) noexcept
{
    for (BellBand OroState::*band : {&OroState::highBell, &OroState::midBell})
        if (!BiquadKernel<double>::fits((left.*band).bandPass, (right.*band).bandPass) ||
            !MixStage<OnePoleKernel<double>>::fits((left.*band).lowPass, (right.*band).lowPass) ||
            !MixStage<FirstOrderKernel<double>>::fits((left.*band).highPass, (right.*band).highPass))
            return false;
    if (count <= 0) return true;
    BellBand &hl = left.highBell, &hr = right.highBell, &ml = left.midBell, &mr = right.midBell;
    auto bp = scopedKernel<BiquadKernel<LaneQuad>>(hl.bandPass, hr.bandPass, ml.bandPass, mr.bandPass);
    auto lp = scopedKernel<MixStage<OnePoleKernel<LaneQuad>>>(hl.lowPass, hr.lowPass, ml.lowPass, mr.lowPass);
    auto hp = scopedKernel<MixStage<FirstOrderKernel<LaneQuad>>>(hl.highPass, hr.highPass, ml.highPass, mr.highPass);
    const LaneQuad cut = Lanes<LaneQuad>::of(Lanes<LanePair>::get(highCut.value, 0), Lanes<LanePair>::get(highCut.value, 1),
                                             Lanes<LanePair>::get(midCut.value, 0), Lanes<LanePair>::get(midCut.value, 1));
    const auto run = [&](auto)
    {
        BellPairStages stages{*bp, *lp, *hp, cut};
        stages.run(buffer, count);
        *bp = stages.bp;
        *lp = stages.lp;
        *hp = stages.hp;
    };
    // AVX-512VL's encoding where the processor has it: 32 registers hold the three sections.
    if (CpuFeatures::widestVectors())
        BuiltFor<Avx512>::run(run);
    else
        BuiltFor<Avx>::run(run);
    return true;
}
#endif

template <typename Section, typename Arch, typename V, typename Cut, typename Keep, typename... Band>
bool shelfPipeline(Arch arch, V* buffer, int count, Cut cut, Keep keep, Band&... bands) noexcept
{
    using Second = MixStage<Section>;
    if (!Section::fits(bands.main...) || !Second::fits(bands.second...)) return false;
    auto main = scopedKernel<Section>(bands.main...);
    auto second = scopedKernel<Second>(bands.second...);
    SubtractStage<V, Cut, Keep> subtract{buffer, cut, keep};
    pipelineInPlace(arch, buffer, count, *main, *second, subtract);
    return true;
}

// A shelf band (main section, then the mix section) subtracted from the block in place.
template <typename Arch, typename V, typename Cut, typename Keep, typename... Band>
void shelfBand(Arch arch, V* buffer, int count, Cut cut, Keep keep, Band&... bands) noexcept
{
    const FilterType type = firstOf(bands...).main.type;
    if (((type == bands.main.type) && ...) &&
        (type == FilterType::OnePoleLowPass
             ? shelfPipeline<OnePoleKernel<V>>(arch, buffer, count, cut, keep, bands...)
             : shelfPipeline<FirstOrderKernel<V>>(arch, buffer, count, cut, keep, bands...)))
        return;
    subtractPerLane(buffer, count, cut, keep, bands...);
}

// Not an instruction set: the bands a section at a time, for pieces of a few samples, where a
// pipeline's loads, stores and fill cost more than its steps.
struct OneSection
{
};

template <typename V, typename Cut, typename Keep, typename... Band>
void bellBand(OneSection, V* buffer, int count, Cut cut, Keep keep, Band&... bands) noexcept
{
    subtractPerLane(buffer, count, cut, keep, bands...);
}

template <typename V, typename Cut, typename Keep, typename... Band>
void shelfBand(OneSection, V* buffer, int count, Cut cut, Keep keep, Band&... bands) noexcept
{
    subtractPerLane(buffer, count, cut, keep, bands...);
}

// Used only where lanes pair modules: a build without lane pairs never calls them.
[[maybe_unused]] void clearMemory(ShelfBand& b) noexcept
{
    b.main.clear();
    b.second.clear();
}

[[maybe_unused]] void clearMemory(BellBand& b) noexcept
{
    b.bandPass.clear();
    b.lowPass.clear();
    b.highPass.clear();
}

// run(keep, bands...) with the band of every lane whose module selects it (bit of bandCode).
// Where only some do, the others run a copy of a selected one from silence, which leaves their own
// band's memory as it was, and keep their input: each lane gets what its module alone gives.
template <typename V, typename Band, typename Run, typename... Module, size_t... I>
void onSelectedBands(V, Band OroState::*band, int bit, Run&& run, std::index_sequence<I...>,
                     Module&... m) noexcept
{
    const bool selected[] = {(bandsOf(m) & bit) != 0 ...};
    if ((((bandsOf(m) & bit) != 0) && ...))
    {
        run(AllLanes{}, m.*band...);
        return;
    }
    Band* const own[] = {&(m.*band)...};
    int model = 0;
    while (model < static_cast<int>(sizeof...(Module)) && !selected[model])
        ++model;
    if (model == static_cast<int>(sizeof...(Module))) return;
    if constexpr (sizeof...(Module) > 1)
    {
        Band spare = *own[model];
        clearMemory(spare);
        run(SomeLanes<V>(selected[I]...), (selected[I] ? *own[I] : spare)...);
    }
}

// A transformer's low-pass and high-pass sections as kernels, loaded from the modules of the
// lanes and stored back to them.
template <typename V, FilterSection OroState::*LowPass, FilterSection OroState::*HighPass>
struct TransformerKernels
{
    template <typename... Module>
    explicit TransformerKernels(const Module&... m) noexcept : lp(m.*LowPass...), hp(m.*HighPass...)
    {
    }
    template <typename... Module> static bool fits(const Module&... m) noexcept
    {
        return OnePoleKernel<V>::fits(m.*LowPass...) && FirstOrderKernel<V>::fits(m.*HighPass...);
    }
    template <typename... Module> void store(Module&... m) const noexcept
    {
        lp.store(m.*LowPass...);
        hp.store(m.*HighPass...);
    }
    OnePoleKernel<V> lp;
    FirstOrderKernel<V> hp;
};

// The input transformer model on one sample: hi + shape(lo) of the two 50 Hz sections.
template <typename V>
struct InputTransformerStage : TransformerKernels<V, &OroState::inputLowPass, &OroState::inputHighPass>
{
    using TransformerKernels<V, &OroState::inputLowPass, &OroState::inputHighPass>::TransformerKernels;
    TEV_PER_SAMPLE V operator()(V x) noexcept
    {
        const V lo = this->lp(x);
        const V hi = this->hp(x);
        return hi + transformerShape(lo);
    }
    TEV_PER_SAMPLE V lean(V x) noexcept
    {
        const V lo = this->lp.lean(x);
        const V hi = this->hp.lean(x);
        return hi + transformerShape(lo);
    }
};

// The output transformer model: the same at 30 Hz on a twentieth of the level, times 20.
template <typename V>
struct OutputTransformerStage : TransformerKernels<V, &OroState::outputLowPass, &OroState::outputHighPass>
{
    using TransformerKernels<V, &OroState::outputLowPass, &OroState::outputHighPass>::TransformerKernels;
    TEV_PER_SAMPLE V operator()(V x) noexcept
    {
        const V s = 0.05 * x;
        const V lo = this->lp(s);
        const V hi = this->hp(s);
        return (hi + transformerShape(lo)) * 20.0;
    }
    TEV_PER_SAMPLE V lean(V x) noexcept
    {
        const V s = 0.05 * x;
        const V lo = this->lp.lean(s);
        const V hi = this->hp.lean(s);
        return (hi + transformerShape(lo)) * 20.0;
    }
};

#ifdef TEV_WIDE_REGISTERS
// The first modules' input transformers (lanes 0 and 1) beside the second modules' output
// transformers (lanes 2 and 3) in one 256-bit stage: the same sections and shape, the output's
// twentieth before and times 20 after, by 1 on the input's lanes (exact, so each lane gets what its
// own stage gives).
struct TransformerQuadStage
{
    TransformerQuadStage(const OroState& a, const OroState& b, const OroState& c, const OroState& d) noexcept
        : lp(a.inputLowPass, b.inputLowPass, c.outputLowPass, d.outputLowPass),
          hp(a.inputHighPass, b.inputHighPass, c.outputHighPass, d.outputHighPass)
    {
    }
    static bool fits(const OroState& a, const OroState& b, const OroState& c, const OroState& d) noexcept
    {
        return OnePoleKernel<LaneQuad>::fits(a.inputLowPass, b.inputLowPass, c.outputLowPass, d.outputLowPass) &&
               FirstOrderKernel<LaneQuad>::fits(a.inputHighPass, b.inputHighPass, c.outputHighPass,
                                                d.outputHighPass);
    }
    void store(OroState& a, OroState& b, OroState& c, OroState& d) const noexcept
    {
        lp.store(a.inputLowPass, b.inputLowPass, c.outputLowPass, d.outputLowPass);
        hp.store(a.inputHighPass, b.inputHighPass, c.outputHighPass, d.outputHighPass);
    }
    TEV_PER_SAMPLE LaneQuad operator()(LaneQuad x) noexcept
    {
        const LaneQuad s = before() * x;
        const LaneQuad lo = lp(s);
        const LaneQuad hi = hp(s);
        return (hi + transformerShape(lo)) * after();
    }
    TEV_PER_SAMPLE LaneQuad lean(LaneQuad x) noexcept
    {
        const LaneQuad s = before() * x;
        const LaneQuad lo = lp.lean(s);
        const LaneQuad hi = hp.lean(s);
        return (hi + transformerShape(lo)) * after();
    }
    TEV_PER_SAMPLE static LaneQuad before() noexcept { return LaneQuad(QuadValue{1.0, 1.0, 0.05, 0.05}); }
    TEV_PER_SAMPLE static LaneQuad after() noexcept { return LaneQuad(QuadValue{1.0, 1.0, 20.0, 20.0}); }
    OnePoleKernel<LaneQuad> lp;
    FirstOrderKernel<LaneQuad> hp;
};
#endif

// The amplifier model as a pipeline stage, noting whether a sample reached the limiter's knee.
template <typename V> struct AmplifierStage
{
    TEV_PER_SAMPLE V operator()(V x) noexcept { return amplifierModel(x, k, bias, kneeReached); }
    V k, bias;
    bool kneeReached = false;
};

#ifdef TEV_WIDE_REGISTERS
// Where the memory of one section of a lane quad lives in each lane: the section of the lane's own
// module, or none for a lane whose module does not select the band (its copy starts from silence and
// is never stored). Lanes go in halves: 0 and 1 (the first modules), 2 and 3 (the second modules).
// Over eight lanes (V LaneOct, two stages side by side) the parts are the quarters.
template <typename Kernel, typename V = LaneQuad> struct HomedKernel
{
    Kernel kernel;
    FilterSection* home[Lanes<V>::width];

    static SectionMemory<V>& memoryOf(SectionMemory<V>& k) noexcept { return k; }
    template <typename S> static SectionMemory<V>& memoryOf(MixStage<S>& k) noexcept { return k.section; }
    // The lanes of the part (a half, or a quarter over eight lanes) from the homes (0 where none),
    // the others as they are. In place: no vector goes by value through a function that is not
    // built for its instruction set.
    template <int Half> TEV_PER_SAMPLE void loadInto(QuadValue& v, double FilterSection::*field) const noexcept
    {
        const double first = home[2 * Half] ? home[2 * Half]->*field : 0.0;
        const double second = home[2 * Half + 1] ? home[2 * Half + 1]->*field : 0.0;
        const QuadValue fresh = {first, second, first, second};
        if constexpr (Half == 0)
            v = __builtin_shufflevector(fresh, v, 0, 1, 6, 7);
        else
            v = __builtin_shufflevector(v, fresh, 0, 1, 6, 7);
    }
    template <int Part> TEV_PER_SAMPLE void loadInto(OctValue& v, double FilterSection::*field) const noexcept
    {
        for (int lane = 2 * Part; lane < 2 * Part + 2; ++lane)
            v[lane] = home[lane] ? home[lane]->*field : 0.0;
    }
    template <int Part> TEV_PER_SAMPLE void load() noexcept
    {
        SectionMemory<V>& m = memoryOf(kernel);
        loadInto<Part>(m.x1.v, &FilterSection::x1);
        loadInto<Part>(m.x2.v, &FilterSection::x2);
        loadInto<Part>(m.y1.v, &FilterSection::y1);
        loadInto<Part>(m.y2.v, &FilterSection::y2);
    }
    template <int Part> TEV_PER_SAMPLE void store() noexcept
    {
        const SectionMemory<V>& m = memoryOf(kernel);
        for (int lane = 2 * Part; lane < 2 * Part + 2; ++lane)
            if (FilterSection* s = home[lane])
            {
                s->x1 = m.x1.v[lane];
                s->x2 = m.x2.v[lane];
                s->y1 = m.y1.v[lane];
                s->y2 = m.y2.v[lane];
            }
    }
    template <bool Lean> TEV_PER_SAMPLE V operator()(V x) noexcept { return pipeline_detail::step<Lean>(kernel, x); }
};

template <typename Kernel, typename... S> HomedKernel<Kernel> homedKernel(S&... s) noexcept
{
    return {Kernel(s...), {&s...}};
}

// A band of both modules of both channels as one stage: its sections in series, then x - (1 - g) b
// on the lanes whose modules select the band, the others keeping x. A lane that does not select it
// runs a copy of a selecting lane's sections, from silence, that is never stored. Over eight lanes
// (V LaneOct), two such bands side by side.
template <typename V, typename... Kernels> struct BandStage
{
    using Mask = std::conditional_t<std::is_same<V, LaneOct>::value, OctMask, QuadMask>;
    std::tuple<HomedKernel<Kernels, V>...> sections;
    V cut;
    Mask keep;

    template <bool Lean> TEV_PER_SAMPLE V run(V x) noexcept
    {
        return runSections<Lean>(x, std::index_sequence_for<Kernels...>());
    }
    template <bool Lean, size_t... I> TEV_PER_SAMPLE V runSections(V x, std::index_sequence<I...>) noexcept
    {
        V b = x;
        ((b = std::get<I>(sections).template operator()<Lean>(b)), ...);
        return choose(keep, x - cut * b, x);
    }
    template <int Part> TEV_PER_SAMPLE void load() noexcept
    {
        loadSections<Part>(std::index_sequence_for<Kernels...>());
    }
    template <int Part> TEV_PER_SAMPLE void store() noexcept
    {
        storeSections<Part>(std::index_sequence_for<Kernels...>());
    }
    template <int Part, size_t... I> TEV_PER_SAMPLE void loadSections(std::index_sequence<I...>) noexcept
    {
        (std::get<I>(sections).template load<Part>(), ...);
    }
    template <int Part, size_t... I> TEV_PER_SAMPLE void storeSections(std::index_sequence<I...>) noexcept
    {
        (std::get<I>(sections).template store<Part>(), ...);
    }
};
template <typename... Kernels> using QuadBandStage = BandStage<LaneQuad, Kernels...>;

// The amplifier model as a stage of FusedQuadChain: its output in step t is the model on its input
// of step t - 2 (all it takes is the input of the step before), so that it takes two steps'
// samples in one 512-bit register every other step. After a block that reached the limiter's knee
// it bends every sample without a test (the limiter leaves a sample below the knee as it is), as
// the amplifier over a whole block does (Bend); otherwise it tests each step. The same values
// either way; each form is built on its own.
template <bool Bend> struct FusedAmplifier
{
    LaneQuad k, bias;
    bool on;
    LaneQuad held = 0.0, pending = 0.0;
    QuadMask knee = {};
    bool kneeReached = false;

    template <typename V, typename Mask> TEV_PER_SAMPLE V model(V x, V kw, V biasw, Mask& above) noexcept
    {
        if constexpr (Bend)
        {
            const V y = amplifierCompress(x, kw, biasw);
            amplifierMarkKnee(y, above);
            return amplifierBend(y);
        }
        return amplifierModel(x, kw, biasw, kneeReached);
    }
    TEV_PER_SAMPLE LaneQuad operator()(int t, LaneQuad in) noexcept
    {
        if (!on) return std::exchange(pending, in);
        if ((t & 1) == 0)
        {
            pending = in;
            return held;
        }
        const LaneOct both(__builtin_shufflevector(pending.v, in.v, 0, 1, 2, 3, 4, 5, 6, 7));
        const LaneOct kw(__builtin_shufflevector(k.v, k.v, 0, 1, 2, 3, 0, 1, 2, 3));
        const LaneOct biasw(__builtin_shufflevector(bias.v, bias.v, 0, 1, 2, 3, 0, 1, 2, 3));
        OctMask above = {};
        const LaneOct y = model(both, kw, biasw, above);
        knee |= __builtin_shufflevector(above, above, 0, 1, 2, 3) |
                __builtin_shufflevector(above, above, 4, 5, 6, 7);
        held = LaneQuad(__builtin_shufflevector(y.v, y.v, 4, 5, 6, 7));
        return LaneQuad(__builtin_shufflevector(y.v, y.v, 0, 1, 2, 3));
    }
    // Whether some sample reached the knee, once the block has run.
    bool reached() const noexcept { return kneeReached || knee[0] || knee[1] || knee[2] || knee[3]; }
};

// The whole of two modules in series, for both channels, as one pipeline over lane quads: the first
// modules in lanes 0 and 1, the second in lanes 2 and 3, fed with the first ones' output of the step
// before. Nine steps deep: the transformers (the first modules' input transformer beside the second
// modules' output transformer, as TransformerQuadStage), the front (DC blocker and roll-off pair),
// the five bands, the output gain, and the amplifier two steps after it. In step t stage k works
// on sample t - k of the first modules and t - k - 9 of the second, and the transformers take the
// second modules' sample t - 19. A stage's memory of a lane half is loaded in the step that takes
// its first sample and stored in the step that takes its last, so the lanes that have no sample
// yet, or none left, compute values nobody keeps. Per lane the operations are those of the stages
// one after the other, so the result is the same bit for bit. Run in turns, the two modules need a
// whole piece between them; here 19 steps suffice, which keeps small blocks in the four lanes.
// Where some lane selects each of the high and mid bells (Paired), both run as one stage of eight
// lanes, the high bell's first: one instruction for both. The two forms are built apart, so that
// neither's registers are laid out for the other.
struct NoBellPair
{
};
template <bool Paired, bool Bend> struct FusedQuadChain
{
    using Bell = QuadBandStage<BiquadKernel<LaneQuad>, MixStage<OnePoleKernel<LaneQuad>>,
                               MixStage<FirstOrderKernel<LaneQuad>>>;
    using BellPair = BandStage<LaneOct, BiquadKernel<LaneOct>, MixStage<OnePoleKernel<LaneOct>>,
                               MixStage<FirstOrderKernel<LaneOct>>>;
    // Stages 0 to 6 hold memories; stage 7 is the output gain and the amplifier gives its output
    // two steps after it (span), so that it can take two steps' samples at once.
    static constexpr int core = 7, span = 9;
    // The step in which the transformers take the second modules' first sample.
    static constexpr int tail = 2 * span + 1;

    HomedKernel<OnePoleKernel<LaneQuad>> transformerLow;
    HomedKernel<FirstOrderKernel<LaneQuad>> transformerHigh;
    HomedKernel<FirstOrderKernel<LaneQuad>> dcBlocker;
    HomedKernel<MixStage<OnePoleKernel<LaneQuad>>> rollOffFirst, rollOffSecond;
    QuadBandStage<FirstOrderKernel<LaneQuad>, MixStage<FirstOrderKernel<LaneQuad>>> highShelf;
    // The high and mid bells on their own, or both in one stage.
    std::conditional_t<Paired, NoBellPair, Bell> highBell, midBell;
    QuadBandStage<OnePoleKernel<LaneQuad>, MixStage<OnePoleKernel<LaneQuad>>> lowShelf;
    Bell lowBell;
    std::conditional_t<Paired, BellPair, NoBellPair> bells;
    // Whether some lane selects the band: high shelf, high bell, mid bell, low shelf, low bell.
    bool has[5];
    LaneQuad gain;
    FusedAmplifier<Bend> amplifier;
    LaneQuad p[core + 1], out;

    // The step in which stage k takes the first sample of a lane half.
    static constexpr int firstStep(int k, int half) noexcept
    {
        return half == 0 ? k : (k == 0 ? tail : k + span);
    }

    // The memory of stage K's lane half, loaded or stored.
    template <bool Store, int Half, typename Part> TEV_PER_SAMPLE static void go(Part& part) noexcept
    {
        if constexpr (Store)
            part.template store<Half>();
        else
            part.template load<Half>();
    }
    template <bool Store, int K, int Half> TEV_PER_SAMPLE void move() noexcept
    {
        if constexpr (K == 0)
        {
            go<Store, Half>(transformerLow);
            go<Store, Half>(transformerHigh);
        }
        else if constexpr (K == 1)
        {
            go<Store, Half>(dcBlocker);
            go<Store, Half>(rollOffFirst);
            go<Store, Half>(rollOffSecond);
        }
        else if constexpr (K == 2)
        {
            if (has[0]) go<Store, Half>(highShelf);
        }
        else if constexpr (K == 3)
        {
            if constexpr (Paired)
                go<Store, Half>(bells);
            else if (has[1])
                go<Store, Half>(highBell);
        }
        else if constexpr (K == 4)
        {
            if constexpr (Paired)
                go<Store, 2 + Half>(bells);
            else if (has[2])
                go<Store, Half>(midBell);
        }
        else if constexpr (K == 5)
        {
            if (has[3]) go<Store, Half>(lowShelf);
        }
        else if (has[4])
            go<Store, Half>(lowBell);
    }
    // Loads (Store false) the lane halves whose first sample step t takes, or stores those whose
    // last one it took.
    template <bool Store, int... K>
    TEV_PER_SAMPLE void moveAt(int t, int count, std::integer_sequence<int, K...>) noexcept
    {
        const int shift = Store ? count - 1 : 0;
        ((t == firstStep(K, 0) + shift ? move<Store, K, 0>() : void()), ...);
        ((t == firstStep(K, 1) + shift ? move<Store, K, 1>() : void()), ...);
    }

    template <bool Lean> TEV_PER_SAMPLE void step(LanePair* x, int t, int count) noexcept
    {
        if (!Lean) moveAt<false>(t, count, std::make_integer_sequence<int, core>());
        const LaneQuad last = out;
        out = amplifier(t, p[7]);
        p[7] = p[6] * gain;
        p[6] = has[4] ? lowBell.run<Lean>(p[5]) : p[5];
        p[5] = has[3] ? lowShelf.run<Lean>(p[4]) : p[4];
        if constexpr (Paired)
        {
            const LaneOct y =
                bells.template run<Lean>(LaneOct(__builtin_shufflevector(p[2].v, p[3].v, 0, 1, 2, 3, 4, 5, 6, 7)));
            p[4] = LaneQuad(__builtin_shufflevector(y.v, y.v, 4, 5, 6, 7));
            p[3] = LaneQuad(__builtin_shufflevector(y.v, y.v, 0, 1, 2, 3));
        }
        else
        {
            p[4] = has[2] ? midBell.template run<Lean>(p[3]) : p[3];
            p[3] = has[1] ? highBell.template run<Lean>(p[2]) : p[2];
        }
        p[2] = has[0] ? highShelf.run<Lean>(p[1]) : p[1];
        // The front takes the first modules' transformer output and the second modules' input,
        // the first modules' output of the step before.
        const LaneQuad front(__builtin_shufflevector(p[0].v, last.v, 0, 1, 4, 5));
        p[1] =
            rollOffSecond.operator()<Lean>(rollOffFirst.operator()<Lean>(dcBlocker.operator()<Lean>(front)));
        const PairValue now = t < count ? x[t].v : PairValue{0.0, 0.0};
        const LaneQuad in(
            __builtin_shufflevector(__builtin_shufflevector(now, now, 0, 1, 0, 1), last.v, 0, 1, 6, 7));
        const LaneQuad s = TransformerQuadStage::before() * in;
        const LaneQuad lo = transformerLow.operator()<Lean>(s);
        const LaneQuad hi = transformerHigh.operator()<Lean>(s);
        p[0] = (hi + transformerShape(lo)) * TransformerQuadStage::after();
        if (t >= tail) x[t - tail] = LanePair(__builtin_shufflevector(p[0].v, p[0].v, 2, 3));
        if (!Lean) moveAt<true>(t, count, std::make_integer_sequence<int, core>());
    }

    TEV_PER_SAMPLE void run(LanePair* x, int count) noexcept
    {
        for (LaneQuad& v : p)
            v = 0.0;
        out = 0.0;
        // Lean steps only where every stage's lanes are past their loads and two full steps
        // remain before each store.
        const int leanFrom = tail + 1, leanTo = count - 2, end = count + tail;
        for (int t = 0; t < end;)
            if (t == leanFrom && t < leanTo)
                for (; t < leanTo; ++t)
                    step<true>(x, t, count);
            else
                step<false>(x, t++, count);
    }
};

// The lanes' bands for a stage of FusedQuadChain: each lane's own where its module selects the
// band (bit of bandCode), else the first selecting lane's coefficients with no memory of its own.
template <typename Band> struct QuadBands
{
    QuadBands(Band OroState::*band, int bit, OroState* const (&m)[4]) noexcept
    {
        int model = -1;
        for (int lane = 0; lane < 4; ++lane)
        {
            const bool selected = (bandsOf(*m[lane]) & bit) != 0;
            own[lane] = selected ? &(m[lane]->*band) : nullptr;
            keep[lane] = selected ? -1 : 0;
            if (selected && model < 0) model = lane;
        }
        any = model >= 0;
        for (int lane = 0; lane < 4; ++lane)
            coefficients[lane] = own[lane] ? own[lane] : &(m[any ? model : lane]->*band);
    }
    template <typename Kernel, typename Section> bool fits(Section Band::*s) const noexcept
    {
        return Kernel::fits(coefficients[0]->*s, coefficients[1]->*s, coefficients[2]->*s,
                            coefficients[3]->*s);
    }
    template <typename Kernel, typename Section> HomedKernel<Kernel> kernel(Section Band::*s) const noexcept
    {
        HomedKernel<Kernel> k{
            Kernel(coefficients[0]->*s, coefficients[1]->*s, coefficients[2]->*s, coefficients[3]->*s), {}};
        for (int lane = 0; lane < 4; ++lane)
            k.home[lane] = own[lane] ? &(own[lane]->*s) : nullptr;
        return k;
    }
    // The section of this band's lanes followed by those of next's, as one kernel of eight lanes.
    template <typename Kernel, typename Section>
    HomedKernel<Kernel, LaneOct> kernelBeside(const QuadBands& next, Section Band::*s) const noexcept
    {
        const auto at = [&](int lane) -> const Section&
        { return lane < 4 ? coefficients[lane]->*s : next.coefficients[lane - 4]->*s; };
        HomedKernel<Kernel, LaneOct> k{Kernel(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7)), {}};
        for (int lane = 0; lane < 8; ++lane)
        {
            Band* const home = lane < 4 ? own[lane] : next.own[lane - 4];
            k.home[lane] = home ? &(home->*s) : nullptr;
        }
        return k;
    }
    Band* own[4];
    Band* coefficients[4];
    QuadMask keep;
    bool any;
};
#endif

// The module chain as one set of functions over the states of one, two or four lanes.
struct Chain
{
    static void process(OroState& m, double* buffer, int count) noexcept;
    // One channel's blocks of at most this many samples run processFew.
    static constexpr int fewSamples = 32;
    static void processFew(OroState& m, double* buffer, int count) noexcept;
#ifdef TEV_LANE_PAIR
    // Lane pairs of at most this many samples whose modules select different bands run each
    // channel alone: the pairs' bands would go a lane at a time anyway.
    static constexpr int fewApart = 4;
    template <typename Arch>
    static void pairOrApart(Arch arch, LanePair* x, int count, OroState& left, OroState& right) noexcept;
#endif
    static void processPair(OroState& left, OroState& right, double* l, double* r, int count) noexcept;
#ifdef TEV_LANE_PAIR
    static bool pairable(const OroState& left, const OroState& right) noexcept;
    static void processLanePairs(OroState& left, OroState& right, LanePair* x, int count) noexcept;
    static void processTwoLanePairs(OroState& left, OroState& right, OroState& nextLeft, OroState& nextRight,
                                    LanePair* x, int count) noexcept;
#endif

    // Gain ramps go per sample in pieces of this many samples.
    static constexpr int rampPiece = 128;
    // The gains of the next count samples (low, mid, high, output), advancing the ramp.
    static void rampGains(OroState& m, int count, double (*gains)[rampPiece]) noexcept;
    // The gains where the ramp has ended.
    static void settleGains(OroState& m) noexcept;
    // The module chain over samples of lane type V (double, or LanePair with one module per lane;
    // the modules' switches and band selection are equal), in the kernels built for the instruction
    // set Arch (CpuFeatures.h); count <= maxBlock.
    template <typename Arch, typename V, typename... Module>
    static void processLanes(Arch arch, V* buffer, int count, Module&... m) noexcept;
    // Input transformer, then DC blocker and roll-off pair as a pipeline; false when a section
    // is in a state the pipeline does not cover (the caller then runs the stages one by one).
    template <typename Arch, typename V, typename... Module>
    static bool processFront(Arch arch, V* buffer, int count, Module&... m) noexcept;
    // Amplifier and output transformer as one pipeline; false as for processFront.
    template <typename Arch, typename V, typename... Module>
    static bool processBack(Arch arch, V* buffer, int count, Module&... m) noexcept;
    // The bands of the code (bandCode), then the output gain; mixedCodes where the lanes' modules
    // select different bands.
    template <int Code, typename Arch, typename V, typename... Module>
    static void processBands(Arch arch, V* buffer, int count, Module&... m) noexcept;
    static constexpr int mixedCodes = -1;
    // processBands while a ramp runs, over at most rampPiece samples.
    template <int Code, typename Arch, typename V, typename... Module>
    static void rampedBands(Arch arch, V* buffer, int count, Module&... m) noexcept;
    // The bands of the code, then the output gain; the readers give 1 - g of each band and the
    // output gain, sample by sample.
    template <int Code, typename Arch, typename V, typename LowCut, typename MidCut, typename HighCut,
              typename Output, typename... Module>
    static void runBands(Arch arch, V* buffer, int count, LowCut lowCut, MidCut midCut, HighCut highCut,
                         Output output, Module&... m) noexcept;
    // Every band that some lane's module selects, in the order high band, mid bell, low band; each
    // lane takes only its own module's bands.
    template <typename Arch, typename V, typename LowCut, typename MidCut, typename HighCut, typename... Module>
    static void mixedBands(Arch arch, V* buffer, int count, LowCut lowCut, MidCut midCut, HighCut highCut,
                           Module&... m) noexcept;
    // The bands each lane's module selects (bandCode), then the output gain.
    template <typename Arch, typename V, typename... Module>
    static void bandsByCode(Arch arch, V* buffer, int count, Module&... m) noexcept;
#ifdef TEV_LANE_PAIR
    // Below this many samples, the bands of lanes whose modules select different ones run lane by
    // lane, a section at a time: the masked band pipelines' fixed cost exceeds their steps.
    static constexpr int sectionsBelow = 32;
    // Each lane's bands and output gain over its own samples, a section at a time: count <
    // sectionsBelow.
    static void eachLaneBands(LanePair* x, int count, OroState& left, OroState& right) noexcept;
#endif
    // The front and back stages one section at a time, for states the pipelines do not cover.
    static void processFrontSections(OroState& m, double* buffer, int count) noexcept;
    static void processBackSections(OroState& m, double* buffer, int count) noexcept;
    static void inputTransformerSections(OroState& m, double* buffer, int count) noexcept;
    static void outputTransformerSections(OroState& m, double* buffer, int count) noexcept;
    using Sections = void (*)(OroState&, double*, int) noexcept;
    template <template <typename> class Stage, typename Arch, typename V, typename... Module>
    static void transformerPass(Arch arch, V* buffer, int count, Sections sections, Module&... m) noexcept;
    // The transformer stages alone, as a pipeline where it covers them.
    template <typename Arch, typename V, typename... Module>
    static void processInputTransformer(Arch arch, V* buffer, int count, Module&... m) noexcept;
    template <typename Arch, typename V, typename... Module>
    static void processOutputTransformer(Arch arch, V* buffer, int count, Module&... m) noexcept;
#ifdef TEV_WIDE_REGISTERS
    // How far the second module of processTwoLanePairs runs behind the first.
    static constexpr int quadLag = 128;
    // True when processTwoLanePairs can run the two modules side by side (where the processor has
    // the registers): the switches agree, no gain ramp runs in a module that processes.
    static bool quadable(const OroState& left, const OroState& right, const OroState& nextLeft,
                         const OroState& nextRight) noexcept;
    static void processQuads(Avx arch, OroState& left, OroState& right, OroState& nextLeft, OroState& nextRight,
                             LanePair* x, int count) noexcept;
    // The same as processQuads, as one FusedQuadChain, in code built for AVX-512 (the caller asks
    // whether the processor has it); false where it does not apply (a switch off, a section the
    // kernels do not cover), with nothing done.
    static bool fusedQuads(OroState& left, OroState& right, OroState& nextLeft, OroState& nextRight,
                           LanePair* x, int count) noexcept;
    // Where the one pipeline beats the modules in turns: its fixed cost (19 steps of filling and
    // draining, the loads and stores of every stage) pays only over enough samples with some band
    // to run; with no band selected the turns are cheaper at every length. Random settings ran up
    // to 25% slower than the turns at 64 samples and some still slower at 128.
    static constexpr int fusedMinimum = 256;
    static bool worthFusing(const OroState& left, const OroState& right, const OroState& nextLeft,
                            const OroState& nextRight, int count) noexcept
    {
        return count >= fusedMinimum &&
               (bandsOf(left) | bandsOf(right) | bandsOf(nextLeft) | bandsOf(nextRight)) != 0;
    }
    // With AVX alone (16 registers), where each pair's channels select the same bands and a shelf
    // is on in one pair only, that shelf's masked pipeline over four lanes costs about three times
    // its plain one over two, more than the lanes save: the pairs then run in turns. So do pairs of
    // which only one selects any band: its bands over four lanes cost more than the shared stages
    // save.
    static bool quadsPay(const OroState& left, const OroState& right, const OroState& nextLeft,
                         const OroState& nextRight) noexcept
    {
        constexpr int shelves = BandCode::LowShelf | BandCode::HighShelf;
        const int first = bandsOf(left), second = bandsOf(nextLeft);
        if ((first == 0) != (second == 0)) return false;
        return first != bandsOf(right) || second != bandsOf(nextRight) || ((first ^ second) & shelves) == 0;
    }
    // f(q, n) on n lane quads packed from x[lead ..] (lanes 0, 1) and x[lag ..] (lanes 2, 3), unpacked
    // after.
    template <typename F> static void onQuads(LanePair* x, int lead, int lag, int n, F&& f) noexcept
    {
        onQuads(x, lead, lag, lag, n, f, [](LaneQuad*, int) {});
    }
    // f(q, n) with lanes 2 and 3 from x[lag ..], then g(q, n) with lanes 2 and 3 from x[nextLag ..]:
    // lanes 0 and 1 stay packed between the two.
    template <typename F, typename G>
    static void onQuads(LanePair* x, int lead, int lag, int nextLag, int n, F&& f, G&& g) noexcept;
#endif
};

void Chain::rampGains(OroState& m, int count, double (*gains)[rampPiece]) noexcept
{
    double* const output = gains[3];
    if (m.proc)
    {
        double lg = m.lowGain, mg = m.midGain, hg = m.highGain, og = m.outputGain;
        for (int i = 0; i < count; ++i)
        {
            if (m.rampCount > 0)
            {
                lg += m.lowStep;
                mg += m.midStep;
                hg += m.highStep;
                og += m.outputStep;
                --m.rampCount;
            }
            else
            {
                lg = m.lowGainTarget;
                mg = m.midGainTarget;
                hg = m.highGainTarget;
                og = m.outputGainTarget;
            }
            gains[0][i] = lg;
            gains[1][i] = mg;
            gains[2][i] = hg;
            output[i] = og;
        }
        m.lowGain = lg;
        m.midGain = mg;
        m.highGain = hg;
        m.outputGain = og;
    }
    else
        // Processing switched off: the lane takes no band, and the ramp waits for it to come back.
        for (int k = 0; k < 3; ++k)
            std::fill(gains[k], gains[k] + count, 1.0);
    // Beside lanes with bands, a lane with none takes no output gain.
    if (bandsOf(m) == 0) std::fill(output, output + count, 1.0);
}

void Chain::settleGains(OroState& m) noexcept
{
    if (!m.proc) return;
    m.lowGain = m.lowGainTarget;
    m.midGain = m.midGainTarget;
    m.highGain = m.highGainTarget;
    m.outputGain = m.outputGainTarget;
}

template <typename Arch, typename V, typename LowCut, typename MidCut, typename HighCut, typename... Module>
void Chain::mixedBands(Arch arch, V* buffer, int count, LowCut lowCut, MidCut midCut, HighCut highCut,
                       Module&... m) noexcept
{
    const auto lanes = std::make_index_sequence<sizeof...(Module)>();
    const auto shelf = [&](auto cut)
    { return [&, cut](auto keep, auto&... bands) { shelfBand(arch, buffer, count, cut, keep, bands...); }; };
    const auto bell = [&](auto cut)
    { return [&, cut](auto keep, auto&... bands) { bellBand(arch, buffer, count, cut, keep, bands...); }; };
    onSelectedBands(V{}, &OroState::highShelfBand, BandCode::HighShelf, shelf(highCut), lanes, m...);
    constexpr int bells = BandCode::HighBell | BandCode::MidBell;
    if (!(((bandsOf(m) & bells) == bells) && ...) || !bellPair(arch, buffer, count, highCut, midCut, m...))
    {
        onSelectedBands(V{}, &OroState::highBell, BandCode::HighBell, bell(highCut), lanes, m...);
        onSelectedBands(V{}, &OroState::midBell, BandCode::MidBell, bell(midCut), lanes, m...);
    }
    onSelectedBands(V{}, &OroState::lowShelfBand, BandCode::LowShelf, shelf(lowCut), lanes, m...);
    onSelectedBands(V{}, &OroState::lowBell, BandCode::LowBell, bell(lowCut), lanes, m...);
}

// The bands run one after another over the whole block: each section still sees its input
// samples in order, so the result equals the sample-by-sample chain while every recursion stays
// in registers.
template <int Code, typename Arch, typename V, typename LowCut, typename MidCut, typename HighCut, typename Output,
          typename... Module>
void Chain::runBands(Arch arch, V* buffer, int count, LowCut lowCut, MidCut midCut, HighCut highCut, Output output,
                     Module&... m) noexcept
{
    if constexpr (Code == mixedCodes)
        mixedBands(arch, buffer, count, lowCut, midCut, highCut, m...);
    else
    {
        constexpr bool bothBells = (Code & BandCode::HighBell) != 0 && (Code & BandCode::MidBell) != 0;
        if constexpr ((Code & BandCode::HighShelf) != 0)
            shelfBand(arch, buffer, count, highCut, AllLanes{}, m.highShelfBand...);
        if (!bothBells || !bellPair(arch, buffer, count, highCut, midCut, m...))
        {
            if constexpr ((Code & BandCode::HighBell) != 0)
                bellBand(arch, buffer, count, highCut, AllLanes{}, m.highBell...);
            if constexpr ((Code & BandCode::MidBell) != 0)
                bellBand(arch, buffer, count, midCut, AllLanes{}, m.midBell...);
        }
        if constexpr ((Code & BandCode::LowShelf) != 0)
            shelfBand(arch, buffer, count, lowCut, AllLanes{}, m.lowShelfBand...);
        if constexpr ((Code & BandCode::LowBell) != 0)
            bellBand(arch, buffer, count, lowCut, AllLanes{}, m.lowBell...);
    }
    for (int i = 0; i < count; ++i)
        buffer[i] = buffer[i] * output.next();
}

template <int Code, typename Arch, typename V, typename... Module>
void Chain::processBands(Arch arch, V* buffer, int count, Module&... m) noexcept
{
    // Four lanes (two modules side by side) run only while no ramp does: their callers see to it,
    // and this keeps the ramp buffers of four lanes out of the code.
    if constexpr (sizeof...(Module) <= 2)
        if (((m.proc && m.rampCount > 0) || ...))
        {
            // While a ramp runs its gains are spelled out per sample, in pieces to keep those
            // buffers small; a ramp that ends in a piece leaves the next ones settled.
            if (count <= rampPiece)
                rampedBands<Code>(arch, buffer, count, m...);
            else
                for (int at = 0; at < count; at += rampPiece)
                    processBands<Code>(arch, buffer + at, count - at < rampPiece ? count - at : rampPiece, m...);
            return;
        }
    // What the ramp gives once it has ended.
    (settleGains(m), ...);
    if constexpr (Code != 0)
        runBands<Code>(arch, buffer, count, SettledGain<V>{1.0 - Lanes<V>::of(m.lowGainTarget...)},
                       SettledGain<V>{1.0 - Lanes<V>::of(m.midGainTarget...)},
                       SettledGain<V>{1.0 - Lanes<V>::of(m.highGainTarget...)},
                       SettledGain<V>{Lanes<V>::of((bandsOf(m) != 0 ? m.outputGainTarget : 1.0)...)}, m...);
}

template <int Code, typename Arch, typename V, typename... Module>
void Chain::rampedBands(Arch arch, V* buffer, int count, Module&... m) noexcept
{
    constexpr int lanes = static_cast<int>(sizeof...(Module));
    double ramps[lanes][4][rampPiece];
    int lane = 0;
    ((rampGains(m, count, ramps[lane]), ++lane), ...);
    if constexpr (Code != 0)
    {
        V gains[4][rampPiece];
        for (int k = 0; k < 4; ++k)
        {
            const double* from[lanes];
            for (int j = 0; j < lanes; ++j)
                from[j] = ramps[j][k];
            for (int i = 0; i < count; ++i)
            {
                V g;
                laneAt(g, from, i);
                gains[k][i] = k < 3 ? 1.0 - g : g;
            }
        }
        runBands<Code>(arch, buffer, count, RampedGain<V>{gains[0]}, RampedGain<V>{gains[1]},
                       RampedGain<V>{gains[2]}, RampedGain<V>{gains[3]}, m...);
    }
}

void Chain::process(OroState& m, double* buffer, int count) noexcept
{
    if (count <= fewSamples)
    {
        processFew(m, buffer, count);
        return;
    }
    // One channel at a time takes no wider registers.
    forEachPiece(count, maxBlock, [&](int at, int n) { processLanes(Sse2{}, buffer + at, n, m); });
}

// The front and the back each inlined into one function: at a few samples the calls between their
// pipelines cost more than the pipelines' steps (longer blocks run faster with the pipelines apart).
void Chain::processFew(OroState& m, double* buffer, int count) noexcept
{
    if (count <= 0) return;
    const auto front = [](OroState& module, double* x, int n) __attribute__((flatten, noinline))
    {
        if (!processFront(Sse2{}, x, n, module)) processFrontSections(module, x, n);
    };
    const auto back = [](OroState& module, double* x, int n) __attribute__((flatten, noinline))
    {
        if (!processBack(Sse2{}, x, n, module)) processBackSections(module, x, n);
    };
    front(m, buffer, count);
    bandsByCode(Sse2{}, buffer, count, m);
    back(m, buffer, count);
}

void Chain::processPair(OroState& left, OroState& right, double* l, double* r, int count) noexcept
{
#ifdef TEV_LANE_PAIR
    if (pairable(left, right))
    {
        CpuFeatures::dispatch(
            [&](auto arch) {
                asLanePairs(l, r, count, [&](LanePair* x, int n) { processLanes(arch, x, n, left, right); });
            });
        return;
    }
#endif
    process(left, l, count);
    process(right, r, count);
}

#ifdef TEV_LANE_PAIR
bool Chain::pairable(const OroState& left, const OroState& right) noexcept
{
    // The lanes share the control flow: modules with different switches run one by one.
    // Their band selections may differ, and a module with its processing off selects none: each
    // lane takes only its own module's bands.
    return left.ampOn == right.ampOn &&
           left.inputTransformer == right.inputTransformer &&
           left.outputTransformer == right.outputTransformer;
}

void Chain::processLanePairs(OroState& left, OroState& right, LanePair* x, int count) noexcept
{
    CpuFeatures::dispatch(
        [&](auto arch) {
            forEachPiece(count, maxBlock, [&](int at, int n) { pairOrApart(arch, x + at, n, left, right); });
        });
}

template <typename Arch>
void Chain::pairOrApart(Arch arch, LanePair* x, int count, OroState& left, OroState& right) noexcept
{
    if (count <= fewApart && bandsOf(left) != bandsOf(right))
        eachLane(x, x, count, [](const double*, double* y, int n, OroState& m) { process(m, y, n); }, left, right);
    else
        processLanes(arch, x, count, left, right);
}

void Chain::processTwoLanePairs(OroState& left, OroState& right, OroState& nextLeft,
                                    OroState& nextRight, LanePair* x, int count) noexcept
{
    CpuFeatures::dispatch(
        [&](auto arch)
        {
            forEachPiece(count, maxBlock,
                         [&](int at, int n)
                         {
#ifdef TEV_WIDE_REGISTERS
                             if constexpr (std::is_same<decltype(arch), Avx>::value)
                                 if (quadable(left, right, nextLeft, nextRight))
                                 {
                                     // The one pipeline needs AVX-512VL's 32 registers.
                                     if (CpuFeatures::widestVectors() &&
                                         worthFusing(left, right, nextLeft, nextRight, n) &&
                                         fusedQuads(left, right, nextLeft, nextRight, x + at, n))
                                         return;
                                     if (n > quadLag && quadsPay(left, right, nextLeft, nextRight))
                                     {
                                         processQuads(arch, left, right, nextLeft, nextRight, x + at, n);
                                         return;
                                     }
                                 }
#endif
                             pairOrApart(arch, x + at, n, left, right);
                             pairOrApart(arch, x + at, n, nextLeft, nextRight);
                         });
        });
}

#ifdef TEV_WIDE_REGISTERS
bool Chain::quadable(const OroState& left, const OroState& right, const OroState& nextLeft,
                         const OroState& nextRight) noexcept
{
    // The input transformer sits in the first module only and the output transformer in the
    // second only, as the processor routes them: both run apart, on lane pairs.
    const auto settled = [](const OroState& s) { return !s.proc || s.rampCount == 0; };
    return pairable(left, right) && pairable(nextLeft, nextRight) && left.ampOn == nextLeft.ampOn &&
           left.outputTransformer == 0 && nextLeft.inputTransformer == 0 && settled(left) && settled(right) &&
           settled(nextLeft) && settled(nextRight);
}

template <typename F, typename G>
void Chain::onQuads(LanePair* x, int lead, int lag, int nextLag, int n, F&& f, G&& g) noexcept
{
    constexpr size_t half = sizeof(LanePair);
    LaneQuad q[quadLag];
    for (int i = 0; i < n; ++i)
    {
        std::memcpy(&q[i].v, static_cast<const void*>(&x[lead + i]), half);
        std::memcpy(reinterpret_cast<char*>(&q[i].v) + half, static_cast<const void*>(&x[lag + i]), half);
    }
    f(q, n);
    if (nextLag != lag)
        for (int i = 0; i < n; ++i)
        {
            std::memcpy(static_cast<void*>(&x[lag + i]), reinterpret_cast<const char*>(&q[i].v) + half, half);
            std::memcpy(reinterpret_cast<char*>(&q[i].v) + half, static_cast<const void*>(&x[nextLag + i]), half);
        }
    g(q, n);
    for (int i = 0; i < n; ++i)
    {
        std::memcpy(static_cast<void*>(&x[lead + i]), &q[i].v, half);
        std::memcpy(static_cast<void*>(&x[nextLag + i]), reinterpret_cast<const char*>(&q[i].v) + half, half);
    }
}

void Chain::processQuads(Avx arch, OroState& a, OroState& b, OroState& c, OroState& d, LanePair* x,
                             int count) noexcept
{
    // The first module's input transformer, the cores of both modules with the transformers out,
    // the second module's output transformer. Each stage still sees its samples in order.
    // The switches are the modules' own, read only on this thread: off for the cores, back after.
    const int input = a.inputTransformer, output = c.outputTransformer;
    // With both transformers in, they too run side by side: the output transformer quadLag samples
    // behind the second module, which runs quadLag behind the first.
    const bool transformerQuads = input && output && TransformerQuadStage::fits(a, b, c, d);
    if (input && !transformerQuads) processInputTransformer(arch, x, count, a, b);
    a.inputTransformer = b.inputTransformer = 0;
    c.outputTransformer = d.outputTransformer = 0;

    // The next sample of the second module and of the output transformer.
    int second = 0, last = 0;
    for (int lead = 0; lead < count; lead += quadLag)
    {
        const int n = count - lead < quadLag ? count - lead : quadLag;
        const auto transformers = [&](LaneQuad* q, int m)
        {
            ScopedKernel stage(TransformerQuadStage(a, b, c, d), a, b, c, d);
            pipelineInPlace(arch, q, m, *stage);
        };
        const auto cores = [&](LaneQuad* q, int m) { processLanes(arch, q, m, a, b, c, d); };
        if (transformerQuads && last + n <= second && second + n <= lead)
        {
            // Both in one packing: the input transformer's lanes go on into the first module.
            onQuads(x, lead, last, second, n, transformers, cores);
            last += n;
            second += n;
            continue;
        }
        if (transformerQuads)
        {
            if (last + n <= second)
            {
                onQuads(x, lead, last, n, transformers);
                last += n;
            }
            else
                processInputTransformer(arch, x + lead, n, a, b);
        }
        // The second module on the first one's output of an earlier run.
        if (second + n <= lead)
        {
            onQuads(x, lead, second, n, cores);
            second += n;
        }
        else
            processLanes(arch, x + lead, n, a, b);
    }
    processLanes(arch, x + second, count - second, c, d);

    a.inputTransformer = b.inputTransformer = input;
    c.outputTransformer = d.outputTransformer = output;
    if (transformerQuads)
        processOutputTransformer(arch, x + last, count - last, c, d);
    else if (output)
        processOutputTransformer(arch, x, count, c, d);
}
#endif
#endif

#ifdef TEV_LANE_PAIR
#ifdef TEV_WIDE_REGISTERS
bool Chain::fusedQuads(OroState& a, OroState& b, OroState& c, OroState& d, LanePair* x, int count) noexcept
{
    using OnePole = OnePoleKernel<LaneQuad>;
    using FirstOrder = FirstOrderKernel<LaneQuad>;
    using MixOnePole = MixStage<OnePole>;
    using MixFirstOrder = MixStage<FirstOrder>;
    if (!a.inputTransformer || !c.outputTransformer || !TransformerQuadStage::fits(a, b, c, d) ||
        !FirstOrder::fits(a.dcBlocker, b.dcBlocker, c.dcBlocker, d.dcBlocker) ||
        !MixOnePole::fits(a.topRollOff.first, b.topRollOff.first, c.topRollOff.first, d.topRollOff.first) ||
        !MixOnePole::fits(a.topRollOff.second, b.topRollOff.second, c.topRollOff.second, d.topRollOff.second))
        return false;
    OroState* const m[4] = {&a, &b, &c, &d};
    const QuadBands<ShelfBand> highShelf(&OroState::highShelfBand, BandCode::HighShelf, m);
    const QuadBands<ShelfBand> lowShelf(&OroState::lowShelfBand, BandCode::LowShelf, m);
    const QuadBands<BellBand> highBell(&OroState::highBell, BandCode::HighBell, m);
    const QuadBands<BellBand> midBell(&OroState::midBell, BandCode::MidBell, m);
    const QuadBands<BellBand> lowBell(&OroState::lowBell, BandCode::LowBell, m);
    const auto bellFits = [](const QuadBands<BellBand>& q)
    {
        return !q.any ||
               (q.fits<BiquadKernel<LaneQuad>>(&BellBand::bandPass) &&
                q.fits<MixOnePole>(&BellBand::lowPass) && q.fits<MixFirstOrder>(&BellBand::highPass));
    };
    if (!bellFits(highBell) || !bellFits(midBell) || !bellFits(lowBell) ||
        (highShelf.any && !(highShelf.fits<FirstOrder>(&ShelfBand::main) &&
                            highShelf.fits<MixFirstOrder>(&ShelfBand::second))) ||
        (lowShelf.any &&
         !(lowShelf.fits<OnePole>(&ShelfBand::main) && lowShelf.fits<MixOnePole>(&ShelfBand::second))))
        return false;
    if (count <= 0) return true;
    // What the ramp gives once it has ended, as the bands' settled gains do.
    for (OroState* s : m)
        settleGains(*s);
    const auto run = [&](auto paired, auto bend)
    {
        const auto of = [&](double OroState::*v) { return Lanes<LaneQuad>::of(a.*v, b.*v, c.*v, d.*v); };
        const LaneQuad lowCut = 1.0 - of(&OroState::lowGainTarget),
                       midCut = 1.0 - of(&OroState::midGainTarget),
                       highCut = 1.0 - of(&OroState::highGainTarget);
        const auto output = [](const OroState& s) { return bandsOf(s) != 0 ? s.outputGainTarget : 1.0; };
        using Fused = FusedQuadChain<decltype(paired)::value, decltype(bend)::value>;
        const auto bell = [](const QuadBands<BellBand>& q, LaneQuad cut) -> typename Fused::Bell
        {
            return {{q.kernel<BiquadKernel<LaneQuad>>(&BellBand::bandPass),
                     q.kernel<MixOnePole>(&BellBand::lowPass), q.kernel<MixFirstOrder>(&BellBand::highPass)},
                    cut,
                    q.keep};
        };
        // The high and mid bells apart, or side by side.
        const auto single = [&](const QuadBands<BellBand>& q, LaneQuad cut)
        {
            if constexpr (decltype(paired)::value)
                return NoBellPair{};
            else
                return bell(q, cut);
        };
        const auto pair = [&]
        {
            if constexpr (decltype(paired)::value)
                return typename Fused::BellPair{
                    {highBell.kernelBeside<BiquadKernel<LaneOct>>(midBell, &BellBand::bandPass),
                     highBell.kernelBeside<MixStage<OnePoleKernel<LaneOct>>>(midBell, &BellBand::lowPass),
                     highBell.kernelBeside<MixStage<FirstOrderKernel<LaneOct>>>(midBell, &BellBand::highPass)},
                    LaneOct(__builtin_shufflevector(highCut.v, midCut.v, 0, 1, 2, 3, 4, 5, 6, 7)),
                    __builtin_shufflevector(highBell.keep, midBell.keep, 0, 1, 2, 3, 4, 5, 6, 7)};
            else
                return NoBellPair{};
        };
        Fused chain{
            homedKernel<OnePole>(a.inputLowPass, b.inputLowPass, c.outputLowPass, d.outputLowPass),
            homedKernel<FirstOrder>(a.inputHighPass, b.inputHighPass, c.outputHighPass, d.outputHighPass),
            homedKernel<FirstOrder>(a.dcBlocker, b.dcBlocker, c.dcBlocker, d.dcBlocker),
            homedKernel<MixOnePole>(a.topRollOff.first, b.topRollOff.first, c.topRollOff.first,
                                    d.topRollOff.first),
            homedKernel<MixOnePole>(a.topRollOff.second, b.topRollOff.second, c.topRollOff.second,
                                    d.topRollOff.second),
            {{highShelf.kernel<FirstOrder>(&ShelfBand::main),
              highShelf.kernel<MixFirstOrder>(&ShelfBand::second)},
             highCut,
             highShelf.keep},
            single(highBell, highCut),
            single(midBell, midCut),
            {{lowShelf.kernel<OnePole>(&ShelfBand::main), lowShelf.kernel<MixOnePole>(&ShelfBand::second)},
             lowCut,
             lowShelf.keep},
            bell(lowBell, lowCut),
            pair(),
            {highShelf.any, highBell.any, midBell.any, lowShelf.any, lowBell.any},
            Lanes<LaneQuad>::of(output(a), output(b), output(c), output(d)),
            FusedAmplifier<decltype(bend)::value>{of(&OroState::ampK), of(&OroState::ampBias), a.ampOn != 0},
            {},
            {}};
        chain.run(x, count);
        if (a.ampOn) a.ampKneeReached = c.ampKneeReached = chain.amplifier.reached();
    };
    // Each form in a function of its own.
    const bool paired = highBell.any && midBell.any, bend = a.ampKneeReached;
    if (paired && bend)
        BuiltFor<Avx512>::run([&](Avx512) { run(std::true_type(), std::true_type()); });
    else if (paired)
        BuiltFor<Avx512>::run([&](Avx512) { run(std::true_type(), std::false_type()); });
    else if (bend)
        BuiltFor<Avx512>::run([&](Avx512) { run(std::false_type(), std::true_type()); });
    else
        BuiltFor<Avx512>::run([&](Avx512) { run(std::false_type(), std::false_type()); });
    return true;
}
#endif
#endif

template <typename Arch, typename V, typename... Module>
void Chain::processLanes(Arch arch, V* buffer, int count, Module&... m) noexcept
{
    assert(count <= maxBlock);
    if (count <= 0) return;
    if (!processFront(arch, buffer, count, m...))
        eachLane(
            buffer, buffer, count,
            [](const double*, double* x, int n, OroState& module) { processFrontSections(module, x, n); },
            m...);
    bandsByCode(arch, buffer, count, m...);
    if (!processBack(arch, buffer, count, m...))
        eachLane(
            buffer, buffer, count,
            [](const double*, double* x, int n, OroState& module) { processBackSections(module, x, n); },
            m...);
}

template <typename Arch, typename V, typename... Module>
void Chain::bandsByCode(Arch arch, V* buffer, int count, Module&... m) noexcept
{
    const int code = bandsOf(firstOf(m...));
    bool mixed = false;
    if constexpr (sizeof...(Module) > 1) mixed = !((bandsOf(m) == code) && ...);
#ifdef TEV_LANE_PAIR
    if constexpr (std::is_same<V, LanePair>::value)
        if (mixed && count < sectionsBelow)
        {
            eachLaneBands(buffer, count, m...);
            return;
        }
#endif
    if (mixed) processBands<mixedCodes>(arch, buffer, count, m...);
    if (!mixed && (m.proc || ...))
    {
        switch (code)
        {
        case 0:
            processBands<0>(arch, buffer, count, m...);
            break;
        case 1:
            processBands<1>(arch, buffer, count, m...);
            break;
        case 2:
            processBands<2>(arch, buffer, count, m...);
            break;
        case 3:
            processBands<3>(arch, buffer, count, m...);
            break;
        case 4:
            processBands<4>(arch, buffer, count, m...);
            break;
        case 6:
            processBands<6>(arch, buffer, count, m...);
            break;
        case 8:
            processBands<8>(arch, buffer, count, m...);
            break;
        case 9:
            processBands<9>(arch, buffer, count, m...);
            break;
        case 10:
            processBands<10>(arch, buffer, count, m...);
            break;
        case 11:
            processBands<11>(arch, buffer, count, m...);
            break;
        case 12:
            processBands<12>(arch, buffer, count, m...);
            break;
        case 14:
            processBands<14>(arch, buffer, count, m...);
            break;
        case 16:
            processBands<16>(arch, buffer, count, m...);
            break;
        case 17:
            processBands<17>(arch, buffer, count, m...);
            break;
        case 20:
            processBands<20>(arch, buffer, count, m...);
            break;
        case 24:
            processBands<24>(arch, buffer, count, m...);
            break;
        case 25:
            processBands<25>(arch, buffer, count, m...);
            break;
        case 28:
            processBands<28>(arch, buffer, count, m...);
            break;
        default:
            break;
        }
    }
}

#ifdef TEV_LANE_PAIR
void Chain::eachLaneBands(LanePair* x, int count, OroState& left, OroState& right) noexcept
{
    assert(count < sectionsBelow);
    using L = Lanes<LanePair>;
    double l[sectionsBelow], r[sectionsBelow];
    for (int i = 0; i < count; ++i)
    {
        l[i] = L::get(x[i], 0);
        r[i] = L::get(x[i], 1);
    }
    bandsByCode(OneSection{}, l, count, left);
    bandsByCode(OneSection{}, r, count, right);
    for (int i = 0; i < count; ++i)
        x[i] = L::of(l[i], r[i]);
}
#endif

void Chain::processFrontSections(OroState& m, double* buffer, int count) noexcept
{
    if (m.inputTransformer) inputTransformerSections(m, buffer, count);
    m.dcBlocker.process(buffer, count);
    m.topRollOff.process(buffer, count);
}

void Chain::processBackSections(OroState& m, double* buffer, int count) noexcept
{
    if (m.ampOn)
    {
        for (int i = 0; i < count; ++i)
            buffer[i] = amplifierModel(buffer[i], m.ampK, m.ampBias);
    }
    if (m.outputTransformer) outputTransformerSections(m, buffer, count);
}

void Chain::inputTransformerSections(OroState& m, double* buffer, int count) noexcept
{
    assert(count <= kFallbackPiece);
    double lo[kFallbackPiece], hi[kFallbackPiece];
    m.inputLowPass.processInto(buffer, lo, count);
    m.inputHighPass.processInto(buffer, hi, count);
    for (int i = 0; i < count; ++i)
        buffer[i] = hi[i] + transformerShape(lo[i]);
}

void Chain::outputTransformerSections(OroState& m, double* buffer, int count) noexcept
{
    assert(count <= kFallbackPiece);
    double lo[kFallbackPiece];
    for (int i = 0; i < count; ++i)
        buffer[i] *= 0.05;
    m.outputLowPass.processInto(buffer, lo, count);
    m.outputHighPass.process(buffer, count);
    for (int i = 0; i < count; ++i)
        buffer[i] = (buffer[i] + transformerShape(lo[i])) * 20.0;
}

// A transformer model over the block: its low-pass and high-pass sections as one pipeline stage
// where the kernels cover them, else each lane through sections(module, x, n) of its own module.
template <template <typename> class Stage, typename Arch, typename V, typename... Module>
void Chain::transformerPass(Arch arch, V* buffer, int count, Sections sections, Module&... m) noexcept
{
    if (Stage<V>::fits(m...))
    {
        auto stage = scopedKernel<Stage<V>>(m...);
        pipelineInPlace(arch, buffer, count, *stage);
        return;
    }
    eachLane(
        buffer, buffer, count, [sections](const double*, double* x, int n, OroState& module)
        { sections(module, x, n); }, m...);
}

template <typename Arch, typename V, typename... Module>
void Chain::processInputTransformer(Arch arch, V* buffer, int count, Module&... m) noexcept
{
    transformerPass<InputTransformerStage>(arch, buffer, count, &Chain::inputTransformerSections, m...);
}

template <typename Arch, typename V, typename... Module>
void Chain::processOutputTransformer(Arch arch, V* buffer, int count, Module&... m) noexcept
{
    transformerPass<OutputTransformerStage>(arch, buffer, count, &Chain::outputTransformerSections, m...);
}

template <typename Arch, typename V, typename... Module>
bool Chain::processFront(Arch arch, V* buffer, int count, Module&... m) noexcept
{
    using RollOff = MixStage<OnePoleKernel<V>>;
    if (!FirstOrderKernel<V>::fits(m.dcBlocker...) || !RollOff::fits(m.topRollOff.first...) ||
        !RollOff::fits(m.topRollOff.second...))
        return false;
    // Two pipelines, the transformer's two recursions and then the other three, keep each loop's
    // memories and coefficients closer to the sixteen registers than one loop of five.
    if (firstOf(m...).inputTransformer) processInputTransformer(arch, buffer, count, m...);
    auto dc = scopedKernel<FirstOrderKernel<V>>(m.dcBlocker...);
    auto first = scopedKernel<RollOff>(m.topRollOff.first...);
    auto second = scopedKernel<RollOff>(m.topRollOff.second...);
    pipelineInPlace(arch, buffer, count, *dc, *first, *second);
    return true;
}

template <typename Arch, typename V, typename... Module>
bool Chain::processBack(Arch arch, V* buffer, int count, Module&... m) noexcept
{
    OroState& module = firstOf(m...);
    const bool transformerOn = module.outputTransformer != 0;
    if (transformerOn && !OutputTransformerStage<V>::fits(m...)) return false;
    const V k = Lanes<V>::of(m.ampK...), bias = Lanes<V>::of(m.ampBias...);
    // The amplifier holds no memory: after a block that reached the limiter's knee it takes the
    // whole next block at once, testing for the knee once; otherwise it runs beside the transformer
    // with a test per sample that a quiet signal never passes. Either way the same values.
    const bool wholeBlock = module.ampOn && (!transformerOn || module.ampKneeReached);
    if (wholeBlock) module.ampKneeReached = amplifyLanes(arch, buffer, count, k, bias);
    if (!transformerOn) return true;
    auto transformer = scopedKernel<OutputTransformerStage<V>>(m...);
    if (module.ampOn && !wholeBlock)
    {
        AmplifierStage<V> amplifier{k, bias};
        pipelineInPlace(arch, buffer, count, amplifier, *transformer);
        module.ampKneeReached = amplifier.kneeReached;
    }
    else
        pipelineInPlace(arch, buffer, count, *transformer);
    return true;
}
} // namespace

namespace OroModuleKernels
{
void process(OroState& m, double* buffer, int count) noexcept
{
    Chain::process(m, buffer, count);
}

void processPair(OroState& left, OroState& right, double* l, double* r, int count) noexcept
{
    Chain::processPair(left, right, l, r, count);
}

#ifdef TEV_LANE_PAIR
bool pairable(const OroState& left, const OroState& right) noexcept
{
    return Chain::pairable(left, right);
}

void processLanePairs(OroState& left, OroState& right, LanePair* x, int count) noexcept
{
    Chain::processLanePairs(left, right, x, count);
}

void processTwoLanePairs(OroState& left, OroState& right, OroState& nextLeft, OroState& nextRight, LanePair* x,
                         int count) noexcept
{
    Chain::processTwoLanePairs(left, right, nextLeft, nextRight, x, count);
}

bool twoAtOnce(const OroState& left, const OroState& right, const OroState& nextLeft, const OroState& nextRight,
               int count) noexcept
{
#ifdef TEV_WIDE_REGISTERS
    // As processTwoLanePairs chooses (one piece: count <= maxBlock).
    if (count > maxBlock || !CpuFeatures::wideVectors() || !Chain::quadable(left, right, nextLeft, nextRight))
        return false;
    if (CpuFeatures::widestVectors() && Chain::worthFusing(left, right, nextLeft, nextRight, count)) return true;
    return count > Chain::quadLag && Chain::quadsPay(left, right, nextLeft, nextRight);
#else
    (void)left;
    (void)right;
    (void)nextLeft;
    (void)nextRight;
    (void)count;
    return false;
#endif
}
#endif
} // namespace OroModuleKernels
