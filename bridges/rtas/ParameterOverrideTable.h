// Per-parameter presentation rules the process constructor consults, one record per core parameter
// index. Every record holds the defaults, so every core parameter is probed.
#pragma once

#include <cstdint>

// Which host control a core parameter gets.
enum class ParameterKind : int32_t
{
    linear = 0,         // the library's linear control over minimum .. maximum
    learnedStepped = 2, // texts learned from the core, shown at the nearest of the range's steps
    twoState = 3,       // on and off
    probe = 99,         // whatever the core's display texts suggest (linear, two-state or learned)
};

struct ParameterOverride
{
    ParameterKind kind = ParameterKind::probe;
    double minimum = 0.0;      // linear and learnedStepped
    double maximum = 1.0;      // linear and learnedStepped
    double step = 0.01;        // linear and learnedStepped: (maximum - minimum) / step + 1 positions
    double defaultValue = 0.5; // linear and learnedStepped
    double precision = 2.0;    // display digits, truncated (linear and learnedStepped)
    uint8_t automatable = 1;   // all but probe
};

constexpr int32_t parameterOverrideCount = 1024;
extern ParameterOverride parameterOverrideTable[parameterOverrideCount];
