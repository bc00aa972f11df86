#pragma once

// The processor settings the benchmarks run: "Power" off, the defaults, and the heaviest (drive and
// second modules on, six bands at non-zero gains, mid/side on), and their noise.

#include "dsp/TemplateProcessor.h"

#include <cstdint>
#include <vector>

namespace bench
{
enum Settings
{
    PowerOff,
    Defaults,
    Heaviest,
};

inline void applySettings(TemplateProcessor& p, int settings)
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

// Uniform noise in [-amplitude, amplitude), the same for a seed on every build.
inline std::vector<float> noise(int n, float amplitude, uint32_t seed)
{
    std::vector<float> x(n);
    for (float& v : x)
    {
        seed = seed * 1664525u + 1013904223u;
        v = amplitude * static_cast<float>((seed >> 8) / 8388608.0 - 1.0);
    }
    return x;
}
} // namespace bench
