// The effect's parameters, declared once: ids, titles, classes, defaults, steps, what each one
// controls, the left/right link pairs and the frequency tables. The core builds its parameter objects
// and host properties from it, the engine routes values by it and the editor tags its controls with
// its ids. Standard C++ only: every layer may include it.
//
// Ids 0 to 57 are the host parameters, 58 is free, 59 is the read-only latency in seconds; 60 and
// 61 are editor-only tags. All of them travel through the parameter queue.
#pragma once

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
    kInfo = 60,       // editor tag: the info button and the about box it shows
    kBypassBoth = 61, // editor tag: the main panel's area that bypasses both channels
};

constexpr int kNumHostParameters = 58; // ids 0..57: automatable, stored in programs
constexpr int kNumQueueSlots = 62;     // ids 0..61 travel through the parameter queue

// The class of a host parameter's object, which fixes its steps, units and display text (the
// latency's is its own).
enum class ParameterClass
{
    Switch,    // two positions, "Off"/"On"
    Channel,   // output selection, five positions
    MidSide,   // "Stereo"/"MidSide"
    Drive,     // 321 positions, -16 to +16 dB
    Gain,      // 321 positions, -16 to +16 dB
    Frequency, // a position in one of the frequency tables, the first one "Off"
};

// The module a parameter sets: the processor itself, a drive module or an equaliser module.
enum class Section
{
    Global,
    Drive,
    FirstEq,
    SecondEq,
};

// The channel a parameter addresses; Both for the global ones.
enum class Side
{
    Both,
    Left,
    Right,
};

// What a parameter does to the signal.
enum class Control
{
    Power,
    Bypass,
    ChannelMode,
    MidSide,
    DriveOn,
    SecondEqOn,
    Link,
    Drive,
    HighPass,
    Output,
    Air,
    Polarity,
    TransformerDisable,
    AmpDisable,
    Proc,
    LowShelf,
    LowFrequency,
    LowGain,
    MidFrequency,
    MidGain,
    HighShelf,
    HighFrequency,
    HighGain,
};

struct ParameterSpec
{
    const char* title;
    ParameterClass kind;
    double defaultValue; // normalised
    Section section;
    Control control;
    Side side;
};

// Frequency tables in Hz by position; -1 is the "Off" position. The high-pass table rises with the
// value, the three band tables fall.
inline constexpr double kHighPassTable[12] = {-1, 20, 30, 50, 70, 100, 140, 200, 280, 400, 560, 800};
inline constexpr double kLowBandTable[10] = {-1, 550, 430, 370, 300, 200, 120, 82, 63, 33};
inline constexpr double kMidBandTable[10] = {-1, 5600, 4600, 3800, 3000, 2500, 1800, 1200, 800, 680};
inline constexpr double kHighBandTable[10] = {-1,    28000, 24000, 20000, 17500,
                                              14000, 12000, 10000, 8200,  6800};

// Positions. A normalised value v in 0..1 stands for the position trunc(v * steps + 0.5), one of
// steps + 1. A gain or drive runs from -16 to +16 dB, and its display and the engine step it apart
// on purpose: the display in 0.1 dB steps (kGainSteps), the equaliser's band gains in 0.25 dB steps
// (kBandGainSteps), the drive module's drive and output levels in 0.01 dB steps (kLevelSteps). A
// frequency parameter's position is its table index (tableIndex).
constexpr int kGainSteps = 320;     // display steps of every gain and drive: 0.1 dB
constexpr int kBandGainSteps = 128; // engine steps of the equaliser's band gains: 0.25 dB
constexpr int kLevelSteps = 3200;   // engine steps of the drive module's drive and output: 0.01 dB
constexpr int kChannelSteps = 4;
constexpr double kGainRangeDb = 32.0;
constexpr double kGainFloorDb = -16.0;

// trunc(x) as an int, saturated at the int range (NaN gives 0): every value a host may send is defined.
constexpr int truncToInt(double x)
{
    return !(x == x) ? 0
                     : (x >= 2147483647.0 ? 2147483647
                                          : (x <= -2147483648.0 ? -2147483647 - 1 : static_cast<int>(x)));
}

// The position of value among steps + 1, in double precision.
constexpr int position(double value, int steps)
{
    return truncToInt(value * steps + 0.5);
}

// The position as single-precision arithmetic gives it, for a value kept as the host's float. The
// drive module's output level is taken this way while its drive is taken in double precision: near
// a step's edge the two can land one step apart, and each keeps the step it has always had.
constexpr int positionOfFloat(float value, int steps)
{
    return truncToInt(value * static_cast<float>(steps) + 0.5f);
}

