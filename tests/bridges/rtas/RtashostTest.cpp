// The built bridges through rtashost, as a user runs it: real-time and AudioSuite audio against the
// core rendered by plughost, the bypass, the state chunk, and both editions with and without a core.
#include "tests/platform/os/TemporaryFolder.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/XvfbServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace
{

using Result = ProcessResult;

// Without a display unless asked: a bridge without its core reports on standard error, not in a dialog.
Result run(const std::string& tool, const std::string& arguments, bool display = false)
{
    ScopedEnvironment noDisplay("DISPLAY", display ? std::getenv("DISPLAY") : nullptr);
    return runProcess(tool, arguments);
}

// The samples of a 32-bit float WAV file written by our tools: everything after its "data" header.
std::vector<float> samples(const std::string& path)
{
    const std::vector<char> file = fileBytes(path);
    const std::string text(file.begin(), file.end());
    const size_t data = text.find("data");
    if (data == std::string::npos) return {};
    std::vector<float> out((file.size() - data - 8) / 4);
    std::memcpy(out.data(), file.data() + data + 8, out.size() * 4);
    return out;
}

class Rtashost : public ::testing::Test
{
  protected:
    TemporaryFolder temp;
    std::string input = temp / "in.wav";
    void SetUp() override
    {
        const Result made =
            run(PLUGHOST, "render " + shellQuoted(TEV_ORO_CORE) +
                              " --signal noise --seconds 0.3 --raw --param 0=0 --out " + shellQuoted(input));
        ASSERT_EQ(made.status, 0) << made.output; // effect off: the noise itself, delayed
    }
};

} // namespace

TEST_F(Rtashost, RealTimeOutputEqualsTheCoreThroughPlughost)
{
    struct Case
    {
        const char* blocks; // rtashost's host block and quantum
        const char* params;
    } cases[] = {{"--block 1000 --quantum 256", "--param 28=0.8 --param 24=1"},
                 {"--block 300 --quantum 1024", "--param 8=0.7 --param 5=1"},
                 {"--block 64 --quantum 32", ""}};
    for (const Case& c : cases)
    {
        const Result core =
            run(PLUGHOST, "render " + shellQuoted(TEV_ORO_CORE) + " --in " + shellQuoted(input) + " " +
                              c.params + " --out " + shellQuoted(temp / "core.wav"));
        ASSERT_EQ(core.status, 0) << core.output;
        const Result bridge =
            run(RTASHOST, "render " + shellQuoted(TEV_ORO_BRIDGE) + " --in " + shellQuoted(input) + " " +
                              c.blocks + " " + c.params + " --out " + shellQuoted(temp / "bridge.wav"));
        ASSERT_EQ(bridge.status, 0) << bridge.output;
        EXPECT_NE(bridge.output.find("latency: 120 samples, compensated"), std::string::npos)
            << bridge.output;
        const std::vector<float> expected = samples(temp / "core.wav");
        ASSERT_GT(expected.size(), 20000u);
        EXPECT_EQ(samples(temp / "bridge.wav"), expected) << c.blocks << " " << c.params;
    }
}

TEST_F(Rtashost, AnAudioSuitePassGivesTheSameAudioAlignedToTheInput)
{
    const Result core = run(PLUGHOST, "render " + shellQuoted(TEV_ORO_CORE) + " --in " + shellQuoted(input) +
                                          " --param 30=0.9 --out " + shellQuoted(temp / "core.wav"));
    ASSERT_EQ(core.status, 0) << core.output;
    const Result pass =
        run(RTASHOST, "audiosuite " + shellQuoted(TEV_ORO_BRIDGE) + " --in " + shellQuoted(input) +
                          " --param 30=0.9 --out " + shellQuoted(temp / "pass.wav"));
    ASSERT_EQ(pass.status, 0) << pass.output;
    EXPECT_NE(
        pass.output.find("first render: consumed 120, produced 0; output position 0 <- input position 120"),
        std::string::npos)
        << pass.output;
    EXPECT_EQ(samples(temp / "pass.wav"), samples(temp / "core.wav"));
    // Blocks shorter than the latency, and ones that do not divide it, lose nothing either.
    for (const char* block : {"7", "64", "100"})
    {
        const Result blocks = run(RTASHOST, "audiosuite " + shellQuoted(TEV_ORO_BRIDGE) + " --in " +
                                                shellQuoted(input) + " --block " + block +
                                                " --param 30=0.9 --out " + shellQuoted(temp / "blocks.wav"));
        ASSERT_EQ(blocks.status, 0) << blocks.output;
        EXPECT_EQ(samples(temp / "blocks.wav"), samples(temp / "core.wav")) << "blocks of " << block;
    }
    const Result bypassed =
        run(RTASHOST, "audiosuite " + shellQuoted(TEV_ORO_BRIDGE) + " --in " + shellQuoted(input) +
                          " --bypass --out " + shellQuoted(temp / "dry.wav"));
    ASSERT_EQ(bypassed.status, 0) << bypassed.output;
    EXPECT_EQ(samples(temp / "dry.wav"), samples(input));
}

