// A parameter of real type T (bool or float) with its taper and display; it keeps its own copies of
// both.
#pragma once

#include "platform/aax/AAX_IController.h"
#include "platform/aax/AAX_IDisplayDelegate.h"
#include "platform/aax/AAX_IParameter.h"
#include "platform/aax/AAX_ITaperDelegate.h"

#include <memory>
#include <string>
#include <vector>

// Holds one value in its real type and converts it at the edges: the taper maps between normalised
// and real, the display between real and text. SetNormalizedValue stores and then reports to the
// automation delegate, while UpdateNormalizedValue only stores. The normalised value is worked out
// from the real one on each read, so with AAX_CBinaryTaperDelegate a parameter set to 0.7 reads
// back as 1.0.
template <typename T> class AAX_CParameter : public AAX_IParameter
{
  public:
    AAX_CParameter(AAX_CParamID identifier, const AAX_CString& name, T defaultValue, const AAX_ITaperDelegate<T>& taper,
                   const AAX_IDisplayDelegate<T>& display, bool automatable)
        : id(identifier), fullName(name), taperDelegate(taper.Clone()), displayDelegate(display.Clone()),
          isAutomatable(automatable)
    {
        // Constraining first keeps the starting value and the normalised default in agreement.
        normalizedDefault = taperDelegate->RealToNormalized(taperDelegate->ConstrainRealValue(defaultValue));
        value = taperDelegate->ConstrainRealValue(defaultValue);
    }

    AAX_CParamID Identifier() const override { return id.c_str(); }
    const AAX_CString& Name() const override { return fullName; }
    void AddShortenedName(const AAX_CString& name) override { shortNames.push_back(name); }
    // Picks the longest name that fits the limit, or cuts the shortest one down if none does. With
    // "Frequency", "Freq" and "Fq", a limit of 5 gives "Freq" and a limit of 1 gives "F". A limit
    // of zero or less gives an empty text.
    AAX_CString ShortenedName(int32_t numCharacters) const override
    {
        const size_t limit = numCharacters > 0 ? static_cast<size_t>(numCharacters) : 0;
        const AAX_CString* best = nullptr;
        const AAX_CString* shortest = &fullName;
        auto consider = [&](const AAX_CString& name) {
            // The strict comparison lets the earlier name win between equal lengths, the full name
            // first of all.
            if (name.Length() <= limit && (best == nullptr || name.Length() > best->Length())) best = &name;
            if (name.Length() < shortest->Length()) shortest = &name;
        };
        consider(fullName);
        for (const AAX_CString& name : shortNames) consider(name);
        if (best != nullptr) return *best;
        return AAX_CString(shortest->StdString().substr(0, limit));
    }

    bool Automatable() const override { return isAutomatable; }
    void SetAutomationDelegate(AAX_IAutomationDelegate* delegate) override { automation = delegate; }
    void Touch() override
    {
        if (automation != nullptr) automation->PostTouchRequest(Identifier());
    }
    void Release() override
    {
        if (automation != nullptr) automation->PostReleaseRequest(Identifier());
    }

    void SetNormalizedValue(double normalizedValue) override
    {
        UpdateNormalizedValue(normalizedValue);
        // Reports the value read back through the taper, not the argument, so the delegate gets
        // what the parameter now holds.
        if (automation != nullptr) automation->PostSetValueRequest(Identifier(), GetNormalizedValue());
    }
    void UpdateNormalizedValue(double normalizedValue) override
    {
        value = taperDelegate->NormalizedToReal(normalizedValue);
    }
    double GetNormalizedValue() const override { return taperDelegate->RealToNormalized(value); }
    void SetNormalizedDefaultValue(double normalized) override
    {
        // The trip through the real type moves the default to a value the parameter can actually
        // take.
        normalizedDefault = taperDelegate->RealToNormalized(taperDelegate->NormalizedToReal(normalized));
    }
    double GetNormalizedDefaultValue() const override { return normalizedDefault; }

    void SetNumberOfSteps(uint32_t count) override { steps = count; }
    uint32_t GetNumberOfSteps() const override { return steps; }
    void SetType(AAX_EParameterType kind) override { type = kind; }
    AAX_EParameterType GetType() const override { return type; }

    bool GetValueString(AAX_CString* valueString) const override
    {
        return displayDelegate->ValueToString(value, valueString);
    }
    bool GetValueString(int32_t maxNumChars, AAX_CString* valueString) const override
    {
        return displayDelegate->ValueToString(value, maxNumChars, valueString);
    }
    bool GetNormalizedValueString(double normalizedValue, int32_t maxNumChars, AAX_CString* valueString) const override
    {
        return displayDelegate->ValueToString(taperDelegate->NormalizedToReal(normalizedValue), maxNumChars,
                                              valueString);
    }
    bool GetNormalizedValueFromString(const AAX_CString& valueString, double* normalizedValue) const override
    {
        T parsed{};
        // A text the display can't parse leaves normalizedValue untouched.
        if (!displayDelegate->StringToValue(valueString, &parsed)) return false;
        *normalizedValue = taperDelegate->RealToNormalized(parsed);
        return true;
    }

    bool GetValueAsBool(bool* out) const override
    {
        *out = static_cast<bool>(value);
        return true;
    }
    bool GetValueAsFloat(float* out) const override
    {
        *out = static_cast<float>(value);
        return true;
    }

  private:
    // Identifier() returns a pointer into this string, so it is valid only while the parameter
    // lives.
    std::string id;
    AAX_CString fullName;
    std::vector<AAX_CString> shortNames;
    std::unique_ptr<AAX_ITaperDelegate<T>> taperDelegate;
    std::unique_ptr<AAX_IDisplayDelegate<T>> displayDelegate;
    bool isAutomatable;
    // Not owned, and null until a delegate is set; each use checks for that.
    AAX_IAutomationDelegate* automation = nullptr;
    T value{};
    double normalizedDefault = 0.0;
    // Two steps is the default even for a float, and AAX_CEffectParameters posts two-step
    // parameters as 0 or 1. A continuous parameter therefore needs SetNumberOfSteps before it is
    // routed.
    uint32_t steps = 2;
    AAX_EParameterType type = AAX_eParameterType_Continuous;
};
