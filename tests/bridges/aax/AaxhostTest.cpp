// The built bridges driven by aaxhost, against the core driven by plughost: the same audio sample for
// sample, the same state, and the reduced edition with a copy of our core and with none.
#include "tests/platform/os/TemporaryFolder.h"
#include "tests/support/ProcessRunner.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace
{

ProcessResult run(const std::string& tool, const std::string& arguments)
{
    return runProcess(tool, arguments);
}

// The samples of a WAV file (interleaved), without the header: libsndfile stamps float files' headers
// with the time of writing.
std::vector<float> samples(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) return {};
    std::vector<float> data(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(file, data.data(), info.frames);
    sf_close(file);
    return data;
}

void writeWav(const std::string& path, const std::vector<float>& interleaved, int channels)
{
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(interleaved.size()) / channels);
    sf_close(file);
}

// A bundle under a "Plug-Ins" folder: the bridge and, when given, a core under coreName beside it.
std::string installBundle(const TemporaryFolder& temp, const std::string& edition, const std::string& bridge,
                          const std::string& core, const std::string& coreName)
{
    const fs::path folder = fs::path(temp.path()) / "Plug-Ins" / (edition + ".aaxplugin") / "Contents" / "x86_64-linux";
    fs::create_directories(folder);
    const fs::path installed = folder / (edition + ".aaxplugin");
    fs::copy_file(bridge, installed, fs::copy_options::overwrite_existing);
    if (!core.empty()) fs::copy_file(core, folder / coreName, fs::copy_options::overwrite_existing);
    return installed.string();
}

} // namespace

TEST(Aaxhost, RendersWhatPlughostRendersSampleForSample)
{
    TemporaryFolder temp;
    struct Case
    {
        std::string bridge;   // aaxhost's arguments
        std::string core;     // plughost's
    };
    const Case cases[] = {
        {"--signal sweep --param 8=0.8 --param 5=1", "--signal sweep --param 8=0.8 --param 5=1"},
        {"--signal noise --block 256 --param 20=0.7 --param 4=1", "--signal noise --block 256 --param 20=0.7 --param 4=1"},
        {"--signal sweep --rate 96000 --block 1024 --param 30=1", "--signal sweep --rate 96000 --block 1024 --param 30=1"},
        {"--signal impulse --channels 1 --block 128 --param 7=1", "--signal impulse --channels 1 --block 128 --param 7=1"},
        // One in, two out: the core runs stereo on the one input, as it does on two equal inputs.
        {"--signal sweep --channels 1 --config mono-stereo --param 12=0.3", "--signal sweep --channels 2 --param 12=0.3"},
    };
    for (const Case& c : cases)
    {
        const ProcessResult bridge =
            run(AAXHOST, "render " + shellQuoted(AAX_BRIDGE) + " " + c.bridge + " --out " + shellQuoted(temp / "bridge.wav"));
        ASSERT_EQ(bridge.status, 0) << bridge.output;
        const ProcessResult core =
            run(PLUGHOST, "render " + shellQuoted(TEV_ORO_PATH) + " " + c.core + " --out " + shellQuoted(temp / "core.wav"));
        ASSERT_EQ(core.status, 0) << core.output;
        const std::vector<float> bridgeAudio = samples(temp / "bridge.wav");
        EXPECT_GT(bridgeAudio.size(), 1000u);
        EXPECT_TRUE(bridgeAudio == samples(temp / "core.wav")) << c.bridge;
    }
}

TEST(Aaxhost, BypassAndChangingBlocks)
{
    TemporaryFolder temp;
    // Bypassed, with the latency compensated: the input comes out as it went in.
    const ProcessResult bypassed = run(AAXHOST, "render " + shellQuoted(AAX_BRIDGE) + " --signal sweep --bypass");
    ASSERT_EQ(bypassed.status, 0) << bypassed.output;
    EXPECT_NE(bypassed.output.find("input  1: peak -6.02 dBFS, RMS -9.03 dBFS"), std::string::npos);
    EXPECT_NE(bypassed.output.find("output 1: peak -6.02 dBFS, RMS -9.03 dBFS"), std::string::npos)
        << bypassed.output;
    // Host blocks that change size during the run re-prepare the core and keep running.
    const ProcessResult changing =
        run(AAXHOST, "render " + shellQuoted(AAX_BRIDGE) + " --signal noise --blocks 512,256,1024,64 --param 8=0.7");
    EXPECT_EQ(changing.status, 0) << changing.output;
    EXPECT_NE(changing.output.find("host blocks of 512 256 1024 64 samples"), std::string::npos) << changing.output;
}

