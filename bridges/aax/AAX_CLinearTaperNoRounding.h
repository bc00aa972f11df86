// A linear taper from minimum to maximum without rounding to a precision.
#pragma once

#include "platform/aax/AAX_ITaperDelegate.h"

// Maps the range minimum to maximum onto 0 to 1 and back, clamping real values on both paths. With
// 20 and 120, a normalized 0.25 gives 100 x 0.25 + 20 = 45, and 45 gives 0.25 again.
template <typename T> class AAX_CLinearTaperNoRounding : public AAX_ITaperDelegate<T>
{
  public:
    AAX_CLinearTaperNoRounding(T minimum = 0, T maximum = 1) : minimumValue(minimum), maximumValue(maximum) {}
    AAX_CLinearTaperNoRounding* Clone() const override { return new AAX_CLinearTaperNoRounding(*this); }
    T GetMaximumValue() const override { return maximumValue; }
    T GetMinimumValue() const override { return minimumValue; }
    T ConstrainRealValue(T value) const override
    {
        if (value > maximumValue) return maximumValue;
        if (value < minimumValue) return minimumValue;
        return value;
    }
    T NormalizedToReal(double normalizedValue) const override
    {
        // The span is taken in double, so the subtraction keeps its precision whatever T is.
        const double real = (static_cast<double>(maximumValue) - minimumValue) * normalizedValue + minimumValue;
        return ConstrainRealValue(static_cast<T>(real));
    }
    double RealToNormalized(T realValue) const override
    {
        // Clamping first keeps the result within 0 to 1. The maximum must lie above the minimum,
        // since their difference is the divisor.
        return (static_cast<double>(ConstrainRealValue(realValue)) - minimumValue) /
               (static_cast<double>(maximumValue) - minimumValue);
    }

  private:
    T minimumValue;
    T maximumValue;
};
