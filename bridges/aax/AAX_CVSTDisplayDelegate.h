// Shows a core parameter's value with the texts the bridge learned from the core: the text at the
// hundredth the value falls in. Reading text back is not supported (every text gives 0).
#pragma once

#include "bridges/aax/GantryAudioProcessor.h"
#include "platform/aax/AAX_IDisplayDelegate.h"

template <typename T> class AAX_CVSTDisplayDelegate : public AAX_IDisplayDelegate<T>
{
  public:
    // The row is the processor's; it outlives the parameter.
    explicit AAX_CVSTDisplayDelegate(const tev::LearnedTextRow* learnedRow) : row(learnedRow) {}
    AAX_CVSTDisplayDelegate* Clone() const override { return new AAX_CVSTDisplayDelegate(*this); }
    bool ValueToString(T value, AAX_CString* valueString) const override
    {
        valueString->Clear();
        // Single precision, truncated toward zero: 0.53 gives position 52. The range is checked on the
        // float: a NaN or a huge value from the host has no integer to convert to.
        const float scaled = static_cast<float>(value) * 100.0f;
        if (row == nullptr || !(scaled > -1.0f && scaled < 101.0f)) return true;
        const auto position = static_cast<int>(scaled);
        if (position >= 0 && position <= 100) valueString->Set((*row)[static_cast<size_t>(position)].data());
        return true;
    }
    bool ValueToString(T value, int32_t, AAX_CString* valueString) const override
    {
        return ValueToString(value, valueString);
    }
    bool StringToValue(const AAX_CString&, T* value) const override
    {
        *value = 0;
        return true;
    }

  private:
    const tev::LearnedTextRow* row;
};
