#pragma once

// Random settings for the benchmark's sweep: every host parameter (ids 0..57, but Link, which the
// engine ignores) at one of the positions its class offers, drawn so that the channels often differ
// (one channel's modules off, the second equaliser on one side only, a channel bypassed, different
// bands per channel) and the switches that take work away (Power, bypass, the channel modes) come
// up now and then. The same seed and index give the same setting on every machine and whatever the
// sweep's length. Settings are printed and read as ID=VALUE words.

#include "params/ParameterTable.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace bench
{
using SettingList = std::vector<std::pair<int, float>>;

// splitmix64: a small generator whose sequence is fixed by its seed alone.
class Draw
{
  public:
    explicit Draw(uint64_t seed) : state(seed) {}

    uint64_t next()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // True with probability p.
    bool chance(double p) { return (next() >> 11) * 0x1.0p-53 < p; }
    // 0 .. n - 1.
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

  private:
    uint64_t state;
};

namespace detail
{
using ParameterTable::Control;

// The normalised value of position of steps, as a host sends it.
inline float at(int position, int steps)
{
    return static_cast<float>(static_cast<double>(position) / steps);
}

inline float onOff(Draw& d, double pOn)
{
    return d.chance(pOn) ? 1.0f : 0.0f;
}

// The switch-on chance of a per-channel switch.
inline double switchOnChance(Control c)
{
    switch (c)
    {
    case Control::Proc:
        return 0.8;
    case Control::LowShelf:
    case Control::HighShelf:
    case Control::Air:
        return 0.4;
    default: // polarity, transformer and amplifier switches
        return 0.2;
    }
}

// One channel's value of a left/right parameter.
inline float channelValue(Draw& d, int id)
{
    using namespace ParameterTable;
    const ParameterSpec& p = kParameters[id];
    const int steps = stepCount(id);
    switch (p.kind)
    {
    case ParameterClass::Switch:
        return onOff(d, switchOnChance(p.control));
    case ParameterClass::Frequency:
        // "Off" now and then; the high-pass more often, as in use.
        if (d.chance(p.control == Control::HighPass ? 0.4 : 0.2)) return 0.0f;
        return at(1 + d.below(steps), steps);
    default: // a gain or a drive: often 0 dB, else anywhere on its steps
        return d.chance(0.15) ? at(steps / 2, steps) : at(d.below(steps + 1), steps);
    }
}

// The global switches and the channel mode (ids 0..7).
inline void drawGlobals(Draw& d, SettingList& s)
{
    using namespace ParameterTable;
    s.emplace_back(kPower, onOff(d, 0.97));
    s.emplace_back(kBpsCh1, onOff(d, 0.08));
    s.emplace_back(kBpsCh2, onOff(d, 0.12));
    s.emplace_back(kChannel, d.chance(0.75) ? at(2, kChannelSteps) : at(d.below(kChannelSteps + 1), kChannelSteps));
    s.emplace_back(kMS, onOff(d, 0.3));
    s.emplace_back(kSora, onOff(d, 0.5));
    s.emplace_back(k2x, onOff(d, 0.5));
    // Link (id 7) is left alone: the engine ignores it, and each channel is set by itself here.
}
} // namespace detail

// Setting index of the sweep seeded with seed: every host parameter but Link, in id order.
inline SettingList randomSetting(uint64_t seed, int index)
{
    using namespace ParameterTable;
    Draw d(seed * 0x100000001B3ull + static_cast<uint64_t>(index));
    SettingList s;
    detail::drawGlobals(d, s);
    // Some settings keep the channels alike; in the others each pair is alike half the time.
    const bool alike = d.chance(0.3);
    for (int id = kFirstLinked; id < kNumHostParameters; id += 2)
    {
        const float left = detail::channelValue(d, id);
        const float right = alike || d.chance(0.5) ? left : detail::channelValue(d, id + 1);
        s.emplace_back(id, left);
        s.emplace_back(id + 1, right);
    }
    return s;
}

// count parameter changes for automation: each a host parameter (not Link) and a value on its
// steps, drawn as the sweep draws them.
inline SettingList randomChanges(uint64_t seed, int count)
{
    SettingList changes;
    Draw d(seed ^ 0xA076BB8D5E3C1F29ull);
    for (int i = 0; i < count; ++i)
    {
        const SettingList s = randomSetting(seed + 0x5851F42Dull, i);
        changes.push_back(s[static_cast<size_t>(d.below(static_cast<int>(s.size())))]);
    }
    return changes;
}

// The shortest decimal text that reads back as value.
inline std::string shortest(float value)
{
    char text[32];
    for (int digits = 1; digits < 10; ++digits)
    {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

// The values as ID=VALUE words, in order.
inline std::string words(const SettingList& s)
{
    std::string text;
    for (const auto& v : s)
        text += (text.empty() ? "" : " ") + std::to_string(v.first) + '=' + shortest(v.second);
    return text;
}

// The values of s that differ from the defaults, as ID=VALUE words: with the defaults, the same
// setting (the last value of an id counts).
inline std::string differences(const SettingList& s)
{
    SettingList last;
    for (const auto& v : s)
    {
        bool replaced = false;
        for (auto& l : last)
            if (l.first == v.first) l.second = v.second, replaced = true;
        if (!replaced) last.push_back(v);
    }
    SettingList changed;
    for (const auto& v : last)
        if (!ParameterTable::isHostParameter(v.first) ||
            static_cast<float>(ParameterTable::defaultValue(v.first)) != v.second)
            changed.push_back(v);
    return changed.empty() ? "(defaults)" : words(changed);
}

// Appends the ID=VALUE words of text (separated by spaces or commas) to out; false for a word
// without "=".
inline bool parseWords(const char* text, SettingList& out)
{
    std::string word;
    for (const char* p = text;; ++p)
    {
        if (*p == ' ' || *p == ',' || *p == '\0')
        {
            if (!word.empty())
            {
                const size_t eq = word.find('=');
                if (eq == std::string::npos) return false;
                out.emplace_back(std::atoi(word.c_str()), std::strtof(word.c_str() + eq + 1, nullptr));
                word.clear();
            }
            if (*p == '\0') return true;
        }
        else
            word += *p;
    }
}
} // namespace bench
