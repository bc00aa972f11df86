#include <gtest/gtest.h>

#include <cmath>

#include "dsp/FilterSection.h"

TEST(FilterSection, OnePoleAtQuarterRate)
{
    FilterSection s(176400.0, 9, 44100.0);
    s.update();
    EXPECT_NEAR(s.a1, std::sqrt(3.0) - 2.0, 1e-12);
    EXPECT_NEAR(s.b0, std::sqrt(3.0) - 1.0, 1e-12);
}