// The level in dB of an engine position: from -16 dB at position 0 up, steps to the 32 dB range.
constexpr double decibels(int position, int steps)
{
    return position * (kGainRangeDb / steps) + kGainFloorDb;
}

// The level in dB that a display position shows, counted from the middle position (0 dB).
constexpr double displayDecibels(int position, int steps)
{
    return (position - steps / 2) * (kGainRangeDb / steps);
}

// A normalised value held to 0..1, as parameters, programs and the engine take it; a value that is
// not a number gives 0.
constexpr double clampNormalised(double value)
{
    return !(value >= 0.0) ? 0.0 : (value > 1.0 ? 1.0 : value);
}

// The index into a frequency table of length entries that value selects; 0 is the "Off" entry.
constexpr int tableIndex(double value, int length)
{
    return position(clampNormalised(value), length - 1);
}

namespace detail
{
using C = ParameterClass;
using S = Section;
using K = Control;
constexpr Side L = Side::Left;
constexpr Side R = Side::Right;
constexpr Side B = Side::Both;

// The host parameters by id. Ids 40 to 57 repeat ids 22 to 39 for the second equaliser module.
inline constexpr ParameterSpec kRows[kNumHostParameters] = {
    // clang-format off
    {"Power",   C::Switch,    1.0, S::Global,   K::Power,              B},
    {"BpsCh1",  C::Switch,    0.0, S::Global,   K::Bypass,             L},
    {"BpsCh2",  C::Switch,    0.0, S::Global,   K::Bypass,             R},
    {"Channel", C::Channel,   0.5, S::Global,   K::ChannelMode,        B},
    {"MS",      C::MidSide,   0.0, S::Global,   K::MidSide,            B},
    {"Sora",    C::Switch,    0.0, S::Global,   K::DriveOn,            B},
    {"2x",      C::Switch,    0.0, S::Global,   K::SecondEqOn,         B},
    {"Link",    C::Switch,    1.0, S::Global,   K::Link,               B},
    {"DriveL",  C::Drive,     0.5, S::Drive,    K::Drive,              L},
    {"DriveR",  C::Drive,     0.5, S::Drive,    K::Drive,              R},
    {"HpfL",    C::Frequency, 0.0, S::Drive,    K::HighPass,           L},
    {"HpfR",    C::Frequency, 0.0, S::Drive,    K::HighPass,           R},
    {"OutputL", C::Gain,      0.5, S::Drive,    K::Output,             L},
    {"OutputR", C::Gain,      0.5, S::Drive,    K::Output,             R},
    {"28kL",    C::Switch,    0.0, S::Drive,    K::Air,                L},
    {"28kR",    C::Switch,    0.0, S::Drive,    K::Air,                R},
    {"PhaseL",  C::Switch,    0.0, S::Drive,    K::Polarity,           L},
    {"PhaseR",  C::Switch,    0.0, S::Drive,    K::Polarity,           R},
    {"TrfoDsL", C::Switch,    0.0, S::Drive,    K::TransformerDisable, L},
    {"TrfoDsR", C::Switch,    0.0, S::Drive,    K::TransformerDisable, R},
    {"AmpDsbL", C::Switch,    0.0, S::Drive,    K::AmpDisable,         L},
    {"AmpDsbR", C::Switch,    0.0, S::Drive,    K::AmpDisable,         R},
    {"ProcL",   C::Switch,    1.0, S::FirstEq,  K::Proc,               L},
    {"ProcR",   C::Switch,    1.0, S::FirstEq,  K::Proc,               R},
    {"LShelfL", C::Switch,    0.0, S::FirstEq,  K::LowShelf,           L},
    {"LShelfR", C::Switch,    0.0, S::FirstEq,  K::LowShelf,           R},
    {"LFreqL",  C::Frequency, 0.0, S::FirstEq,  K::LowFrequency,       L},
    {"LFreqR",  C::Frequency, 0.0, S::FirstEq,  K::LowFrequency,       R},
    {"LGainL",  C::Gain,      0.5, S::FirstEq,  K::LowGain,            L},
    {"LGainR",  C::Gain,      0.5, S::FirstEq,  K::LowGain,            R},
    {"MFreqL",  C::Frequency, 0.0, S::FirstEq,  K::MidFrequency,       L},
    {"MFreqR",  C::Frequency, 0.0, S::FirstEq,  K::MidFrequency,       R},
    {"MGainL",  C::Gain,      0.5, S::FirstEq,  K::MidGain,            L},
    {"MGainR",  C::Gain,      0.5, S::FirstEq,  K::MidGain,            R},
    {"HShelfL", C::Switch,    0.0, S::FirstEq,  K::HighShelf,          L},
    {"HShelfR", C::Switch,    0.0, S::FirstEq,  K::HighShelf,          R},
    {"HFreqL",  C::Frequency, 0.0, S::FirstEq,  K::HighFrequency,      L},
    {"HFreqR",  C::Frequency, 0.0, S::FirstEq,  K::HighFrequency,      R},
    {"HGainL",  C::Gain,      0.5, S::FirstEq,  K::HighGain,           L},
    {"HGainR",  C::Gain,      0.5, S::FirstEq,  K::HighGain,           R},
    {"ProcL2",  C::Switch,    1.0, S::SecondEq, K::Proc,               L},
    {"ProcR2",  C::Switch,    1.0, S::SecondEq, K::Proc,               R},
    {"LShlfL2", C::Switch,    0.0, S::SecondEq, K::LowShelf,           L},
    {"LShlfR2", C::Switch,    0.0, S::SecondEq, K::LowShelf,           R},
    {"LFreqL2", C::Frequency, 0.0, S::SecondEq, K::LowFrequency,       L},
    {"LFreqR2", C::Frequency, 0.0, S::SecondEq, K::LowFrequency,       R},
    {"LGainL2", C::Gain,      0.5, S::SecondEq, K::LowGain,            L},
    {"LGainR2", C::Gain,      0.5, S::SecondEq, K::LowGain,            R},
    {"MFreqL2", C::Frequency, 0.0, S::SecondEq, K::MidFrequency,       L},
    {"MFreqR2", C::Frequency, 0.0, S::SecondEq, K::MidFrequency,       R},
    {"MGainL2", C::Gain,      0.5, S::SecondEq, K::MidGain,            L},
    {"MGainR2", C::Gain,      0.5, S::SecondEq, K::MidGain,            R},
    {"HShlfL2", C::Switch,    0.0, S::SecondEq, K::HighShelf,          L},
    {"HShlfR2", C::Switch,    0.0, S::SecondEq, K::HighShelf,          R},
    {"HFreqL2", C::Frequency, 0.0, S::SecondEq, K::HighFrequency,      L},
    {"HFreqR2", C::Frequency, 0.0, S::SecondEq, K::HighFrequency,      R},
    {"HGainL2", C::Gain,      0.5, S::SecondEq, K::HighGain,           L},
    {"HGainR2", C::Gain,      0.5, S::SecondEq, K::HighGain,           R},
    // clang-format on
};
} // namespace detail

