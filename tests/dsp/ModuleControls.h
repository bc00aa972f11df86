/*
 * Converts control values to the integer steps and switches that the modules' Settings hold, so
 * tests can turn one control as a host would. Each setter hands a small edit to change(), which
 * applies it to a copy of the current settings and passes the whole copy back to the module.
 * Switches given as bool and the output level in dB bypass the normalised mapping.
 */
#pragma once

// The modules' settings from normalised values, as the processor maps them through the parameter
// table: each sets one control and leaves the others as they are.
#include "dsp/modules/KeloModule.h"
#include "dsp/modules/OroModule.h"
#include "params/ParameterTable.h"

namespace dsptest
{
// The edit must touch only its own fields, because set() receives the complete Settings, and
// receives it even when nothing changed.
template <typename Module, typename Change> void change(Module& m, Change&& f)
{
    typename Module::Settings s = m.settings();
    f(s);
    m.set(s);
}

inline int bandStep(double v)
{
    return ParameterTable::tableIndex(v, 10);
}
inline int bandGain(double v)
{
    return ParameterTable::position(ParameterTable::clampNormalised(v), ParameterTable::kBandGainSteps);
}
// With one step there are just two positions, so 0.0 is off and 1.0 is on.
inline bool on(double v)
{
    return ParameterTable::position(ParameterTable::clampNormalised(v), 1) != 0;
}

inline void setLowShelf(OroModule& m, double v)
{
    change(m, [&](OroModule::Settings& s) { s.lowShelf = on(v); });
}
inline void setLowFrequency(OroModule& m, double v)
{
    change(m, [&](OroModule::Settings& s) { s.lowStep = bandStep(v); });
}
inline void setLowGain(OroModule& m, double v)
{
    change(m, [&](OroModule::Settings& s) { s.lowGain = bandGain(v); });
}
inline void setMidFrequency(OroModule& m, double v)
{
    change(m, [&](OroModule::Settings& s) { s.midStep = bandStep(v); });
}
inline void setMidGain(OroModule& m, double v)
{
    change(m, [&](OroModule::Settings& s) { s.midGain = bandGain(v); });
}
inline void setHighShelf(OroModule& m, bool shelf)
{
    change(m, [&](OroModule::Settings& s) { s.highShelf = shelf; });
}
inline void setHighFrequency(OroModule& m, double v)
{
    change(m, [&](OroModule::Settings& s) { s.highStep = bandStep(v); });
}
inline void setHighGain(OroModule& m, double v)
{
    change(m, [&](OroModule::Settings& s) { s.highGain = bandGain(v); });
}
inline void setProc(OroModule& m, bool proc)
{
    change(m, [&](OroModule::Settings& s) { s.proc = proc; });
}
inline void setAmpDisabled(OroModule& m, double v)
{
    // Inverted: 1.0 takes the amplifier out, so ampOn becomes false.
    change(m, [&](OroModule::Settings& s) { s.ampOn = !on(v); });
}
inline void setTransformers(OroModule& m, bool input, bool output)
{
    change(m,
           [&](OroModule::Settings& s)
           {
               s.inputTransformer = input;
               s.outputTransformer = output;
           });
}

inline void setDrive(KeloModule& k, double v)
{
    change(k,
           [&](KeloModule::Settings& s)
           { s.drive = ParameterTable::position(ParameterTable::clampNormalised(v), ParameterTable::kLevelSteps); });
}
inline void setHighPass(KeloModule& k, double v)
{
    // Passed on unclamped; the tests expect -3.0 to end at off and 7.0 at the top step.
    change(k, [&](KeloModule::Settings& s) { s.highPassStep = ParameterTable::tableIndex(v, 12); });
}
inline void set28k(KeloModule& k, double v)
{
    change(k, [&](KeloModule::Settings& s) { s.air = on(v); });
}
// The output level in dB, on the module's 0.01 dB steps.
inline void setOutputDb(KeloModule& k, double db)
{
    // Step 0 is -16 dB, so 0 dB gives 1600. Rounding matters: 6.0206 dB gives 2202.06, stored as
    // 2202. The range is not limited here.
    change(k, [&](KeloModule::Settings& s) { s.output = static_cast<int>(std::lround((db + 16.0) * 100.0)); });
}
inline void setPolarity(KeloModule& k, bool inverted)
{
    // The module only marks the switch as pending; applyPolarity() or prepare() carries it out.
    change(k, [&](KeloModule::Settings& s) { s.polarityInverted = inverted; });
}
} // namespace dsptest
