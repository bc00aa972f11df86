// The effect's parameter ids, titles and frequency tables, and the factory that builds the parameter
// objects in registration order. Ids 0 to 57 are the host parameters, 58 is free, 59 is the
// read-only latency in seconds; 60 and 61 are editor-only tags.
#pragma once

#include "public.sdk/source/vst/vstparameters.h"

namespace ParameterTable
{

enum ParameterId : int
{
    kPower = 0,
    kBpsCh1,
    kBpsCh2,
    kChannel,
    kMS,
    kSora,
    k2x,
    kLink,
    kDriveL,
    kDriveR,
    kHpfL,
    kHpfR,
    kOutputL,
    kOutputR,
    k28kL,
    k28kR,
    kPhaseL,
    kPhaseR,
    kTrfoDsL,
    kTrfoDsR,
    kAmpDsbL,
    kAmpDsbR,
    kProcL,
    kProcR,
    kLShelfL,
    kLShelfR,
    kLFreqL,
    kLFreqR,
    kLGainL,
    kLGainR,
    kMFreqL,
    kMFreqR,
    kMGainL,
    kMGainR,
    kHShelfL,
    kHShelfR,
    kHFreqL,
    kHFreqR,
    kHGainL,
    kHGainR,
    kProcL2,
    kProcR2,
    kLShlfL2,
    kLShlfR2,
    kLFreqL2,
    kLFreqR2,
    kLGainL2,
    kLGainR2,
    kMFreqL2,
    kMFreqR2,
    kMGainL2,
    kMGainR2,
    kHShlfL2,
    kHShlfR2,
    kHFreqL2,
    kHFreqR2,
    kHGainL2,
    kHGainR2,
    kLatency = 59,
};

constexpr int kNumHostParameters = 58; // ids 0..57: automatable, stored in programs
constexpr int kNumQueueSlots = 62;     // ids 0..61 travel through the parameter queue
constexpr int kNumRegistered = 59;     // 58 host parameters and the latency, in this order

// Frequency tables in Hz by position; -1 is the "Off" position.
extern const double kHighPassTable[12];
extern const double kLowBandTable[10];
extern const double kMidBandTable[10];
extern const double kHighBandTable[10];

// The title of host parameter id (0..57) or of the latency (59); null for any other id.
const char* title(int id);

// A new parameter object for id (0..57 or 59) with its class, default and flags; null for any other id.
Steinberg::Vst::Parameter* createParameter(int id);

// Writes ASCII text into a UTF-16 String128, widening each character, at most 127 and a zero.
void widenAscii(const char* text, Steinberg::Vst::String128 out);

// Truncates toward zero like a C cast, but defined for every input: NaN gives 0, huge values saturate.
int truncateToInt(double value);

// Fills the information of a 321-position gain in dB (-16 to +16, 0.5 by default), automatable.
void setGainInfo(Steinberg::Vst::ParameterInfo& info, const char* title, int id);

// The display text of a 321-position gain: the dB value with two decimals ("-16.00" to "16.00").
void gainToString(Steinberg::Vst::ParamValue value, Steinberg::Vst::String128 text);

} // namespace ParameterTable
