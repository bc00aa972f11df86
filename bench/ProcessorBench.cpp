// Real-time factor of the processor: seconds of stereo audio processed per second of CPU time on
// one thread, reported as the counter "rt_factor", for three host rates (4x, 2x and no
// oversampling) and four settings: "Power" off, the defaults, the heaviest (drive and second
// modules on, shelves around the mid bells at non-zero gains, mid/side on) and the same with bells
// for shelves (bench/BenchSettings.h); the two heaviest also at host blocks of 64 and 128, where
// the cost per block shows. The silence case runs the heaviest
// settings on silence after a loud signal: decaying filters must not fall into slow denormal
// arithmetic, so its factor should match the loud one. The mix-level case runs the heaviest
// settings on noise 26 dB quieter, where the amplifier's soft limiter (a polynomial per sample
// above its knee) stays idle: the cost of a session's usual levels rather than of a clipping
// stress test.

#include "bench/BenchSettings.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
using bench::applySettings;
using bench::Defaults;
using bench::Heaviest;
using bench::HeaviestBells;
using bench::noise;
using bench::PowerOff;

constexpr int kBlock = 512;

// A processor at the rate with the settings.
void prepare(TemplateProcessor& p, double rate, int settings)
{
    p.setSampleRate(rate);
    applySettings(p, settings);
}

void runBlocks(benchmark::State& state, TemplateProcessor& p, std::vector<float>& l, std::vector<float>& r,
               double rate, int block = kBlock)
{
    std::vector<float> ol(block), orr(block);
    const int blocks = static_cast<int>(l.size()) / block;
    int b = 0;
    for (auto _ : state)
    {
        float* in[2] = {l.data() + b * block, r.data() + b * block};
        float* out[2] = {ol.data(), orr.data()};
        p.processStereo(in, out, block);
        benchmark::DoNotOptimize(ol.data());
        benchmark::ClobberMemory();
        b = (b + 1) % blocks;
    }
    state.counters["rt_factor"] = benchmark::Counter(static_cast<double>(state.iterations()) * block / rate,
                                                     benchmark::Counter::kIsRate);
}

void BM_Processor(benchmark::State& state)
{
    const double rate = static_cast<double>(state.range(0));
    TemplateProcessor p;
    prepare(p, rate, static_cast<int>(state.range(1)));
    std::vector<float> l = noise(kBlock * 64, 0.5f, 1), r = noise(kBlock * 64, 0.5f, 2);
    runBlocks(state, p, l, r, rate);
}

void BM_ProcessorHostBlocks(benchmark::State& state)
{
    const double rate = 44100.0;
    TemplateProcessor p;
    prepare(p, rate, static_cast<int>(state.range(1)));
    std::vector<float> l = noise(kBlock * 64, 0.5f, 1), r = noise(kBlock * 64, 0.5f, 2);
    runBlocks(state, p, l, r, rate, static_cast<int>(state.range(0)));
}

void BM_ProcessorHeaviestAtMixLevel(benchmark::State& state)
{
    const double rate = static_cast<double>(state.range(0));
    TemplateProcessor p;
    prepare(p, rate, Heaviest);
    std::vector<float> l = noise(kBlock * 64, 0.025f, 5), r = noise(kBlock * 64, 0.025f, 6);
    runBlocks(state, p, l, r, rate);
}

void BM_ProcessorSilenceAfterSignal(benchmark::State& state)
{
    const double rate = static_cast<double>(state.range(0));
    TemplateProcessor p;
    prepare(p, rate, Heaviest);
    std::vector<float> l = noise(kBlock * 64, 0.9f, 3), r = noise(kBlock * 64, 0.9f, 4);
    std::vector<float> ol(kBlock), orr(kBlock);
    for (int b = 0; b < 64; ++b)
    {
        float* in[2] = {l.data() + b * kBlock, r.data() + b * kBlock};
        float* out[2] = {ol.data(), orr.data()};
        p.processStereo(in, out, kBlock);
    }
    std::vector<float> zl(kBlock * 4, 0.0f), zr(kBlock * 4, 0.0f);
    runBlocks(state, p, zl, zr, rate);
}

} // namespace

BENCHMARK(BM_Processor)
    ->ArgNames({"rate", "settings"})
    ->ArgsProduct({{44100, 96000, 192000}, {PowerOff, Defaults, Heaviest, HeaviestBells}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProcessorHostBlocks)
    ->ArgNames({"block", "settings"})
    ->ArgsProduct({{64, 128}, {Heaviest, HeaviestBells}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProcessorHeaviestAtMixLevel)->ArgNames({"rate"})->Arg(44100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProcessorSilenceAfterSignal)->ArgNames({"rate"})->Arg(44100)->Unit(benchmark::kMicrosecond);
