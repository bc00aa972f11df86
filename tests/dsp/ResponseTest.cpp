// The magnitude response of whole modules as a listener hears them, measured from an impulse and
// compared with transfer functions evaluated analytically from the filter formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <vector>

#include "dsp/modules/KeloModule.h"
#include "dsp/modules/OroModule.h"
#include "dsp/TemplateProcessor.h"
#include "tests/dsp/DspTestUtil.h"
#include "tests/dsp/ModuleControls.h"
#include "tests/dsp/VoicingReference.h"

using namespace dsptest;
using namespace voicingref;

namespace
{
using Complex = std::complex<double>;
constexpr double fs = 176400.0;

// Analytic section responses, written from the design formulas.
Complex zInv(double f)
{
    return std::polar(1.0, -2.0 * pi * f / fs);
}

Complex onePoleLowPass(double fc, double f)
{
    const double c = 2.0 - std::cos(2.0 * pi * fc / fs);
    const double a = std::sqrt(c * c - 1.0) - c;
    return (1.0 + a) / (1.0 + a * zInv(f));
}

Complex firstOrderHighPass(double fc, double f)
{
    const double w = 2.0 * pi * fc / fs;
    const double p = std::cos(w) / (1.0 + std::sin(w));
    return (p + 1.0) * 0.5 * (1.0 - zInv(f)) / (1.0 - p * zInv(f));
}

Complex secondOrder(double fc, double q, double k, bool bandPass, double f)
{
    const double w = 2.0 * pi * fc / fs;
    const double alpha = std::sin(w) / ((1.0 - std::pow(fc / (fs * 0.5001), k)) * q * 2.0);
    const Complex z = zInv(f);
    const Complex den = (1.0 + alpha) - 2.0 * std::cos(w) * z + (1.0 - alpha) * z * z;
    if (bandPass) return alpha * (1.0 - z * z) / den;
    return (1.0 + std::cos(w)) * 0.5 * (1.0 - 2.0 * z + z * z) / den;
}

// A bell's own output with its skirt sections mixed in.
Complex bell(double fc, double q, double lpMix, double lpRatio, double hpMix, double hpRatio, double f)
{
    const double fLo = (std::sqrt(1.0 / (4.0 * q * q) + 1.0) - 1.0 / (2.0 * q)) * fc;
    const double fHi = fc / q + fLo;
    const double fHp = std::fmin(fLo * hpRatio, 4.0 * fHi);
    const double fLp = std::fmax(fHi * lpRatio, 0.25 * fLo);
    return secondOrder(fc, q, 2.8, true, f) * ((1.0 - lpMix) + lpMix * onePoleLowPass(fLp, f)) *
           ((1.0 - hpMix) + hpMix * firstOrderHighPass(fHp, f));
}

// A band applied by subtraction: x - (1 - g) b.
Complex band(double g, Complex b)
{
    return 1.0 - (1.0 - g) * b;
}

// The module's fixed stages at small levels, where the curves are straight: input transformer,
// DC blocker, roll-off pair, amplifier, output transformer.
Complex fixedStages(float rollOffAmount, double f)
{
    const double k = 0.0030506097; // the published amplifier constant
    const double m = std::fmin(1.0, static_cast<double>(rollOffAmount) * 0.5);
    const Complex rollOff = (1.0 - m) + m * onePoleLowPass(71355.0, f);
    const Complex in = firstOrderHighPass(50.0, f) + 0.998081 * onePoleLowPass(50.0, f);
    const Complex out = firstOrderHighPass(30.0, f) + 0.998081 * onePoleLowPass(30.0, f);
    return in * firstOrderHighPass(5.0, f) * rollOff * rollOff / (1.0 + 0.25 * k) * out;
}

// Runs a small impulse through the chain in blocks of 64 and answers the response at f.
std::vector<double> impulseResponse(const std::function<void(double*, int)>& chain)
{
    const double level = 1e-4;
    std::vector<double> x(1 << 17, 0.0);
    x[0] = level;
    for (size_t at = 0; at < x.size(); at += 64)
        chain(x.data() + at, 64);
    for (double& v : x)
        v /= level;
    return x;
}

void expectResponse(const std::vector<double>& h, const std::function<Complex(double)>& reference)
{
    for (double f : {20.0, 63.0, 200.0, 1000.0, 1200.0, 3000.0, 10000.0, 20000.0})
    {
        const double measured = toDb(std::abs(dft(h, f, fs)));
        const double expected = toDb(std::abs(reference(f)));
        EXPECT_NEAR(measured, expected, 0.01) << f << " Hz";
    }
}

OroModule atRate(OroModule m)
{
    m.prepare(fs); // gains at their targets, no ramp
    return m;
}
} // namespace