inline constexpr const ParameterSpec (&kParameters)[kNumHostParameters] = detail::kRows;

constexpr bool isHostParameter(int id)
{
    return id >= 0 && id < kNumHostParameters;
}

// The title of host parameter id or of the latency; null for any other id.
constexpr const char* title(int id)
{
    if (isHostParameter(id)) return kParameters[id].title;
    return id == kLatency ? "Latency" : nullptr;
}


// The normalised default of host parameter id; 0 for the latency and any other id.
constexpr double defaultValue(int id)
{
    return isHostParameter(id) ? kParameters[id].defaultValue : 0.0;
}

struct FrequencyTable
{
    const double* entries; // null for a parameter without a table
    int length;
};

// The table a frequency parameter steps through.
constexpr FrequencyTable frequencyTable(int id)
{
    if (!isHostParameter(id) || kParameters[id].kind != ParameterClass::Frequency) return {nullptr, 0};
    switch (kParameters[id].control)
    {
    case Control::HighPass:
        return {kHighPassTable, 12};
    case Control::LowFrequency:
        return {kLowBandTable, 10};
    case Control::MidFrequency:
        return {kMidBandTable, 10};
    default:
        return {kHighBandTable, 10};
    }
}

// The parameter's step count as hosts and the display see it: 0 continuous, 1 a switch, n for
// n + 1 positions; -1 for no parameter.
constexpr int stepCount(int id)
{
    if (id == kLatency) return 0;
    if (!isHostParameter(id)) return -1;
    switch (kParameters[id].kind)
    {
    case ParameterClass::Switch:
    case ParameterClass::MidSide:
        return 1;
    case ParameterClass::Channel:
        return kChannelSteps;
    case ParameterClass::Drive:
    case ParameterClass::Gain:
        return kGainSteps;
    case ParameterClass::Frequency:
        return frequencyTable(id).length - 1;
    default:
        return 0;
    }
}

// The steps the engine quantises a host parameter's value to: the display's steps for switches,
// the channel mode and the frequency tables; for levels the finer or coarser steps the engine works
// in (kBandGainSteps, kLevelSteps); -1 for no host parameter.
constexpr int engineSteps(int id)
{
    if (!isHostParameter(id)) return -1;
    switch (kParameters[id].control)
    {
    case Control::Drive:
    case Control::Output:
        return kLevelSteps;
    case Control::LowGain:
    case Control::MidGain:
    case Control::HighGain:
        return kBandGainSteps;
    default:
        return stepCount(id);
    }
}

