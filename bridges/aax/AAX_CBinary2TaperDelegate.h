// The taper of a core parameter with two learned texts: on from 0.5 up, as the engine rounds.
#pragma once

#include "platform/aax/AAX_ITaperDelegate.h"

template <typename T> class AAX_CBinary2TaperDelegate : public AAX_ITaperDelegate<T>
{
  public:
    AAX_CBinary2TaperDelegate* Clone() const override { return new AAX_CBinary2TaperDelegate(*this); }
    T GetMaximumValue() const override { return true; }
    T GetMinimumValue() const override { return false; }
    T ConstrainRealValue(T value) const override { return value; }
    T NormalizedToReal(double normalizedValue) const override { return normalizedValue >= 0.5; }
    double RealToNormalized(T realValue) const override { return realValue ? 1.0 : 0.0; }
};