TEST(Response, LowShelfBoost)
{
    OroModule m;
    setLowShelf(m, 1.0);
    setLowFrequency(m, step(8)); // 63 Hz
    setLowGain(m, 1.0);          // +16 dB
    m = atRate(m);
    const auto h = impulseResponse([&](double* x, int n) { m.process(x, n); });
    const double fc = 63 * (6.54894 - 2.00016 * std::log(16.0)) * 0.92;
    expectResponse(h, [&](double f)
                   { return fixedStages(0.01f, f) * band(lin(16.0), onePoleLowPass(fc, f)) * lin(1.85); });
    // As heard: about +17.85 dB at the bottom, the make-up gain alone at the top.
    EXPECT_NEAR(toDb(std::abs(dft(h, 20.0, fs))), 17.3, 0.5);
    EXPECT_NEAR(toDb(std::abs(dft(h, 5000.0, fs))), 1.85, 0.1);
}

TEST(Response, MidBellCut)
{
    OroModule m;
    setMidFrequency(m, step(7)); // 1200 Hz
    setMidGain(m, 0.0);          // -16 dB
    m = atRate(m);
    const auto h = impulseResponse([&](double* x, int n) { m.process(x, n); });
    expectResponse(
        h, [&](double f)
        { return fixedStages(1.82f, f) * band(lin(-16.9728), bell(1056.0, 0.132288, 0, 1, 0, 1, f)); });
    EXPECT_NEAR(toDb(std::abs(dft(h, 1056.0, fs))), -16.97, 0.1);
}

// Three bells that reshape each other. The processed response is the three bands as the module set
// them up (frequency, q, skirts, gains, make-up and roll-off read back from its state, whatever the
// interaction made of them); and as heard, against the module with the three bands at 0 dB, each
// band still moves its own region the way its knob says (+6 dB near 120 Hz, -6 dB near 1200 Hz,
// +4 dB near 12 kHz).
TEST(Response, ThreeBands)
{
    const auto threeBells = [](double lowDb, double midDb, double highDb)
    {
        OroModule m;
        setLowFrequency(m, step(6));  // 120 Hz bell
        setMidFrequency(m, step(7));  // 1200 Hz
        setHighFrequency(m, step(6)); // 12 kHz bell
        setLowGain(m, gainValue(lowDb));
        setMidGain(m, gainValue(midDb));
        setHighGain(m, gainValue(highDb));
        return atRate(m);
    };
    OroModule m = threeBells(6.0, -6.0, 4.0);
    ASSERT_EQ(m.state().bandCode, 28);
    const OroState& s = m.state();
    const auto asSet = [](const BellBand& b, double f)
    { return bell(b.frequency, b.q, b.lowPassMix, b.lowPassRatio, b.highPassMix, b.highPassRatio, f); };
    const auto h = impulseResponse([&](double* x, int n) { m.process(x, n); });
    expectResponse(h,
                   [&](double f)
                   {
                       return fixedStages(static_cast<float>(s.topRollOffAmount), f) *
                              band(s.highGainTarget, asSet(s.highBell, f)) *
                              band(s.midGainTarget, asSet(s.midBell, f)) *
                              band(s.lowGainTarget, asSet(s.lowBell, f)) * s.outputGainTarget;
                   });

    OroModule flat = threeBells(0.0, 0.0, 0.0);
    const auto h0 = impulseResponse([&](double* x, int n) { flat.process(x, n); });
    const auto change = [&](double f) { return toDb(std::abs(dft(h, f, fs)) / std::abs(dft(h0, f, fs))); };
    const struct
    {
        double frequency, knobDb;
    } regions[] = {{100.0, 6.0}, {1100.0, -6.0}, {11000.0, 4.0}};
    for (const auto& r : regions)
    {
        // The wide bells overlap and give back part of each other's change, never all of it.
        const double measured = change(r.frequency);
        EXPECT_GT(measured / r.knobDb, 0.5) << r.frequency << " Hz: " << measured << " dB";
        EXPECT_LT(measured / r.knobDb, 1.1) << r.frequency << " Hz: " << measured << " dB";
    }
    // Between the bands the changes meet: nothing far from flat at 400 Hz.
    EXPECT_LT(std::fabs(change(400.0)), 3.0);
}

