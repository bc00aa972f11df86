// plughost as a user runs it: printed figures, written files, exit status and messages.
#include "tests/support/ProcessRunner.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

using Result = ProcessResult;

Result plughost(const std::string& arguments)
{
    return runProcess(PLUGHOST, arguments);
}

// The figure printed on the line that starts with prefix ("output 1: peak"), in dB.
double figure(const std::string& output, const std::string& line, const std::string& what)
{
    // The text in line goes into the pattern unescaped and must match the printed spacing exactly,
    // which is why callers write "input  1" with two spaces but "output 1" with one. Group 1
    // captures the peak and group 2 the RMS.
    const std::regex pattern(line + ": peak (\\S+) dBFS, RMS (\\S+) dBFS");
    std::smatch match;
    // NAN is within no tolerance, so a missing line makes the caller's EXPECT_NEAR fail instead of
    // passing by accident.
    if (!std::regex_search(output, match, pattern)) return NAN;
    // Any word other than "peak" selects the RMS figure.
    return std::stod(match[what == "peak" ? 1 : 2].str());
}

struct Wav
{
    // Zeroed because sf_open expects a cleared format field when it opens a file for reading.
    SF_INFO info{};
    std::vector<float> samples; // interleaved
};

Wav readWav(const std::string& path)
{
    Wav wav;
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &wav.info);
    // A file that cannot be opened comes back with no samples, so callers must check wav.info
    // before they index into them.
    if (file == nullptr) return wav;
    // One float per channel per frame: 22050 stereo frames need 44100 floats. The read below
    // counts in frames, not floats, so both sizes have to come from the same info.
    wav.samples.resize(static_cast<size_t>(wav.info.frames * wav.info.channels));
    sf_readf_float(file, wav.samples.data(), wav.info.frames);
    sf_close(file);
    return wav;
}

class PlughostCli : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/plughost-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    // Runs after a failed assertion in the test body too, so a failing test leaves no folder
    // behind. Anything a test writes must go under dir to be removed here.
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    std::string dir;
};