// Whether the engine takes host parameter id's position in single precision, from the value as the
// host sent it, rather than from the value widened to double. The two roundings differ only at a
// step's edge (for a switch: the float just below one half, 0.5 - 2^-25, is on in single precision
// and off in double); each control keeps the rounding it has always had.
constexpr bool engineRoundsInFloat(int id)
{
    if (!isHostParameter(id)) return false;
    switch (kParameters[id].control)
    {
    case Control::Drive:
    case Control::HighPass:
    case Control::Air:
    case Control::LowShelf:
    case Control::LowFrequency:
    case Control::LowGain:
    case Control::MidFrequency:
    case Control::MidGain:
    case Control::HighFrequency:
    case Control::HighGain:
        return false;
    default:
        return true;
    }
}

// The engine's position of host parameter id for a value already held to 0..1: 0 .. engineSteps(id).
constexpr int enginePosition(int id, float value)
{
    return engineRoundsInFloat(id) ? positionOfFloat(value, engineSteps(id)) : position(value, engineSteps(id));
}

static_assert(enginePosition(kPhaseL, 0.49999997f) == 1 && enginePosition(k28kL, 0.49999997f) == 0,
              "switches taken in single and in double precision part just below one half");
static_assert(engineSteps(kDriveL) == kLevelSteps && stepCount(kDriveL) == kGainSteps,
              "drive: shown in 0.1 dB steps, applied in 0.01 dB steps");
static_assert(engineSteps(kLGainL) == kBandGainSteps && stepCount(kLGainL) == kGainSteps,
              "band gains: shown in 0.1 dB steps, applied in 0.25 dB steps");
static_assert(engineSteps(kHpfL) == 11 && engineSteps(kMFreqL) == 9, "frequencies: one step per table entry");

// Left and right parameters of ids 8 to 57 come in pairs (even id left, the next one right) that Link
// keeps together: switch pairs take the same value, the others keep an offset.
constexpr int kFirstLinked = kDriveL;
constexpr int kNumLinkPairs = (kNumHostParameters - kFirstLinked) / 2;

constexpr bool isLinked(int id)
{
    return id >= kFirstLinked && id < kNumHostParameters;
}

// The pair that holds id, 0 .. kNumLinkPairs - 1; -1 for an id in no pair.
constexpr int linkPairOf(int id)
{
    return isLinked(id) ? (id - kFirstLinked) / 2 : -1;
}

constexpr int leftOfPair(int pair)
{
    return kFirstLinked + 2 * pair;
}

// The other parameter of id's pair; -1 for an id in no pair.
constexpr int linkPartner(int id)
{
    return isLinked(id) ? id ^ 1 : -1;
}

// A continuous pair keeps the offset captured when Link was set; a switch pair takes the same value.
constexpr bool isContinuousPair(int pair)
{
    return kParameters[leftOfPair(pair)].kind != ParameterClass::Switch;
}

namespace detail
{
constexpr bool pairsAreConsistent()
{
    for (int pair = 0; pair < kNumLinkPairs; ++pair)
    {
        const ParameterSpec& left = kParameters[leftOfPair(pair)];
        const ParameterSpec& right = kParameters[leftOfPair(pair) + 1];
        if (left.side != Side::Left || right.side != Side::Right || left.kind != right.kind ||
            left.control != right.control || left.section != right.section ||
            left.defaultValue != right.defaultValue)
            return false;
    }
    for (int id = 0; id < kFirstLinked; ++id)
        if (kParameters[id].section != Section::Global) return false;
    return true;
}

// Second equaliser ids repeat the first ones' controls in the same order.
constexpr bool secondEqRepeatsFirst()
{
    for (int id = kProcL; id < kProcL2; ++id)
    {
        const ParameterSpec& first = kParameters[id];
        const ParameterSpec& second = kParameters[id + (kProcL2 - kProcL)];
        if (first.section != Section::FirstEq || second.section != Section::SecondEq ||
            first.control != second.control || first.side != second.side || first.kind != second.kind)
            return false;
    }
    return true;
}
} // namespace detail

static_assert(kHGainR2 == kNumHostParameters - 1, "the ids run without a gap to the last host parameter");
static_assert(detail::pairsAreConsistent(), "ids from 8 on are left/right pairs of one control");
static_assert(detail::secondEqRepeatsFirst(), "ids 40..57 repeat ids 22..39 for the second module");

} // namespace ParameterTable
