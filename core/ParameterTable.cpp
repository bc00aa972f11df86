/*
 * Holds the frequency tables and parameter titles and builds an SDK parameter object from an id.
 * createParameter sorts the ids into groups with a switch statement; each group picks a class and,
 * for switches and frequencies, a default or a table. The text and gain helpers at the end convert
 * ASCII to the SDK's strings and normalised values to dB.
 */
#include "core/ParameterTable.h"

#include "core/ChannelParameter.h"
#include "core/DriveParameter.h"
#include "core/FilterFreqParameter.h"
#include "core/FilterGainParameter.h"
#include "core/LatencyParameter.h"
#include "core/MSParameter.h"

#include <cmath>
#include <cstdio>
#include <iterator>

namespace ParameterTable
{

using namespace Steinberg;
using namespace Steinberg::Vst;

// Entry 0 is the Off position. The 12 entries make 11 steps, so moving one position changes the
// normalised value by 1/11.
const double kHighPassTable[12] = {-1, 20, 30, 50, 70, 100, 140, 200, 280, 400, 560, 800};
// The band tables run from high to low, so a larger parameter value selects a lower frequency: in
// this one, 1.0 is 33 Hz.
const double kLowBandTable[10] = {-1, 550, 430, 370, 300, 200, 120, 82, 63, 33};
const double kMidBandTable[10] = {-1, 5600, 4600, 3800, 3000, 2500, 1800, 1200, 800, 680};
const double kHighBandTable[10] = {-1, 28000, 24000, 20000, 17500, 14000, 12000, 10000, 8200, 6800};

namespace
{

// Indexed by parameter id, so the order must match the ids: Channel stands at 3 and MS at 4. A
// missing title would shift those after it and leave a null at the end.
const char* const kTitles[kNumHostParameters] = {
    "Power",   "BpsCh1",  "BpsCh2",  "Channel", "MS",      "Sora",    "2x",      "Link",    "DriveL",
    "DriveR",  "HpfL",    "HpfR",    "OutputL", "OutputR", "28kL",    "28kR",    "PhaseL",  "PhaseR",
    "TrfoDsL", "TrfoDsR", "AmpDsbL", "AmpDsbR", "ProcL",   "ProcR",   "LShelfL", "LShelfR", "LFreqL",
    "LFreqR",  "LGainL",  "LGainR",  "MFreqL",  "MFreqR",  "MGainL",  "MGainR",  "HShelfL", "HShelfR",
    "HFreqL",  "HFreqR",  "HGainL",  "HGainR",  "ProcL2",  "ProcR2",  "LShlfL2", "LShlfR2", "LFreqL2",
    "LFreqR2", "LGainL2", "LGainR2", "MFreqL2", "MFreqR2", "MGainL2", "MGainR2", "HShlfL2", "HShlfR2",
    "HFreqL2", "HFreqR2", "HGainL2", "HGainR2",
};

Parameter* makeSwitch(int id, double defaultValue)
{
    String128 name;
    widenAscii(kTitles[id], name);
    // The step count of 1 makes it a two-state parameter, which the SDK's Parameter itself shows
    // as On or Off.
    return new Parameter(name, static_cast<ParamID>(id), nullptr, defaultValue, 1,
                         ParameterInfo::kCanAutomate);
}

// Takes the array by reference so that the compiler supplies its length, which then cannot
// disagree with the table. The parameter keeps the pointer, so pass a table with static lifetime.
template <size_t N> Parameter* makeFrequency(int id, const double (&table)[N])
{
    return new FilterFreqParameter(kTitles[id], id, table, static_cast<int>(N));
}

} // namespace

const char* title(int id)
{
    // The range test guards the array; id 58 falls through to null, and 59 is the latency.
    if (id >= 0 && id < kNumHostParameters) return kTitles[id];
    return id == kLatency ? "Latency" : nullptr;
}

Parameter* createParameter(int id)
{
    switch (id)
    {
    // These switches start on; the group after them starts off.
    case kPower:
    case kLink:
    case kProcL:
    case kProcR:
    case kProcL2:
    case kProcR2:
        return makeSwitch(id, 1.0);
    case kBpsCh1:
    case kBpsCh2:
    case kSora:
    case k2x:
    case k28kL:
    case k28kR:
    case kPhaseL:
    case kPhaseR:
    case kTrfoDsL:
    case kTrfoDsR:
    case kAmpDsbL:
    case kAmpDsbR:
    case kLShelfL:
    case kLShelfR:
    case kHShelfL:
    case kHShelfR:
    case kLShlfL2:
    case kLShlfR2:
    case kHShlfL2:
    case kHShlfR2:
        return makeSwitch(id, 0.0);
    case kChannel:
        return new ChannelParameter(kTitles[id]);
    case kMS:
        return new MSParameter(kTitles[id]);
    case kDriveL:
    case kDriveR:
        return new DriveParameter(kTitles[id], id);
    case kOutputL:
    case kOutputR:
    case kLGainL:
    case kLGainR:
    case kMGainL:
    case kMGainR:
    case kHGainL:
    case kHGainR:
    case kLGainL2:
    case kLGainR2:
    case kMGainL2:
    case kMGainR2:
    case kHGainL2:
    case kHGainR2:
        return new FilterGainParameter(kTitles[id], id);
    case kHpfL:
    case kHpfR:
        return makeFrequency(id, kHighPassTable);
    case kLFreqL:
    case kLFreqR:
    case kLFreqL2:
    case kLFreqR2:
        return makeFrequency(id, kLowBandTable);
    case kMFreqL:
    case kMFreqR:
    case kMFreqL2:
    case kMFreqR2:
        return makeFrequency(id, kMidBandTable);
    case kHFreqL:
    case kHFreqR:
    case kHFreqL2:
    case kHFreqR2:
        return makeFrequency(id, kHighBandTable);
    case kLatency:
        return new LatencyParameter();
    // Id 58 and other unknown ids end here, so callers must expect null.
    default:
        return nullptr;
    }
}

void widenAscii(const char* text, String128 out)
{
    int i = 0;
    for (; text && text[i] && i < 127; ++i)
        out[i] = static_cast<char16>(static_cast<unsigned char>(text[i]));
    out[i] = 0;
}

// Truncates toward zero and clamps at the limits of int, because converting a double that does not
// fit is undefined in C++.
int truncateToInt(double value)
{
    // NaN fails both comparisons below and would otherwise reach the cast.
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(value);
}


// Fills the info alone; the parameter's current value remains for the caller to set.
void setGainInfo(ParameterInfo& info, const char* title, int id)
{
    widenAscii(title, info.title);
    widenAscii("dB", info.units);
    info.id = static_cast<ParamID>(id);
    info.stepCount = 320;
    info.defaultNormalizedValue = 0.5;
    info.flags = ParameterInfo::kCanAutomate;
}

void gainToString(ParamValue value, String128 text)
{
    // Adding 0.5 rounds to the nearest of the positions 0 to 320: 0.75 gives 240.5 and so 240.
    const int k = truncateToInt(value * 320 + 0.5);
    // Position 160 is 0 dB and each step is 0.1 dB, so 240 becomes 8.00 and 0 becomes -16.00.
    const float decibels = static_cast<float>(static_cast<float>(k - 160) * 0.1);
    char ascii[64];
    std::snprintf(ascii, sizeof ascii, "%.2f", decibels);
    widenAscii(ascii, text);
}

} // namespace ParameterTable