TEST_F(Rtashost, BypassedAudioKeepsTheReportedLatencyAtEveryRate)
{
    for (const int rate : {44100, 96000, 192000})
    {
        const Result bypassed =
            run(RTASHOST, "render " + shellQuoted(TEV_ORO_BRIDGE) + " --rate " + std::to_string(rate) +
                              " --signal impulse --seconds 0.1 --bypass --raw --out " + shellQuoted(temp / "b.wav"));
        ASSERT_EQ(bypassed.status, 0) << bypassed.output;
        const size_t latency = rate < 88200 ? 120 : rate < 176400 ? 96 : 0;
        EXPECT_NE(bypassed.output.find("latency: " + std::to_string(latency) + " samples"), std::string::npos)
            << bypassed.output;
        const std::vector<float> audio = samples(temp / "b.wav");
        ASSERT_GT(audio.size(), 2 * (latency + 1)) << rate;
        for (size_t i = 0; i < audio.size(); ++i)
            EXPECT_EQ(audio[i] != 0.0f, i / 2 == latency) << rate << " Hz, frame " << i / 2;
    }
}

TEST_F(Rtashost, TheBypassIsTheInputAlignedFromTheBlockItStarts)
{
    const std::vector<float> dry = samples(input);
    const Result processed =
        run(RTASHOST, "render " + shellQuoted(TEV_ORO_BRIDGE) + " --in " + shellQuoted(input) +
                          " --param 28=1 --out " + shellQuoted(temp / "wet.wav"));
    ASSERT_EQ(processed.status, 0) << processed.output;
    const Result switched =
        run(RTASHOST, "render " + shellQuoted(TEV_ORO_BRIDGE) + " --in " + shellQuoted(input) +
                          " --param 28=1 --bypass-at 4000 --out " + shellQuoted(temp / "switched.wav"));
    ASSERT_EQ(switched.status, 0) << switched.output;
    const std::vector<float> wet = samples(temp / "wet.wav");
    const std::vector<float> out = samples(temp / "switched.wav");
    ASSERT_EQ(out.size(), dry.size());
    ASSERT_NE(wet, dry);
    // Stereo frames interleaved: the switch at host sample 4000 is output frame 3880 once the latency
    // is compensated; no frame is lost or repeated there.
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], i / 2 < 3880 ? wet[i] : dry[i]) << "frame " << i / 2;
}

// With the effect off the processed signal is the input through the oversampling filters; a bypass
// switched on mid-stream then joins it without a step larger than the sine's own.
TEST_F(Rtashost, SwitchingTheBypassOnIsClickFree)
{
    const std::string sine = temp / "sine.wav";
    ASSERT_EQ(run(PLUGHOST, "render " + shellQuoted(TEV_ORO_CORE) +
                                " --signal sine --freq 1000 --seconds 0.3 --param 0=0 "
                                "--raw --out " +
                                shellQuoted(sine))
                  .status,
              0);
    const Result switched =
        run(RTASHOST, "render " + shellQuoted(TEV_ORO_BRIDGE) + " --in " + shellQuoted(sine) +
                          " --param 0=0 --bypass-at 4000 --out " + shellQuoted(temp / "switched.wav"));
    ASSERT_EQ(switched.status, 0) << switched.output;
    const std::vector<float> out = samples(temp / "switched.wav");
    ASSERT_GT(out.size(), 2u * 8000);
    float largestStep = 0.0f; // of the sine away from the switch
    for (size_t i = 2 * 2000; i < 2 * 3000; ++i)
        largestStep = std::max(largestStep, std::fabs(out[i + 2] - out[i]));
    ASSERT_GT(largestStep, 0.05f);
    for (size_t i = 2 * 3870; i < 2 * 3890; ++i)
        EXPECT_LE(std::fabs(out[i + 2] - out[i]), largestStep + 1e-3f) << "frame " << i / 2;
}

