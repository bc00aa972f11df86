// The display of a two-state parameter: one text for false, one for true.
#pragma once

#include "platform/aax/AAX_IDisplayDelegate.h"

#include <cstring>

// Turns a two-state value into one of two fixed texts and back. Parsing accepts only an exact
// match, case included, so " On" or "on" does not count as "On".
template <typename T> class AAX_CBinaryDisplayDelegate : public AAX_IDisplayDelegate<T>
{
  public:
    AAX_CBinaryDisplayDelegate(const char* falseText, const char* trueText) : falseString(falseText), trueString(trueText) {}
    AAX_CBinaryDisplayDelegate* Clone() const override { return new AAX_CBinaryDisplayDelegate(*this); }
    bool ValueToString(T value, AAX_CString* valueString) const override
    {
        valueString->Set((value ? trueString : falseString).Get());
        return true;
    }
    bool ValueToString(T value, int32_t, AAX_CString* valueString) const override
    {
        return ValueToString(value, valueString);
    }
    bool StringToValue(const AAX_CString& valueString, T* value) const override
    {
        // The true text is tested first and so wins if both texts are equal; a text matching
        // neither leaves value untouched.
        if (valueString == trueString) *value = true;
        else if (valueString == falseString) *value = false;
        else return false;
        return true;
    }

  private:
    AAX_CString falseString;
    AAX_CString trueString;
};
