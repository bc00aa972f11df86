// Real-time factor of the processor: seconds of stereo audio processed per second of CPU time on
// one thread, reported as the counter "rt_factor", for three host rates (4x, 2x and no
// oversampling) and three settings: "Power" off, the defaults, and the heaviest (drive and second
// modules on, six bands at non-zero gains, mid/side on). The silence case runs the heaviest
// settings on silence after a loud signal: decaying filters must not fall into slow denormal
// arithmetic, so its factor should match the loud one. The mix-level case runs the heaviest
// settings on noise 26 dB quieter, where the amplifier's soft limiter (a polynomial per sample
// above its knee) stays idle: the cost of a session's usual levels rather than of a clipping
// stress test.

#include "dsp/TemplateProcessor.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{

enum Settings
{
    PowerOff,
    Defaults,
    Heaviest,
};

constexpr int kBlock = 512;

void applySettings(TemplateProcessor& p, int settings)
{
    if (settings == PowerOff) p.setParameter(0, 0.0f);
    if (settings != Heaviest) return;
    const struct
    {
        int id;
        float value;
    } heaviest[] = {
        {4, 1.0f},   {5, 1.0f},   {6, 1.0f},    {8, 0.8f},    {9, 0.7f},    {10, 0.5f},   {11, 0.4f},
        {12, 0.55f}, {13, 0.45f}, {14, 1.0f},   {15, 1.0f},   {26, 0.666f}, {27, 0.555f}, {28, 0.75f},
        {29, 0.3f},  {30, 0.5f},  {31, 0.6f},   {32, 0.3f},   {33, 0.8f},   {36, 0.3f},   {37, 0.2f},
        {38, 0.8f},  {39, 0.25f}, {44, 0.444f}, {45, 0.222f}, {46, 0.65f},  {47, 0.35f},  {48, 0.777f},
        {49, 0.8f},  {50, 0.2f},  {51, 0.9f},   {54, 0.5f},   {55, 0.7f},   {56, 0.6f},   {57, 0.4f},
    };
    for (const auto& s : heaviest)
        p.setParameter(s.id, s.value);
}

std::vector<float> noise(int n, float amplitude, uint32_t seed)
{
    std::vector<float> x(n);
    for (float& v : x)
    {
        seed = seed * 1664525u + 1013904223u;
        v = amplitude * static_cast<float>((seed >> 8) / 8388608.0 - 1.0);
    }
    return x;
}

// A processor at the rate with the settings.
void prepare(TemplateProcessor& p, double rate, int settings)
{
    p.setSampleRate(rate);
    applySettings(p, settings);
}

void runBlocks(benchmark::State& state, TemplateProcessor& p, std::vector<float>& l, std::vector<float>& r,
               double rate)
{
    std::vector<float> ol(kBlock), orr(kBlock);
    const int blocks = static_cast<int>(l.size()) / kBlock;
    int b = 0;
    for (auto _ : state)
    {
        float* in[2] = {l.data() + b * kBlock, r.data() + b * kBlock};
        float* out[2] = {ol.data(), orr.data()};
        p.processStereo(in, out, kBlock);
        benchmark::DoNotOptimize(ol.data());
        benchmark::ClobberMemory();
        b = (b + 1) % blocks;
    }
    state.counters["rt_factor"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBlock / rate,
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
    ->ArgsProduct({{44100, 96000, 192000}, {PowerOff, Defaults, Heaviest}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProcessorHeaviestAtMixLevel)->ArgNames({"rate"})->Arg(44100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProcessorSilenceAfterSignal)->ArgNames({"rate"})->Arg(44100)->Unit(benchmark::kMicrosecond);
