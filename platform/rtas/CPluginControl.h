// The library's control: an identifier, names, a signed 32-bit value, and the operations each kind of
// control gives its own meaning (steps, value text, the mapping between control and continuous values).
#pragma once

#include "platform/rtas/RtasHostInterface.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

class CPluginControl : public IRtasControl
{
  public:
    CPluginControl(int32_t id, const char* names, bool automatable);
    virtual ~CPluginControl() = default;
    CPluginControl(const CPluginControl&) = delete;
    CPluginControl& operator=(const CPluginControl&) = delete;

    int32_t GetID() const { return controlID; }
    int32_t GetValue() const { return value.load(std::memory_order_relaxed); }
    void SetValue(int32_t newValue) { value.store(newValue, std::memory_order_relaxed); }
    int32_t GetDefaultValue() const { return defaultControlValue; }

    // Kind-specific operations.
    virtual int32_t GetNumSteps() const = 0;
    virtual void GetValueString(char* text, int32_t maxChars, int32_t controlValue) const = 0;
    virtual int32_t ConvertContinuousToControl(double continuous) const = 0;
    virtual double ConvertControlToContinuous(int32_t controlValue) const = 0;

    // IRtasControl
    const char* names() const override { return controlNames.c_str(); }
    int32_t numSteps() const override { return GetNumSteps(); }
    bool isAutomatable() const override { return automatable; }
    int32_t defaultValue() const override { return defaultControlValue; }
    void valueString(char* text, int32_t maxChars, int32_t controlValue) const override
    {
        GetValueString(text, maxChars, controlValue);
    }

    // The full signed range as a line over [lo, hi]: x clamped, then floor(-2^31 + (2^32 - 1) t + 0.5).
    // (Inline: hosts use the same scale.)
    static int32_t controlFromRange(double x, double lo, double hi)
    {
        if (!(hi > lo)) return INT32_MIN;
        const double t = (std::clamp(x, lo, hi) - lo) / (hi - lo);
        return static_cast<int32_t>(
            std::clamp(std::floor(-2147483648.0 + 4294967295.0 * t + 0.5), -2147483648.0, 2147483647.0));
    }
    static double rangeFromControl(int32_t controlValue, double lo, double hi)
    {
        return lo + (hi - lo) * (static_cast<double>(controlValue) + 2147483648.0) / 4294967295.0;
    }
    // Copies text into out, ending it after at most maxChars characters.
    static void copyText(char* out, int32_t maxChars, const std::string& text);

  protected:
    void setDefaultControlValue(int32_t controlValue)
    {
        defaultControlValue = controlValue;
        value.store(controlValue, std::memory_order_relaxed);
    }

  private:
    int32_t controlID;
    std::string controlNames;
    bool automatable;
    std::atomic<int32_t> value{0}; // the host's thread writes, the render reads
    int32_t defaultControlValue = 0;
};
