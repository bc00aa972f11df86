// Cost of the engine's modules per internal-rate sample, on blocks of 64 at 176400 Hz: the
// equaliser module with no band, with three bells and with two shelves and a mid bell, and the
// drive module's two stages with the high-pass and the air band on.

#include "dsp/KeloModule.h"
#include "dsp/OroModule.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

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
        m.setLowFrequency(0.7);
        m.setLowGain(0.75);
        m.setMidFrequency(0.5);
        m.setMidGain(0.3);
        m.setHighFrequency(0.3);
        m.setHighGain(0.8);
    }
    else if (bands == 2)
    {
        m.setLowShelf(1.0);
        m.setLowFrequency(0.666);
        m.setLowGain(0.75);
        m.setMidFrequency(0.5);
        m.setMidGain(0.3);
        m.highShelf = 1;
        m.setHighFrequency(0.3);
        m.setHighGain(0.8);
    }
    m.setSampleRate(kRate);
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
    k.setSampleRate(kRate);
    k.setDrive(0.8);
    k.setHighPass(0.5);
    k.set28k(1.0);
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
} // namespace

BENCHMARK(BM_OroModule)->ArgName("bands")->Arg(0)->Arg(2)->Arg(3);
BENCHMARK(BM_KeloModule);
