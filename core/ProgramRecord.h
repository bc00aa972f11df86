#pragma once

#include "params/ParameterTable.h"

#include <cstdint>

// One program: a name of at most 23 characters with its terminator and zero fill, then the 58
// normalised values (0..1) of parameters 0 to 57. 256 bytes, no padding: images copy it as bytes.
struct ProgramRecord
{
    static constexpr int kNameSize = 24;
    static constexpr int kNumValues = ParameterTable::kNumHostParameters;

    char name[kNameSize];
    float values[kNumValues];
};

static_assert(sizeof(ProgramRecord) == 256, "ProgramRecord is 256 bytes");
