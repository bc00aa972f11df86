// Cost of the engine's modules per internal-rate sample, on blocks of 64 at 176400 Hz: the
// equaliser module with no band, with three bells and with two shelves and a mid bell, and the
// drive module's two stages with the high-pass and the air band on, for one channel and for both
// channels in one pass; the amplifier model on its own, below and above its limiter's knee.

#include "dsp/circuits/CircuitModels.h"
#include "dsp/modules/KeloModule.h"
#include "dsp/modules/OroModule.h"
#include "tests/dsp/ModuleControls.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

using namespace dsptest;

namespace
{
constexpr double kRate = 176400.0;
constexpr int kBlock = 64;

std::vector<double> noise(int n, double amplitude)
{
    std::vector<double> x(n);
    uint32_t seed = 12345;
    for (double& v : x)
    {
        seed = seed * 1664525u + 1013904223u;
        v = amplitude * ((seed >> 8) / 8388608.0 - 1.0);
    }
    return x;
}

void setBands(OroModule& m, int bands)
{
    if (bands == 3)
    {
        setLowFrequency(m, 0.7);
        setLowGain(m, 0.75);
        setMidFrequency(m, 0.5);
        setMidGain(m, 0.3);
        setHighFrequency(m, 0.3);
        setHighGain(m, 0.8);
    }
    else if (bands == 2)
    {
        setLowShelf(m, 1.0);
        setLowFrequency(m, 0.666);
        setLowGain(m, 0.75);
        setMidFrequency(m, 0.5);
        setMidGain(m, 0.3);
        setHighShelf(m, true);
        setHighFrequency(m, 0.3);
        setHighGain(m, 0.8);
    }
    m.prepare(kRate);
}

// Argument: 0 no band, 3 three bells, 2 shelves around a mid bell.
void BM_OroModule(benchmark::State& state)
{
    OroModule m;
    setBands(m, static_cast<int>(state.range(0)));
    std::vector<double> source = noise(kBlock * 256, 0.5), x(kBlock);
    size_t at = 0;
    for (auto _ : state)
    {
        std::copy(source.begin() + at, source.begin() + at + kBlock, x.begin());
        m.process(x.data(), kBlock);
        benchmark::DoNotOptimize(x.data());
        at = (at + kBlock) % source.size();
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}

void BM_KeloModule(benchmark::State& state)
{
    KeloModule k;
    k.prepare(kRate);
    setDrive(k, 0.8);
    setHighPass(k, 0.5);
    set28k(k, 1.0);
    std::vector<double> source = noise(kBlock * 256, 0.5), x(kBlock);
    size_t at = 0;
    for (auto _ : state)
    {
        std::copy(source.begin() + at, source.begin() + at + kBlock, x.begin());
        k.processPre(x.data(), kBlock);
        k.processPost(x.data(), kBlock);
        benchmark::DoNotOptimize(x.data());
        at = (at + kBlock) % source.size();
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}

// Both channels' modules through both stages as the processor runs them, per stereo sample.
// Argument gliding 1: the drive and output targets change every 256 blocks, so the gains never
// settle; 0: they sit on their targets.
void BM_KeloModulePair(benchmark::State& state)
{
    const bool gliding = state.range(0) != 0;
    KeloModule left, right;
    auto set = [&](bool up)
    {
        setDrive(left, up ? 0.2 : 0.8);
        setDrive(right, up ? 0.3 : 0.7);
        setOutputDb(left, up ? 2.28 : -1.94);
        setOutputDb(right, up ? -4.44 : 1.58);
    };
    left.prepare(kRate);
    right.prepare(kRate);
    setHighPass(left, 0.5);
    setHighPass(right, 0.4);
    set28k(left, 1.0);
    set28k(right, 1.0);
    set(false);
    if (!gliding)
    {
        left.prepare(kRate);
        right.prepare(kRate);
    }
    // The right channel reads the same noise one block later.
    std::vector<double> sourceL = noise(kBlock * 256, 0.5), sourceR = noise(kBlock * 257, 0.5), l(kBlock),
                        r(kBlock);
    size_t at = 0;
    int blocks = 0;
    for (auto _ : state)
    {
        std::copy(sourceL.begin() + at, sourceL.begin() + at + kBlock, l.begin());
        std::copy(sourceR.begin() + at + kBlock, sourceR.begin() + at + 2 * kBlock, r.begin());
        KeloModule::processPrePair(left, right, l.data(), r.data(), kBlock);
        KeloModule::processPostPair(left, right, l.data(), r.data(), kBlock);
        benchmark::DoNotOptimize(l.data());
        benchmark::DoNotOptimize(r.data());
        at = (at + kBlock) % sourceL.size();
        if (gliding && ++blocks % 256 == 0) set(blocks / 256 % 2 == 1);
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}

#ifdef TEV_LANE_PAIR
// Both channels through both equaliser modules in series, as the processor runs them with the
// second modules on (the first with its input transformer, the second with its output one), per
// stereo sample, in pieces of the first argument (256 and 2048: host blocks of 64 and 512 at 4x).
// Second argument: 3 three bells, 2 shelves around a mid bell, 4 the two shelves alone.
void BM_OroModuleQuads(benchmark::State& state)
{
    const int piece = static_cast<int>(state.range(0)), bands = static_cast<int>(state.range(1));
    OroModule m[4];
    for (int i = 0; i < 4; ++i)
    {
        setBands(m[i], bands == 4 ? 2 : bands);
        if (bands == 4) setMidFrequency(m[i], 0.0);
        setLowGain(m[i], 0.6 + 0.05 * i);
        setTransformers(m[i], i < 2, i >= 2);
        m[i].prepare(kRate);
    }
    const std::vector<double> l = noise(piece * 16, 0.5), r = noise(piece * 17, 0.5);
    std::vector<LanePair> source(piece * 16), x(piece);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = Lanes<LanePair>::of(l[i], r[i + piece]);
    size_t at = 0;
    for (auto _ : state)
    {
        std::copy(source.begin() + at, source.begin() + at + piece, x.begin());
        OroModule::processTwoLanePairs(m[0], m[1], m[2], m[3], x.data(), piece);
        benchmark::DoNotOptimize(x.data());
        at = (at + piece) % source.size();
    }
    state.SetItemsProcessed(state.iterations() * piece);
}
#endif

// The amplifier model per sample (per stereo sample where lane pairs exist) on noise of peak
// argument / 10: 5 stays below the limiter's knee at 2.8, 40 sends most samples into its curve and
// 90 many onto its straight line.
void BM_AmplifierModel(benchmark::State& state)
{
    const double k = 0.0030506097, bias = 0.25, peak = static_cast<double>(state.range(0)) / 10.0;
#ifdef TEV_LANE_PAIR
    using V = LanePair;
    const std::vector<double> l = noise(kBlock * 64, peak), r = noise(kBlock * 65, peak);
    std::vector<V> source(kBlock * 64);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = Lanes<V>::of(l[i], r[i + kBlock]);
#else
    using V = double;
    const std::vector<double> source = noise(kBlock * 64, peak);
#endif
    std::vector<V> y(kBlock);
    size_t at = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kBlock; ++i)
            y[i] = amplifierModel(source[at + i], V(k), V(bias));
        benchmark::DoNotOptimize(y.data());
        benchmark::ClobberMemory();
        at = (at + kBlock) % source.size();
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
} // namespace

BENCHMARK(BM_OroModule)->ArgName("bands")->Arg(0)->Arg(2)->Arg(3);
BENCHMARK(BM_KeloModule);
BENCHMARK(BM_KeloModulePair)->ArgName("gliding")->Arg(0)->Arg(1);
#ifdef TEV_LANE_PAIR
BENCHMARK(BM_OroModuleQuads)->ArgNames({"piece", "bands"})->ArgsProduct({{256, 2048}, {3, 2, 4}});
#endif
BENCHMARK(BM_AmplifierModel)->ArgName("peak_x10")->Arg(5)->Arg(40)->Arg(90);
