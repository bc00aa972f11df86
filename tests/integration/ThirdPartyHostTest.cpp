// Our host side driving a VST 2.4 plug-in we did not write: DISTRHO's 3 Band EQ from dpf-plugins-vst.
#include "platform/vst2/host/HostedEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using tev::HostedEffect;

namespace
{

// Loads a third-party equaliser through HostedEffect and checks what it reports about itself, then
// what it does to sound. The audio tests generate sines, push them through the effect block by
// block with run, and compare the output with the input, either sample by sample or as a level
// difference in dB. These constants are shared by the generator, the block loop and the level
// measurement, so they have to stay consistent with each other.
constexpr double rate = 44100.0;
constexpr int block = 256;
// Must stay a multiple of block, since run always passes full blocks: 32768 / 256 is 128 calls,
// and a remainder would make the last one overrun the buffers.
constexpr int frames = 32768;
constexpr int settle = 8192; // frames left out of level figures while the filters settle

// Returns null after recording a failure, because a fatal assertion cannot be used in a function
// that returns a value. Each caller therefore asserts on the result before using it.
std::unique_ptr<HostedEffect> loadEq()
{
    std::string error;
    auto host = HostedEffect::load(THIRD_PARTY_EQ, error);
    EXPECT_NE(host, nullptr) << error << " (scripts/bootstrap installs dpf-plugins-vst)";
    if (host != nullptr)
    {
        host->open();
        host->setSampleRate(rate);
        host->setBlockSize(block);
    }
    return host;
}

std::vector<float> sine(double frequency, double amplitude)
{
    std::vector<float> samples(frames);
    for (int i = 0; i < frames; ++i)
        samples[i] = static_cast<float>(amplitude * std::sin(2.0 * M_PI * frequency * i / rate));
    return samples;
}

// Runs left and right through the effect in blocks; answers the two output channels.
std::vector<std::vector<float>> run(HostedEffect& host, const std::vector<float>& left,
                                    const std::vector<float>& right)
{
    host.resume();
    host.startProcess();
    std::vector<std::vector<float>> out(2, std::vector<float>(frames));
    std::vector<float> in[2] = {left, right};
    for (int start = 0; start < frames; start += block)
    {
        float* inputs[] = {in[0].data() + start, in[1].data() + start};
        float* outputs[] = {out[0].data() + start, out[1].data() + start};
        host.processReplacing(inputs, outputs, block);
    }
    host.stopProcess();
    host.suspend();
    return out;
}

// Averages the squares of the 24576 frames after settling; 10 * log10 of a mean square equals 20 *
// log10 of the RMS. A sine of amplitude 0.25 has a mean square of 0.03125, about -15.05 dB.
double rmsDb(const std::vector<float>& samples)
{
    double sum = 0.0;
    for (int i = settle; i < frames; ++i)
        sum += double(samples[i]) * samples[i];
    return 10.0 * std::log10(sum / (frames - settle));
}

TEST(ThirdPartyHost, ReadsIdentityParametersAndPrograms)
{
    auto host = loadEq();
    ASSERT_NE(host, nullptr);
    const AEffect* e = host->effect();
    EXPECT_EQ(e->uniqueID, vstFourCC('D', '3', 'E', 'Q'));
    EXPECT_EQ(e->numInputs, 2);
    EXPECT_EQ(e->numOutputs, 2);
    EXPECT_TRUE(e->flags & effFlagsCanReplacing);
    EXPECT_EQ(host->getEffectName(), "3 Band EQ");
    EXPECT_EQ(host->getVendorString(), "DISTRHO");
    EXPECT_EQ(host->getVstVersion(), 2400);
    EXPECT_EQ(host->getPlugCategory(), kPlugCategEffect);

    ASSERT_EQ(e->numParams, 6);
    const char* const names[] = {"Low", "Mid", "High", "Master", "Low-Mid Freq", "Mid-High Freq"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(host->getParameterName(i), names[i]);
    EXPECT_EQ(host->getParameterLabel(0), "dB");
    host->setParameter(3, 0.75f);
    EXPECT_FLOAT_EQ(host->getParameter(3), 0.75f);
    // Compared as a number, so the text's formatting does not matter; stod throws if the text does
    // not begin with one.
    EXPECT_EQ(std::stod(host->getParameterDisplay(3)), 12.0);

    std::string program;
    EXPECT_TRUE(host->getProgramNameIndexed(0, program));
    EXPECT_FALSE(program.empty());
}

TEST(ThirdPartyHost, UnitySettingsPassAudioUnchanged)
{
    auto host = loadEq();
    ASSERT_NE(host, nullptr);
    // The channels differ in frequency and amplitude, so swapped or mixed channels would show up
    // as an error.
    const std::vector<float> left = sine(1000.0, 0.5);
    const std::vector<float> right = sine(440.0, 0.25);
    const auto out = run(*host, left, right);
    double worst = 0.0;
    for (int i = 0; i < frames; ++i)
        worst = std::max(
            {worst, std::fabs(double(out[0][i]) - left[i]), std::fabs(double(out[1][i]) - right[i])});
    // The settling frames count here too, so even a start-up transient or a delay of one sample
    // would fail.
    EXPECT_LT(worst, 1e-4);
}

TEST(ThirdPartyHost, SettingsChangeTheLevelWhereTheyShould)
{
    const struct
    {
        int param;
        float value;
        double frequency;
        double minChangeDb;
        double maxChangeDb;
    } cases[] = {
        {3, 0.25f, 1000.0, -12.1, -11.9}, // master -12 dB everywhere
        {3, 0.75f, 100.0, 11.9, 12.1},    // master +12 dB
        {0, 0.0f, 50.0, -15.0, -9.0},     // low band cut reaches 50 Hz
        {0, 0.0f, 5000.0, -0.5, 0.5},     // and leaves 5 kHz alone
        {2, 0.0f, 8000.0, -14.0, -8.0},   // high band cut
    };
    for (const auto& c : cases)
    {
        // A new instance for each case keeps one case's parameter and filter state out of the
        // next.
        auto host = loadEq();
        ASSERT_NE(host, nullptr);
        host->setParameter(c.param, c.value);
        const std::vector<float> in = sine(c.frequency, 0.25);
        const auto out = run(*host, in, in);
        for (int ch = 0; ch < 2; ++ch)
        {
            // Subtracting dB values gives the gain: halving the amplitude would read as about
            // -6.02, whatever the input level.
            const double change = rmsDb(out[ch]) - rmsDb(in);
            EXPECT_GE(change, c.minChangeDb) << "param " << c.param << " at " << c.frequency << " Hz";
            EXPECT_LE(change, c.maxChangeDb) << "param " << c.param << " at " << c.frequency << " Hz";
        }
    }
}

} // namespace
