// The taper of a two-state parameter: normalised values from 0.5 up are true.
#pragma once

#include "platform/aax/AAX_ITaperDelegate.h"

// Maps a two-state value to 0.0 or 1.0 and back, switching at 0.5: 0.49 gives false, 0.5 gives
// true. A trip to real and back therefore snaps 0.7 to 1.0.
template <typename T> class AAX_CBinaryTaperDelegate : public AAX_ITaperDelegate<T>
{
  public:
    AAX_CBinaryTaperDelegate* Clone() const override { return new AAX_CBinaryTaperDelegate(*this); }
    T GetMaximumValue() const override { return true; }
    T GetMinimumValue() const override { return false; }
    T ConstrainRealValue(T value) const override { return value; }
    T NormalizedToReal(double normalizedValue) const override { return normalizedValue >= 0.5; }
    double RealToNormalized(T realValue) const override { return realValue ? 1.0 : 0.0; }
};
