// The equaliser module's block processing against a plain sample-by-sample chain written in the
// module's documented order, on copies of the module's own sections: the two must agree bit for
// bit for every band code, with and without the circuit models, with disabled sections, across
// block sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/OroModule.h"
#include "tests/dsp/DspTestUtil.h"

using namespace dsptest;

namespace
{
double shape(double x)
{
    const double b = x >= 0.0 ? x : -x;
    const double y = b <= 20.37 ? b * (0.998081 + b * (0.000705321 - b * 0.000824844))
                                : (b - 20.37) * 0.00333 + 13.65177389380577;
    return x >= 0.0 ? y : -y;
}

double amp(double x, double k, double bias)
{
    double y = x / (std::fabs(x + bias) * k + 1.0);
    if (std::fabs(y) > 2.8)
    {
        const double t = std::fabs(y) - 2.8;
        const double m = std::fabs(y) < 7.0 ? 2.8 + std::pow(0.8, t) * t : 2.8 + std::pow(0.8, 4.2) * t;
        y = y < 0.0 ? -m : m;
    }
    return y;
}

// One sample through a copy of the module, stage by stage.
double referenceSample(OroModule& m, double x)
{
    if (m.inputTransformer)
    {
        const double lo = m.inputLowPass.processSample(x);
        const double hi = m.inputHighPass.processSample(x);
        x = hi + shape(lo);
    }
    x = m.dcBlocker.processSample(x);
    x = m.topRollOff.first.processSample(x);
    x = m.topRollOff.second.processSample(x);
    if (m.proc)
    {
        if (m.rampCount > 0)
        {
            m.lowGain += m.lowStep;
            m.midGain += m.midStep;
            m.highGain += m.highStep;
            m.outputGain += m.outputStep;
            --m.rampCount;
        }
        else
        {
            m.lowGain = m.lowGainTarget;
            m.midGain = m.midGainTarget;
            m.highGain = m.highGainTarget;
            m.outputGain = m.outputGainTarget;
        }
        const int code = m.bandCode;
        if (code != 0)
        {
            if (code & 2) x = x - (1.0 - m.highGain) * m.highShelfBand.processSample(x);
            if (code & 16) x = x - (1.0 - m.highGain) * m.highBell.processSample(x);
            if (code & 8) x = x - (1.0 - m.midGain) * m.midBell.processSample(x);
            if (code & 1) x = x - (1.0 - m.lowGain) * m.lowShelfBand.processSample(x);
            if (code & 4) x = x - (1.0 - m.lowGain) * m.lowBell.processSample(x);
            x = x * m.outputGain;
        }
    }
    if (m.ampOn) x = amp(x, m.ampK, m.ampBias);
    if (m.outputTransformer)
    {
        const double s = 0.05 * x;
        const double lo = m.outputLowPass.processSample(s);
        const double hi = m.outputHighPass.processSample(s);
        x = (hi + shape(lo)) * 20.0;
    }
    return x;
}

struct Settings
{
    int lowStep, lowShelf, midStep, highStep, highShelf, proc;
};
} // namespace

TEST(OroModuleChain, BlocksMatchTheSampleChainBitForBit)
{
    const Settings settings[] = {
        {0, 0, 0, 0, 0, 1}, {8, 1, 0, 0, 0, 1}, {0, 0, 0, 3, 1, 1}, {6, 1, 0, 2, 1, 1}, {6, 0, 0, 0, 0, 1},
        {6, 0, 0, 2, 1, 1}, {0, 0, 4, 0, 0, 1}, {5, 1, 4, 0, 0, 1}, {0, 0, 4, 2, 1, 1}, {5, 1, 4, 2, 1, 1},
        {2, 0, 4, 0, 0, 1}, {2, 0, 4, 2, 1, 1}, {0, 0, 0, 9, 0, 1}, {5, 1, 0, 9, 0, 1}, {9, 0, 0, 9, 0, 1},
        {0, 0, 1, 9, 0, 1}, {4, 1, 3, 7, 0, 1}, {1, 0, 8, 8, 0, 1}, {1, 0, 8, 8, 0, 0},
    };
    int codesSeen = 0;
    for (const Settings& s : settings)
    {
        for (int models = 0; models < 5; ++models)
        {
            OroModule m;
            m.setSampleRate(176400.0);
            m.setLowShelf(s.lowShelf);
            m.setLowFrequency(s.lowStep / 9.0);
            m.setLowGain(0.8);
            m.setMidFrequency(s.midStep / 9.0);
            m.setMidGain(0.2);
            m.highShelf = s.highShelf;
            m.setHighFrequency(s.highStep / 9.0);
            m.setHighGain(0.7); // the ramps run during the comparison
            m.proc = s.proc;
            m.inputTransformer = models & 1;
            m.outputTransformer = (models >> 1) & 1;
            m.setAmpDisabled(models == 2 ? 1.0 : 0.0);
            if (models == 4)
            {
                // Sections switched off behind the module's back take the one-by-one path.
                m.inputTransformer = m.outputTransformer = 1;
                m.dcBlocker.disable();
                m.outputHighPass.disable();
                m.midBell.lowPass.disable();
                m.lowShelfBand.second.disable();
            }
            codesSeen |= 1 << (m.bandCode % 32) | (m.bandCode == 32 ? 1 << 31 : 0);
            OroModule reference = m;

            std::vector<double> x = noise(5000, static_cast<unsigned>(s.lowStep * 10 + models));
            for (double& v : x)
                v *= 4.0; // into the amplifier's limiter now and then
            std::vector<double> y = x;
            for (size_t at = 0, n = 1; at < y.size(); at += n, n = n % 64 + 1)
                m.process(y.data() + at, static_cast<int>(std::min(n, y.size() - at)));
            for (size_t i = 0; i < x.size(); ++i)
                ASSERT_EQ(y[i], referenceSample(reference, x[i]))
                    << "band code " << m.bandCode << ", models " << models << ", sample " << i;
            EXPECT_EQ(m.midGain, reference.midGain);
            EXPECT_EQ(m.midBell.bandPass.y1, reference.midBell.bandPass.y1);
            EXPECT_EQ(m.outputHighPass.x2, reference.outputHighPass.x2);
        }
    }
    // Every band code that occurs was compared.
    for (int code : {0, 1, 2, 3, 4, 6, 8, 9, 10, 11, 12, 14, 16, 17, 20, 24, 25, 28})
        EXPECT_TRUE(codesSeen & (1 << code)) << code;
    EXPECT_TRUE(codesSeen & (1 << 31));
}