TEST(Aaxhost, BypassedAudioKeepsTheReportedLatencyAtEveryRate)
{
    // The host compensates the latency the plug-in reports, bypassed or not: a bypassed impulse comes
    // out that late, whole, so that switching the bypass neither jumps nor combs.
    TemporaryFolder temp;
    for (const int rate : {44100, 96000, 192000})
    {
        const std::string out = shellQuoted(temp / "bypassed.wav");
        const ProcessResult bypassed = run(AAXHOST, "render " + shellQuoted(AAX_BRIDGE) + " --rate " +
                                                        std::to_string(rate) +
                                                        " --signal impulse --seconds 0.1 --bypass --raw --out " + out);
        ASSERT_EQ(bypassed.status, 0) << bypassed.output;
        size_t latency = 0;
        ASSERT_EQ(std::sscanf(bypassed.output.substr(bypassed.output.find("latency: ")).c_str(), "latency: %zu",
                              &latency),
                  1)
            << bypassed.output;
        EXPECT_EQ(latency, rate < 88200 ? 120u : rate < 176400 ? 96u : 0u) << rate;
        const std::vector<float> audio = samples(temp / "bypassed.wav");
        ASSERT_GT(audio.size(), 2 * (latency + 1)) << rate;
        for (size_t i = 0; i < audio.size(); ++i)
        {
            const bool impulse = i / 2 == latency;
            EXPECT_EQ(audio[i] != 0.0f, impulse) << rate << " Hz, sample " << i / 2 << " of channel " << i % 2;
        }
    }
}

TEST(Aaxhost, ChunkRestoresTheSameCoreChunk)
{
    TemporaryFolder temp;
    const std::string blobFile = temp / "state.blob";
    const ProcessResult saved =
        run(AAXHOST, "chunk save " + shellQuoted(AAX_BRIDGE) + " " + shellQuoted(blobFile) + " --param 7=0.25 --param 30=1");
    ASSERT_EQ(saved.status, 0) << saved.output;
    const std::vector<char> blob = fileBytes(blobFile);
    ASSERT_EQ(blob.size(), 48633u);
    EXPECT_EQ(std::string(blob.end() - 8, blob.end()), std::string("\0\0\x30\0\0\0\x30\0", 8));

    // The blob holds exactly the core's chunk as plughost saves it with the same settings.
    const ProcessResult core = run(PLUGHOST, "chunk save " + shellQuoted(TEV_ORO_PATH) + " " + shellQuoted(temp / "core.chunk") +
                                          " --param 7=0.25 --param 30=1");
    ASSERT_EQ(core.status, 0) << core.output;
    EXPECT_TRUE(std::vector<char>(blob.begin(), blob.end() - 8) == fileBytes(temp / "core.chunk"));

    const ProcessResult loaded = run(AAXHOST, "chunk load " + shellQuoted(AAX_BRIDGE) + " " + shellQuoted(blobFile));
    EXPECT_EQ(loaded.status, 0) << loaded.output;
    EXPECT_NE(loaded.output.find("parameter 30: 0 -> 1"), std::string::npos) << loaded.output;
    EXPECT_NE(loaded.output.find("the instance's chunk equals the file"), std::string::npos) << loaded.output;
}

