// One parameter of an effect as the host sees it: identifier, names, normalised value, default,
// steps, type, display text and automation.
#pragma once

#include "platform/aax/AAX.h"

class AAX_IAutomationDelegate;

class AAX_IParameter
{
  public:
    virtual ~AAX_IParameter() = default;

    virtual AAX_CParamID Identifier() const = 0;
    virtual const AAX_CString& Name() const = 0;
    virtual void AddShortenedName(const AAX_CString& name) = 0;
    // The longest of the full and shortened names that fits numCharacters; the shortest name cut to
    // numCharacters when none fits.
    virtual AAX_CString ShortenedName(int32_t numCharacters) const = 0;

    virtual bool Automatable() const = 0;
    virtual void SetAutomationDelegate(AAX_IAutomationDelegate* delegate) = 0;
    // A gesture: touch, then values, then release; each reaches the automation delegate.
    virtual void Touch() = 0;
    virtual void Release() = 0;

    // Sets the value from the effect's side and tells the host (the automation delegate).
    virtual void SetNormalizedValue(double normalizedValue) = 0;
    // Sets the value as the host asks, without telling the host again.
    virtual void UpdateNormalizedValue(double normalizedValue) = 0;
    virtual double GetNormalizedValue() const = 0;
    virtual void SetNormalizedDefaultValue(double normalizedDefault) = 0;
    virtual double GetNormalizedDefaultValue() const = 0;

    virtual void SetNumberOfSteps(uint32_t steps) = 0;
    virtual uint32_t GetNumberOfSteps() const = 0;
    virtual void SetType(AAX_EParameterType type) = 0;
    virtual AAX_EParameterType GetType() const = 0;

    // The display text of the current value, or of a normalised value.
    virtual bool GetValueString(AAX_CString* valueString) const = 0;
    virtual bool GetValueString(int32_t maxNumChars, AAX_CString* valueString) const = 0;
    virtual bool GetNormalizedValueString(double normalizedValue, int32_t maxNumChars, AAX_CString* valueString) const = 0;
    virtual bool GetNormalizedValueFromString(const AAX_CString& valueString, double* normalizedValue) const = 0;

    // The real value as a bool (false for non-zero parameters that are not two-state) and as a float.
    virtual bool GetValueAsBool(bool* value) const = 0;
    virtual bool GetValueAsFloat(float* value) const = 0;
};
