// Wraps a display so that its text is followed by a unit.
#pragma once

#include "platform/aax/AAX_IDisplayDelegate.h"

#include <memory>

// Puts a unit after whatever text another display produces, holding a private clone of that
// display. ValueToString runs in two steps: the clone writes its text into valueString, then
// unitString is appended, so 3.5 with the unit % reads 3.5%. StringToValue is left to the clone.
template <typename T> class AAX_CUnitDisplayDelegateDecorator : public AAX_IDisplayDelegate<T>
{
  public:
    AAX_CUnitDisplayDelegateDecorator(const AAX_IDisplayDelegate<T>& display, const AAX_CString& unit)
        : inner(display.Clone()), unitString(unit)
    {
    }
    // The unique_ptr member rules out a default copy, so the copy clones inner and the two objects
    // share no display.
    AAX_CUnitDisplayDelegateDecorator(const AAX_CUnitDisplayDelegateDecorator& other)
        : inner(other.inner->Clone()), unitString(other.unitString)
    {
    }
    AAX_CUnitDisplayDelegateDecorator* Clone() const override { return new AAX_CUnitDisplayDelegateDecorator(*this); }
    bool ValueToString(T value, AAX_CString* valueString) const override
    {
        const bool produced = inner->ValueToString(value, valueString);
        valueString->Append(unitString);
        return produced;
    }
    bool ValueToString(T value, int32_t maxNumChars, AAX_CString* valueString) const override
    {
        const bool produced = inner->ValueToString(value, maxNumChars, valueString);
        valueString->Append(unitString);
        return produced;
    }
    bool StringToValue(const AAX_CString& valueString, T* value) const override
    {
        return inner->StringToValue(valueString, value);
    }

  private:
    std::unique_ptr<AAX_IDisplayDelegate<T>> inner;
    AAX_CString unitString;
};