TEST(Aaxhost, EditionsAndBundles)
{
    TemporaryFolder temp;
    struct Case
    {
        const char* what;
        std::string edition;
        std::string bridge;
        std::string core;     // copied beside the bridge, empty for none
        std::string coreName; // the file name it gets
        const char* parameters;
        const char* blobSize;
        const char* message; // on the standard error stream, from the message box without a display
    };
    const Case cases[] = {
        {"full edition in its bundle", "TEV Oro", AAX_BRIDGE, TEV_ORO_PATH, "TEV Oro.so", "parameters: 59",
         "'All ', 48633 bytes", nullptr},
        {"reduced edition with our core under its name", "TEV Orose", AAX_BRIDGE_REDUCED, TEV_ORO_PATH,
         "TEV Orose.so", "parameters: 59", "'All ', 48633 bytes", nullptr},
        // Without a desktop the message goes to standard error under the edition's own name.
        {"reduced edition without a core", "TEV Orose", AAX_BRIDGE_REDUCED, "", "", "parameters: 1",
         "'All ', 8 bytes", "TEV Orose: Cant Load TEV Orose.so code=2\n"},
        {"reduced edition beside the full edition's core", "TEV Orose", AAX_BRIDGE_REDUCED, TEV_ORO_PATH,
         "TEV Oro.so", "parameters: 1", "'All ', 8 bytes", "Cant Load TEV Orose.so"},
    };
    for (const Case& c : cases)
    {
        TemporaryFolder place;
        const std::string bridge = installBundle(place, c.edition, c.bridge, c.core, c.coreName);
        const ProcessResult info = run(AAXHOST, "info " + shellQuoted(bridge));
        EXPECT_EQ(info.output.find("TEV Oro: "), std::string::npos) << c.what << "\n" << info.output;
        ASSERT_EQ(info.status, 0) << c.what << "\n" << info.output;
        EXPECT_NE(info.output.find(c.parameters), std::string::npos) << c.what << "\n" << info.output;
        EXPECT_NE(info.output.find(c.blobSize), std::string::npos) << c.what << "\n" << info.output;
        EXPECT_NE(info.output.find("name: " + c.edition), std::string::npos) << c.what;
        if (c.message != nullptr)
        {
            EXPECT_NE(info.output.find(c.message), std::string::npos) << c.what;
        }

        if (c.core.empty())
        {
            // Without a core the audio passes through untouched and the state is 8 zero bytes.
            std::vector<float> input(2 * 3000);
            for (size_t i = 0; i < input.size(); ++i) input[i] = 0.001f * static_cast<float>(i % 997) - 0.4f;
            writeWav(temp / "input.wav", input, 2);
            const ProcessResult render =
                run(AAXHOST, "render " + shellQuoted(bridge) + " --in " + shellQuoted(temp / "input.wav") + " --blocks 512,100 --out " +
                                 shellQuoted(temp / "through.wav"));
            ASSERT_EQ(render.status, 0) << render.output;
            EXPECT_NE(render.output.find("latency: 0 samples"), std::string::npos);
            EXPECT_TRUE(samples(temp / "through.wav") == input);
            const ProcessResult saved = run(AAXHOST, "chunk save " + shellQuoted(bridge) + " " + shellQuoted(temp / "empty.blob"));
            EXPECT_EQ(saved.status, 0) << saved.output;
            EXPECT_TRUE(fileBytes(temp / "empty.blob") == std::vector<char>(8, 0));
        }
    }
}

namespace
{

// The display text each parameter shows now, by index: from plughost's "  N "Name" = v, display "T""
// lines or aaxhost's "  N ... now "T"" lines (the bridge's unit, the core's label, trimmed off).
std::map<int, std::string> currentTexts(const std::string& output, const std::string& marker)
{
    std::map<int, std::string> texts;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.size() < 3 || line[0] != ' ' || line[1] != ' ' || !std::isdigit(static_cast<unsigned char>(line[2])))
            continue;
        const size_t at = line.find(marker);
        if (at == std::string::npos) continue;
        const size_t begin = at + marker.size();
        std::string text = line.substr(begin, line.find('"', begin) - begin);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        texts[std::stoi(line.substr(2))] = text;
    }
    return texts;
}

} // namespace

TEST(Aaxhost, AFreshInstanceShowsTheCoresOwnTexts)
{
    const ProcessResult bridge = run(AAXHOST, "info " + shellQuoted(AAX_BRIDGE));
    ASSERT_EQ(bridge.status, 0) << bridge.output;
    const ProcessResult core = run(PLUGHOST, "info " + shellQuoted(TEV_ORO_PATH));
    ASSERT_EQ(core.status, 0) << core.output;
    const std::map<int, std::string> shown = currentTexts(bridge.output, "now \"");
    const std::map<int, std::string> own = currentTexts(core.output, "display \"");
    ASSERT_EQ(own.size(), 58u) << core.output;
    EXPECT_EQ(shown, own);
}

