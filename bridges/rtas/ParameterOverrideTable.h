// Per-parameter presentation rules the process constructor consults, one record per core parameter
// index. Every record holds the defaults, so every core parameter is probed.
#pragma once

#include <cstdint>

struct ParameterOverride
{
    int32_t kind = 99;         // 0 linear, 2 stepped with learned texts, 3 two-state; other: probe the core
    double minimum = 0.0;      // kinds 0 and 2
    double maximum = 1.0;      // kinds 0 and 2
    double step = 0.01;        // kinds 0 and 2: (maximum - minimum) / step + 1 positions
    double defaultValue = 0.5; // kinds 0 and 2
    double precision = 2.0;    // display digits, truncated (kinds 0 and 2)
    uint8_t automatable = 1;   // kinds 0, 2 and 3
};

constexpr int32_t parameterOverrideCount = 1024;
extern ParameterOverride parameterOverrideTable[parameterOverrideCount];