TEST_F(Rtashost, AChunkSavedThroughTheBridgeRestoresTheSameCoreState)
{
    const std::string file = temp / "state.chunk";
    const Result saved = run(RTASHOST, "chunk save " + shellQuoted(TEV_ORO_BRIDGE) + " " + shellQuoted(file) +
                                           " --param 7=0 --param 30=1");
    ASSERT_EQ(saved.status, 0) << saved.output;
    const std::vector<char> blob = fileBytes(file);
    ASSERT_EQ(blob.size(), 48633u);
    EXPECT_EQ(std::string(blob.end() - 8, blob.end()), std::string("\0\0\x30\0\0\0\x30\0", 8));
    const Result fresh =
        run(RTASHOST, "chunk save " + shellQuoted(TEV_ORO_BRIDGE) + " " + shellQuoted(temp / "fresh.chunk"));
    ASSERT_EQ(fresh.status, 0);
    ASSERT_NE(fileBytes(temp / "fresh.chunk"), blob);
    const Result loaded =
        run(RTASHOST, "chunk load " + shellQuoted(TEV_ORO_BRIDGE) + " " + shellQuoted(file));
    EXPECT_EQ(loaded.status, 0) << loaded.output;
    EXPECT_NE(loaded.output.find("the bridge's chunk now equals the file"), std::string::npos)
        << loaded.output;
}

TEST(RtashostEditions, TheReducedEditionWithItsCoreAndWithout)
{
    TemporaryFolder temp;
    const std::string bridge = temp / "TEV Orose.vst";
    std::filesystem::copy_file(TEV_OROSE_BRIDGE, bridge);
    const Result alone = run(RTASHOST, "info " + shellQuoted(bridge));
    ASSERT_EQ(alone.status, 0) << alone.output;
    // The reduced edition's message, on standard error without a display, under its own name.
    EXPECT_NE(alone.output.find("TEV Orose: Plug-in core lib failed to load."), std::string::npos)
        << alone.output;
    EXPECT_NE(alone.output.find("controls: 1 (master bypass 1)"), std::string::npos) << alone.output;
    EXPECT_NE(alone.output.find("chunk 'All ' \"Complete State\": 64 bytes"), std::string::npos)
        << alone.output;
    EXPECT_NE(alone.output.find("latency: 0 samples"), std::string::npos) << alone.output;

    std::filesystem::copy_file(TEV_ORO_CORE, temp / "TEV Orose.so");
    const Result full = run(RTASHOST, "info " + shellQuoted(bridge));
    ASSERT_EQ(full.status, 0) << full.output;
    EXPECT_EQ(full.output.find("failed to load"), std::string::npos) << full.output;
    EXPECT_NE(full.output.find("group: \"TEV Orose\", manufacturer \"Tevarion | TEV\" 'TEVa'"),
              std::string::npos);
    const char* types[] = {
        "type 1: 'Osmm' product 'TOrS' real-time", "type 2: 'Osms' product 'TOrS' real-time",
        "type 3: 'Osss' product 'TOrS' real-time", "type 4: 'Osam' product 'TOrS' AudioSuite",
        "type 5: 'Osas' product 'TOrS' AudioSuite"};
    for (const char* type : types)
        EXPECT_NE(full.output.find(type), std::string::npos) << type << "\n" << full.output;
    EXPECT_NE(full.output.find("controls: 59"), std::string::npos);
    EXPECT_NE(full.output.find(" 14 12: OutputL | Outpu | Out | : linear, 100 steps"), std::string::npos)
        << full.output;

    // Another library of the core's name earlier in the loader's search path is not taken: the core is
    // the one beside the bridge.
    const std::string elsewhere = temp / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    std::filesystem::copy_file(SCRIPTED_CORE, elsewhere + "/TEV Oro.so");
    ScopedEnvironment searchPath("LD_LIBRARY_PATH", elsewhere.c_str());
    const Result oro = run(RTASHOST, "info " + shellQuoted(TEV_ORO_BRIDGE));
    EXPECT_NE(oro.output.find("controls: 59"), std::string::npos) << oro.output;
    const char* oroTypes[] = {"'Ormm' product 'TvR1'", "'Orms' product 'TvR1'", "'Orss' product 'TvR1'",
                              "'Oram' product 'TvR1'", "'Oras' product 'TvR1'"};
    for (const char* type : oroTypes)
        EXPECT_NE(oro.output.find(type), std::string::npos) << type << "\n" << oro.output;

    // Without a core the real-time process is silent, and the dry signal when bypassed.
    const Result silent =
        run(RTASHOST, "render " + shellQuoted(temp / "TEV Orose.vst") +
                          " --signal sine --seconds 0.1 --bypass --out " + shellQuoted(temp / "b.wav"));
    EXPECT_EQ(silent.status, 0) << silent.output;
}

