#pragma once

// Helpers shared by the processor's tests: settings, signals and block-wise runs.

#include "dsp/TemplateProcessor.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace proctest
{

// The most expensive settings: drive and second modules on, six bands at non-zero gains, mid/side on.
// P is the processor, or anything else with its setParameter (the benchmark driver records them).
template <typename P> void applyHeaviest(P& p)
{
    const struct
    {
        int id;
        float value;
    } settings[] = {
        {0, 1.0f},     {4, 1.0f},     {5, 1.0f},   {6, 1.0f},   {8, 0.8f},     {9, 0.7f},
        {10, 0.5f},    {11, 0.4f},    {12, 0.55f}, {13, 0.45f}, {14, 1.0f},    {15, 1.0f},
        {26, 6 / 9.f}, {27, 5 / 9.f}, {28, 0.75f}, {29, 0.3f},  {30, 0.5f},    {31, 0.6f},
        {32, 0.3f},    {33, 0.8f},    {36, 0.3f},  {37, 0.2f},  {38, 0.8f},    {39, 0.25f},
        {44, 4 / 9.f}, {45, 2 / 9.f}, {46, 0.65f}, {47, 0.35f}, {48, 7 / 9.f}, {49, 0.8f},
        {50, 0.2f},    {51, 0.9f},    {54, 0.5f},  {55, 0.7f},  {56, 0.6f},    {57, 0.4f},
    };
    for (const auto& s : settings)
        p.setParameter(s.id, s.value);
}

// The heaviest settings with every shelf switch on, low and high, in both equaliser modules: the
// low shelves take the low bands at 120, 200 and 300 Hz; the right second module's low band, at
// 430 Hz, stays a bell, so the channels' modules select different bands.
template <typename P> void applyHeaviestShelves(P& p)
{
    applyHeaviest(p);
    for (int id : {24, 25, 34, 35, 42, 43, 52, 53})
        p.setParameter(id, 1.0f);
}

// Deterministic white noise in [-amplitude, amplitude].
inline std::vector<double> noise(int n, double amplitude, uint32_t seed)
{
    std::vector<double> x(n);
    for (double& v : x)
    {
        seed = seed * 1664525u + 1013904223u;
        v = amplitude * ((seed >> 8) / 8388608.0 - 1.0);
    }
    return x;
}

inline std::vector<double> sine(int n, double frequency, double rate, double amplitude)
{
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i)
        x[i] = amplitude * std::sin(6.283185307179586 * frequency * i / rate);
    return x;
}

template <typename Sample> struct StereoOut
{
    std::vector<Sample> left, right;
};

// Runs the stereo operation of the sample type over copies of the inputs in host blocks of `block`.
template <typename Sample>
StereoOut<Sample> runStereo(TemplateProcessor& p, const std::vector<double>& inL,
                            const std::vector<double>& inR, int block)
{
    const int n = static_cast<int>(inL.size());
    std::vector<Sample> l(inL.begin(), inL.end()), r(inR.begin(), inR.end());
    StereoOut<Sample> out{std::vector<Sample>(n), std::vector<Sample>(n)};
    for (int start = 0; start < n; start += block)
    {
        const int m = n - start < block ? n - start : block;
        Sample* in[2] = {l.data() + start, r.data() + start};
        Sample* o[2] = {out.left.data() + start, out.right.data() + start};
        if constexpr (sizeof(Sample) == sizeof(float))
            p.processStereo(in, o, m);
        else
            p.processStereoDouble(in, o, m);
    }
    return out;
}

// The same for the mono operation.
template <typename Sample>
std::vector<Sample> runMono(TemplateProcessor& p, const std::vector<double>& input, int block)
{
    const int n = static_cast<int>(input.size());
    std::vector<Sample> x(input.begin(), input.end()), out(n);
    for (int start = 0; start < n; start += block)
    {
        const int m = n - start < block ? n - start : block;
        Sample* in[1] = {x.data() + start};
        Sample* o[1] = {out.data() + start};
        if constexpr (sizeof(Sample) == sizeof(float))
            p.processMono(in, o, m);
        else
            p.processMonoDouble(in, o, m);
    }
    return out;
}

} // namespace proctest