TEST(Aaxhost, ChangingBlockLengthsRenderWhatOneLengthRenders)
{
    TemporaryFolder temp;
    const std::string settings = " --signal noise --param 8=0.8 --param 5=1 --param 28=0.7 --out ";
    const ProcessResult constant =
        run(AAXHOST, "render " + shellQuoted(AAX_BRIDGE) + " --blocks 512" + settings + shellQuoted(temp / "constant.wav"));
    ASSERT_EQ(constant.status, 0) << constant.output;
    const std::vector<float> reference = samples(temp / "constant.wav");
    ASSERT_GT(reference.size(), 1000u);
    // Lengths from 1 to 3000 in an order of their own (seeded: the same on every run).
    std::string randomLengths;
    std::minstd_rand random(2026);
    for (int i = 0; i < 40; ++i) randomLengths += (i > 0 ? "," : "") + std::to_string(1 + random() % 3000);
    // Blocks longer than any before among them: the core must not restart.
    for (const std::string& blocks : {std::string("17,15,16"), std::string("100,101"), std::string("1,1024,3"),
                                      std::string("512,2048,512"), std::string("1024,1025"), randomLengths})
    {
        const ProcessResult changing = run(AAXHOST, "render " + shellQuoted(AAX_BRIDGE) + " --blocks " + blocks + settings +
                                                        shellQuoted(temp / "changing.wav"));
        ASSERT_EQ(changing.status, 0) << changing.output;
        EXPECT_TRUE(samples(temp / "changing.wav") == reference) << blocks;
    }
}

TEST(Aaxhost, LinkedChannelsEndWithAHostThatAnswersEveryValue)
{
    // Link is on in a fresh core, yet a value the host sets moves its own channel only: each is
    // posted once, a host that answers every post hears nothing more, and the audio is as without
    // answers.
    TemporaryFolder temp;
    const std::string settings = " --signal noise --param 8=0.8 --param 12=0.3 --param 28=0.9 --out ";
    const ProcessResult answered =
        run(AAXHOST, "render " + shellQuoted(AAX_BRIDGE) + " --answer" + settings + shellQuoted(temp / "answered.wav"));
    ASSERT_EQ(answered.status, 0) << answered.output;
    EXPECT_NE(answered.output.find("host answered 3 values in 1 rounds"), std::string::npos) << answered.output;
    const ProcessResult quiet = run(AAXHOST, "render " + shellQuoted(AAX_BRIDGE) + settings + shellQuoted(temp / "quiet.wav"));
    ASSERT_EQ(quiet.status, 0) << quiet.output;
    EXPECT_TRUE(samples(temp / "answered.wav") == samples(temp / "quiet.wav"));
}

TEST(Aaxhost, LateAnswersToLinkedValuesSettle)
{
    // Two values of one linked knob before the host answers: whatever order the answers come in, the
    // posting ends and the audio is that of the last value.
    TemporaryFolder temp;
    const std::string settings = " --signal noise --seconds 0.3 --out ";
    const ProcessResult quiet = run(AAXHOST, "render " + shellQuoted(AAX_BRIDGE) + " --param 8=0.7" + settings +
                                                 shellQuoted(temp / "quiet.wav"));
    ASSERT_EQ(quiet.status, 0) << quiet.output;
    const std::vector<float> reference = samples(temp / "quiet.wav");
    ASSERT_GT(reference.size(), 1000u);
    for (const char* order : {"posted", "reversed", "shuffled"})
    {
        const ProcessResult answered =
            run(AAXHOST, "render " + shellQuoted(AAX_BRIDGE) + " --answer --answer-order " + order +
                             " --param 8=0.3 --param 8=0.7" + settings + shellQuoted(temp / "answered.wav"));
        ASSERT_EQ(answered.status, 0) << order << "\n" << answered.output;
        EXPECT_NE(answered.output.find(" in 1 rounds"), std::string::npos) << order << "\n" << answered.output;
        EXPECT_TRUE(samples(temp / "answered.wav") == reference) << order;
    }
}