// The drive module around an equaliser: the drive gain cancels, the high-pass, the air band,
// the make-up and the output gain remain.
TEST(Response, DriveModuleAroundTheEqualiser)
{
    KeloModule kelo;
    setDrive(kelo, 0.75);   // +8 dB into the equaliser
    setHighPass(kelo, 0.5); // 140 Hz
    set28k(kelo, 1.0);
    setOutputDb(kelo, -2.0);
    kelo.prepare(fs); // gains at their targets
    set28k(kelo, 0.0);
    set28k(kelo, 1.0); // again at the module's own rate
    OroModule m;
    setMidFrequency(m, step(5)); // 2500 Hz
    setMidGain(m, gainValue(4.0));
    m = atRate(m);
    const auto h = impulseResponse(
        [&](double* x, int n)
        {
            kelo.processPre(x, n);
            m.process(x, n);
            kelo.processPost(x, n);
        });
    const double l4 = depth(4.0), u4 = 0.25;
    const double midF = (0.94 + 0.08 * l4) * 2500, midQ = (1.36 * u4 * u4 - 0.66 * u4 + 0.31) * 0.96;
    const double makeUp = std::pow(10.0, 8.0 * 0.0015500000000000002);
    expectResponse(h,
                   [&](double f)
                   {
                       const Complex air =
                           1.0 + (std::pow(10.0, 0.325) - 1.0) * secondOrder(28000.0, 0.6, 2.8, true, f);
                       return secondOrder(140.0, 0.5, 6.0, false, f) * air *
                              fixedStages(0.75f - 0.09f * l4, f) *
                              band(lin(4 * 1.02), bell(midF, midQ, 0, 1, 0, 1, f)) * lin(1.2 * l4 * l4 * l4) *
                              makeUp * lin(-2.0);
                   });
    EXPECT_NEAR(toDb(std::abs(dft(h, 28000.0, fs))), 6.5 + toDb(makeUp) - 2.0, 0.3);
}

// The same settings heard through the whole processor at 44.1 kHz: up to four times the rate,
// the first equaliser module of each channel, back down. The oversampling filters are flat in
// the audio band, so the host-rate response equals the module's.
TEST(Response, ThroughTheProcessor)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, float>> parameters;
        std::function<Complex(double)> reference;
    };
    const double shelfF = 63 * (6.54894 - 2.00016 * std::log(16.0)) * 0.92;
    const Case cases[] = {
        {"low shelf boost, left",
         {{24, 1.0f}, {26, 8.0f / 9.0f}, {28, 1.0f}},
         [&](double f)
         { return fixedStages(0.01f, f) * band(lin(16.0), onePoleLowPass(shelfF, f)) * lin(1.85); }},
        {"mid bell cut, left",
         {{30, 7.0f / 9.0f}, {32, 0.0f}},
         [&](double f)
         { return fixedStages(1.82f, f) * band(lin(-16.9728), bell(1056.0, 0.132288, 0, 1, 0, 1, f)); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TemplateProcessor p;
        for (const auto& [id, value] : c.parameters)
            p.setParameter(id, value);
        p.setSampleRate(44100.0); // gains at their targets
        const int n = 1 << 15;
        std::vector<double> left(n, 0.0), right(n, 0.0), outLeft(n), outRight(n);
        left[0] = right[0] = 1e-4;
        double* in[2] = {left.data(), right.data()};
        double* out[2] = {outLeft.data(), outRight.data()};
        for (int at = 0; at < n; at += 512)
        {
            double* blockIn[2] = {in[0] + at, in[1] + at};
            double* blockOut[2] = {out[0] + at, out[1] + at};
            p.processStereoDouble(blockIn, blockOut, 512);
        }
        for (double& v : outLeft)
            v /= 1e-4;
        for (double f : {30.0, 63.0, 200.0, 1000.0, 3000.0, 10000.0})
        {
            const double measured = toDb(std::abs(dft(outLeft, f, 44100.0)));
            EXPECT_NEAR(measured, toDb(std::abs(c.reference(f))), 0.02) << f << " Hz";
        }
        // The right channel kept its flat default settings.
        for (double& v : outRight)
            v /= 1e-4;
        EXPECT_NEAR(toDb(std::abs(dft(outRight, 1000.0, 44100.0))), toDb(std::abs(fixedStages(0.6f, 1000.0))),
                    0.02);
    }
}