TEST_F(PlughostCli, RendersThroughAThirdPartyPlugin)
{
    const std::string out = dir + "/eq.wav";
    const Result r =
        plughost(std::string("render ") + THIRD_PARTY_EQ +
                 " --signal sine --freq 1000 --seconds 0.5 --amplitude 0.5 --param 3=0.25 --out " + out);
    // Fatal, because the figures and the file mean nothing when the run itself failed; the
    // program's output is attached to explain why.
    ASSERT_EQ(r.status, 0) << r.output;
    // Master at 0.25 is -12 dB on every frequency.
    EXPECT_NEAR(figure(r.output, "input  1", "peak"), -6.02, 0.01) << r.output;
    // A sine's RMS lies 3.01 dB under its peak: amplitude 0.5 is -6.02 dB peak, hence -9.03 dB
    // RMS.
    EXPECT_NEAR(figure(r.output, "input  2", "rms"), -9.03, 0.01) << r.output;
    // The expected figures correspond to a quarter of the input: 0.5 becomes 0.125, which is
    // -18.06 dB peak, and 3.01 dB less gives -21.07 dB RMS.
    EXPECT_NEAR(figure(r.output, "output 1", "peak"), -18.06, 0.05) << r.output;
    EXPECT_NEAR(figure(r.output, "output 2", "rms"), -21.07, 0.05) << r.output;
    EXPECT_NE(r.output.find("param 3 \"Master\" = 0.25"), std::string::npos) << r.output;

    // The file is checked apart from the printed figures. No rate was given, so 44100 is the
    // default, and 0.5 seconds of it makes 22050 frames.
    const Wav wav = readWav(out);
    EXPECT_EQ(wav.info.channels, 2);
    EXPECT_EQ(wav.info.samplerate, 44100);
    EXPECT_EQ(wav.info.frames, 22050);
    EXPECT_EQ(wav.info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    float peak = 0.0f;
    for (float s : wav.samples)
        peak = std::max(peak, std::fabs(s));
    // Recomputes the peak over both channels from the written samples, so a correct printout
    // cannot hide a wrong file. An unreadable file leaves peak at 0, whose logarithm is minus
    // infinity, and fails here.
    EXPECT_NEAR(20.0 * std::log10(peak), -18.06, 0.05);
}

TEST_F(PlughostCli, InfoReportsIdentityAndParameters)
{
    const Result r = plughost(std::string("info ") + THIRD_PARTY_EQ);
    ASSERT_EQ(r.status, 0) << r.output;
    // Entries that end in a newline pin the whole value, so "parameters: 6" cannot match 60. The
    // identifier is the four characters packed with the first one highest: 0x44334551 is
    // 1144210769. The Master entries stop short of the display text, which is not checked.
    for (const char* expected :
         {"effect name: 3 Band EQ\n", "vendor: DISTRHO\n", "unique ID: 'D3EQ' (1144210769)\n",
          "VST version: 2400\n", "category: effect (1)\n", "inputs: 2, outputs: 2\n", "parameters: 6\n",
          "  3 \"Master\" = 0.5, display", "label \"dB\"", "programs: 1"})
        EXPECT_NE(r.output.find(expected), std::string::npos) << expected << "\n" << r.output;
}

TEST_F(PlughostCli, CompensatesLatencyInBothPrecisionsAndKeepsItWithRaw)
{
    // The test effect delays by 5 samples and applies gain 2 x parameter 0.
    const struct
    {
        const char* options;
        // The frame of the output file where the only non-zero sample must stand: 0 with the
        // latency removed, 5 with it kept. Blocks of 3 are shorter than the delay, so that case
        // also needs the delay to carry across block borders.
        int impulseAt;
    } cases[] = {{"", 0}, {"--double", 0}, {"--raw", 5}, {"--raw --double --block 3", 5}};
    for (const auto& c : cases)
    {
        // Each case writes over the same file, so the status must be asserted before reading, or a
        // failed run could be judged by the previous case's output.
        const std::string out = dir + "/impulse.wav";
        const Result r = plughost(std::string("render ") + FAKE_EFFECT +
                                  " --signal impulse --amplitude 0.5 --seconds 0.01 --param 0=0.25 --out " +
                                  out + " " + c.options);
        ASSERT_EQ(r.status, 0) << c.options << "\n" << r.output;
        EXPECT_NE(r.output.find("latency: 5 samples"), std::string::npos) << r.output;
        const Wav wav = readWav(out);
        ASSERT_EQ(wav.info.channels, 2) << c.options;
        // 0.01 seconds at 44100 is 441 frames with and without compensation: removing the latency
        // must not shorten the file.
        ASSERT_EQ(wav.info.frames, 441) << c.options;
        // Exact comparison works because the amplitude and gain are powers of two: 0.5 x (2 x
        // 0.25) = 0.25, with no rounding in either precision. The zeros are compared too, so a
        // second or smeared impulse fails.
        for (sf_count_t i = 0; i < wav.info.frames; ++i)
            for (int ch = 0; ch < 2; ++ch)
                ASSERT_EQ(wav.samples[static_cast<size_t>(i * 2 + ch)], i == c.impulseAt ? 0.25f : 0.0f)
                    << c.options << " frame " << i;
    }
}

TEST_F(PlughostCli, ProgramIsSelectedBeforeParameters)
{
    const std::string base =
        std::string("render ") + FAKE_EFFECT + " --signal sine --amplitude 0.5 --seconds 0.1 ";
    const struct
    {
        const char* options;
        // Program 1 alone halves the 0.5 input to 0.25, or -12.04 dB. Adding --param 0=0.5 sets
        // the gain to 1 and the peak to -6.02 dB; if the program were selected last it would
        // overwrite that parameter and the second case would read -12.04 again.
        double outputPeakDb;
    } cases[] = {{"--program 1", -12.04}, {"--program 1 --param 0=0.5", -6.02}, {"--program 0", -6.02}};
    for (const auto& c : cases)
    {
        const Result r = plughost(base + c.options);
        ASSERT_EQ(r.status, 0) << c.options << "\n" << r.output;
        EXPECT_NEAR(figure(r.output, "output 1", "peak"), c.outputPeakDb, 0.02) << c.options << "\n"
                                                                                << r.output;
    }
    EXPECT_NE(plughost(base + "--program 1").output.find("program 1: now at 1 \"Prog B\""),
              std::string::npos);
}

TEST_F(PlughostCli, MonoFileInMonoFileOut)
{
    const std::string in = dir + "/mono.wav";
    SF_INFO info{};
    // Differs from the 44100 default, so the rate checked below can only be right if it was taken
    // from the input file.
    info.samplerate = 48000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(in.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    std::vector<float> samples(4800, 0.0f);
    samples[100] = 0.5f;
    sf_writef_float(file, samples.data(), 4800);
    // Must be closed before plughost runs, since closing is what completes the file on disk.
    sf_close(file);

    const std::string out = dir + "/out.wav";
    const Result r = plughost(std::string("render ") + FAKE_EFFECT + " --in " + in + " --out " + out);
    ASSERT_EQ(r.status, 0) << r.output;
    const Wav wav = readWav(out);
    EXPECT_EQ(wav.info.channels, 1); // the test effect accepts one input and one output
    EXPECT_EQ(wav.info.samplerate, 48000);
    // Fatal, as the next check indexes samples[100].
    ASSERT_EQ(wav.info.frames, 4800);
    // The 16-bit input file rounds the sample by up to a step of 1/32768, about 0.00003, so the
    // tolerance of 0.0001 allows for that but not for a change in gain.
    EXPECT_NEAR(wav.samples[100], 0.5f, 1e-4); // gain 1 at the default setting, latency compensated
    EXPECT_EQ(r.output.find("output 2"), std::string::npos) << r.output;
}

TEST_F(PlughostCli, BadInputGivesAClearMessageAndAFailingStatus)
{
    const std::string fake = FAKE_EFFECT;
    const std::string eq = THIRD_PARTY_EQ;
    const struct
    {
        std::string arguments;
        // 2 is for a command line that cannot be carried out as given, which includes an --in file
        // that cannot be read; 1 is for a plug-in that does not load or lacks 64-bit processing,
        // and for output that cannot be written.
        int status;
        // A fragment looked for anywhere in the output. In the row that combines a missing --in
        // file with --signal, it must be the conflict that is reported, not the missing file.
        const char* message;
    } cases[] = {
        {"", 2, "usage: plughost"},
        {"frobnicate x.so", 2, "unknown command \"frobnicate\""},
        {"info", 2, "usage: plughost info"},
        {"info " + dir + "/missing.so", 1, "cannot load"},
        {"render " + fake + " --param 4=0.5", 2, "parameters 0 to 3, not 4"},
        {"render " + fake + " --param 0=1.5", 2, "from 0 to 1"},
        {"render " + fake + " --param 0", 2, "ID=VALUE"},
        {"render " + fake + " --program 2", 2, "programs 0 to 1, not 2"},
        {"render " + fake + " --program -1", 2, "--program wants"},
        {"render " + fake + " --signal square", 2, "--signal wants"},
        {"render " + fake + " --freq 30000", 2, "--freq wants"},
        {"render " + fake + " --amplitude 3dB", 2, "--amplitude wants"},
        {"render " + fake + " --block 0", 2, "--block wants"},
        {"render " + fake + " --frobnicate", 2, "unknown option --frobnicate"},
        {"render " + fake + " --out", 2, "--out needs a value"},
        {"render " + fake + " --in " + dir + "/missing.wav", 2, "cannot read"},
        {"render " + fake + " --in " + dir + "/missing.wav --signal sine", 2, "cannot go with --in"},
        {"render " + eq + " --double", 1, "does not process 64-bit audio"},
        {"render " + fake + " --out " + dir + "/no/such/folder/out.wav", 1, "cannot write"},
    };
    // The checks inside are non-fatal, so one wrong row does not hide the others.
    for (const auto& c : cases)
    {
        const Result r = plughost(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.arguments << "\n" << r.output;
    }
}

} // namespace