// A FIFO where the core should be would block the loader until someone writes to it: the bridge
// refuses it and goes on without a core (a hang fails through timeout).
TEST(RtashostEditions, AFifoInTheCoresPlaceIsRefused)
{
    TemporaryFolder temp;
    const std::string bridge = temp / "TEV Orose.vst";
    std::filesystem::copy_file(TEV_OROSE_BRIDGE, bridge);
    ASSERT_EQ(mkfifo((temp / "TEV Orose.so").c_str(), 0600), 0);
    const Result info = runProcess("timeout", "60 " + shellQuoted(RTASHOST) + " info " + shellQuoted(bridge));
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_NE(info.output.find("Plug-in core lib failed to load."), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("controls: 1 (master bypass 1)"), std::string::npos) << info.output;
}

// rtashost render takes plughost's signal options: the same generated signal through the bridge and
// through the core alone.
TEST(RtashostOptions, AGeneratedSignalAtAnAmplitudeMatchesPlughost)
{
    TemporaryFolder temp;
    const std::string signal = "--signal sweep --seconds 0.2 --amplitude -12dB --param 28=0.8";
    const Result core = run(PLUGHOST, "render " + shellQuoted(TEV_ORO_CORE) + " " + signal + " --out " +
                                          shellQuoted(temp / "core.wav"));
    ASSERT_EQ(core.status, 0) << core.output;
    const Result bridge = run(RTASHOST, "render " + shellQuoted(TEV_ORO_BRIDGE) + " " + signal + " --out " +
                                            shellQuoted(temp / "bridge.wav"));
    ASSERT_EQ(bridge.status, 0) << bridge.output;
    const std::vector<float> expected = samples(temp / "core.wav");
    ASSERT_GT(expected.size(), 2u * 8000);
    EXPECT_EQ(samples(temp / "bridge.wav"), expected);
    const Result wrong = run(RTASHOST, "render " + shellQuoted(TEV_ORO_BRIDGE) + " --amplitude 2");
    EXPECT_EQ(wrong.status, 2) << wrong.output;
}

// The core's editor in the bridge's child window of a host window, as rtashost shows it.
TEST(RtashostView, TheCoresEditorAppearsInTheHostWindow)
{
    XvfbServer xvfb;
    ASSERT_TRUE(xvfb.isRunning()) << xvfb.error();
    TemporaryFolder temp;
    const std::string shot = temp / "view.png";
    const Result view =
        run(RTASHOST,
            "view " + shellQuoted(TEV_ORO_BRIDGE) + " --seconds 0.5 --screenshot " + shellQuoted(shot), true);
    ASSERT_EQ(view.status, 0) << view.output;
    EXPECT_NE(view.output.find("CWrapperProcess::GetViewRect x="), std::string::npos) << view.output;
    EXPECT_NE(view.output.find("CWrapperRTASProcess::SetViewPort"), std::string::npos) << view.output;
    EXPECT_EQ(view.output.find("view rectangle: 0 x 0"), std::string::npos) << view.output;
    const std::vector<char> png = fileBytes(shot);
    ASSERT_GT(png.size(), 10000u); // a picture with content, not a blank window
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
}
