/*
 * Exercises HostedEffect, the host side of VST 2.4, against small fake effect libraries given by
 * the FAKE_ paths. HostedEffect::load opens one and runs its entry point; from then on calls go
 * through the host object into the effect, and requests come back through hostCallback, which
 * answers them and logs some as HostRequest entries. The vendorSpecific call is the tests' side
 * channel: fake opcodes make the effect send a request to its host or report its internal state,
 * so both directions are checked from outside. Tests share no host object.
 */
#include "platform/vst2/host/HostedEffect.h"
#include "tests/platform/vst2/fixtures/FakeEffectProtocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using tev::HostedEffect;
using tev::HostRequest;

namespace
{

// Uses EXPECT because ASSERT cannot return from a function with a result. A failed load thus comes
// back as null, and callers check the pointer before they use it.
std::unique_ptr<HostedEffect> loadGood()
{
    std::string error;
    auto host = HostedEffect::load(FAKE_GOOD, error);
    EXPECT_NE(host, nullptr) << error;
    return host;
}

// Makes the test effect send one request to its host, as it would from inside any of its calls.
VstIntPtr relay(HostedEffect& host, VstInt32 opcode, void* ptr = nullptr, float opt = 0.0f)
{
    // The effect gets the host opcode in the value argument and hands the host's answer back as
    // its own result, so one return value has passed through both directions.
    return host.vendorSpecific(fakeRelayToHost, opcode, ptr, opt);
}

TEST(HostedEffectLoad, FailuresNameTheirCause)
{
    const struct
    {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/nonexistent/NoSuch.so", "cannot load /nonexistent/NoSuch.so"},
        {FAKE_NO_ENTRY, "no VST 2.4 entry point"},
        {FAKE_NULL_RECORD, "returned no effect"},
        {FAKE_BAD_MAGIC, "without the VST 2.4 magic"},
        {FAKE_THROWS, "failed with an exception"},
    };
    for (const auto& c : cases)
    {
        std::string error;
        EXPECT_EQ(HostedEffect::load(c.path, error), nullptr) << c.path;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.path << ": " << error;
    }
    // No failed load leaves its host behind as the one that requests without a record reach.
    AEffect orphan{};
    // The record is all zero, so resvd1, which holds the host of a loaded effect, points to none.
    EXPECT_EQ(HostedEffect::hostCallback(&orphan, audioMasterAutomate, 1, 0, nullptr, 0.5f), 0);
}

TEST(HostedEffectLoad, FindsMainWhenVSTPluginMainIsMissing)
{
    std::string error;
    auto host = HostedEffect::load(FAKE_MAIN_ONLY, error);
    ASSERT_NE(host, nullptr) << error;
    EXPECT_EQ(host->getEffectName(), "Fake Gain");
}

#if defined(_WIN32)
// Windows paths, as a bridge builds them from its own module's path, load as they stand.
TEST(HostedEffectLoad, BackslashPathsLoadAsTheyStand)
{
    std::string path = FAKE_GOOD;
    std::replace(path.begin(), path.end(), '/', '\\');
    std::string error;
    auto host = HostedEffect::load(path, error);
    ASSERT_NE(host, nullptr) << error;
    EXPECT_EQ(host->path(), path);
    const auto* directory = reinterpret_cast<const char*>(relay(*host, audioMasterGetDirectory));
    ASSERT_NE(directory, nullptr);
    EXPECT_EQ(path.substr(0, path.rfind('\\')), directory);
}
#endif

TEST(HostedEffectLoad, NullEntryIsRefused)
{
    std::string error;
    EXPECT_EQ(HostedEffect::create(nullptr, error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(HostedEffectCallback, RequestsFromTheEntryPointReachTheLoadingHost)
{
    auto host = loadGood();
    ASSERT_NE(host, nullptr);
    // resvd1 ties a record to its host, which lets a static callback find the right instance. The
    // entry point runs before the host has a record to write the pointer into, so its requests
    // need another route to the host being loaded.
    EXPECT_EQ(host->effect()->resvd1, reinterpret_cast<VstIntPtr>(host.get()));
    const std::vector<HostRequest> log = host->requests();
    ASSERT_EQ(log.size(), 3u);
    const VstInt32 opcodes[] = {audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(log[i].opcode, opcodes[i]);
        EXPECT_EQ(log[i].index, fakeEntryIndex);
        EXPECT_TRUE(log[i].duringEntry);
    }
    EXPECT_FLOAT_EQ(log[1].opt, 0.25f);

    // Later requests are recorded as such and found by opcode.
    host->clearRequests();
    relay(*host, audioMasterAutomate, nullptr, 0.75f);
    relay(*host, audioMasterSizeWindow);
    // The log was emptied first, so the entry point's automate request does not count here.
    ASSERT_EQ(host->requestsOf(audioMasterAutomate).size(), 1u);
    EXPECT_FALSE(host->requestsOf(audioMasterAutomate)[0].duringEntry);
    EXPECT_FLOAT_EQ(host->requestsOf(audioMasterAutomate)[0].opt, 0.75f);
    EXPECT_EQ(host->requestsOf(audioMasterSizeWindow).size(), 1u);
}

// An effect that asks every host opcode while its entry point runs gets the answers the same host gives
// once it knows the effect, without the host calling itself back for the opcodes it does not record.
TEST(HostedEffectCallback, EveryOpcodeAskedFromTheEntryPointIsAnsweredAsLater)
{
    std::string error;
    auto host = HostedEffect::load(FAKE_ASKS_ALL, error);
    ASSERT_NE(host, nullptr) << error;
    // The fake stores the answers its entry point received; this reads one back by host opcode.
    auto entryAnswer = [&](VstInt32 opcode)
    { return host->vendorSpecific(fakeQueryEntryAnswer, opcode, nullptr, 0.0f); };
    for (VstInt32 opcode = 0; opcode <= fakeLastHostOpcode; ++opcode)
    {
        // Fresh for each opcode, since some answers are written as text into it and
        // audioMasterCanDo reads its question from it.
        char buffer[256] = {};
        if (opcode == audioMasterCanDo) std::strcpy(buffer, "sizeWindow");
        EXPECT_EQ(entryAnswer(opcode), relay(*host, opcode, buffer)) << "opcode " << opcode;
    }
    EXPECT_EQ(entryAnswer(audioMasterVersion), 2400);
    EXPECT_EQ(entryAnswer(audioMasterCanDo), 1);
    EXPECT_EQ(entryAnswer(audioMasterGetVendorVersion), HostedEffect::vendorVersion);
    // The effect's own id is expected even though the question came before the entry point had
    // returned the record.
    EXPECT_EQ(entryAnswer(audioMasterCurrentId), vstFourCC('F', 'a', 'k', 'e'));
    EXPECT_EQ(entryAnswer(fakeLastHostOpcode), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(host->vendorSpecific(fakeQueryEntryText, 0, nullptr, 0.0f)),
                 HostedEffect::vendorString);
    const std::vector<HostRequest> sizes = host->requestsOf(audioMasterSizeWindow);
    ASSERT_EQ(sizes.size(), 2u); // from the entry point, then from the relay above
    EXPECT_TRUE(sizes[0].duringEntry);
    EXPECT_FALSE(sizes[1].duringEntry);
}

TEST(HostedEffectCallback, EachInstanceReachesItsOwnHost)
{
    auto first = loadGood();
    auto second = loadGood();
    ASSERT_TRUE(first && second);
    // Different values per host: if the two shared state or the callback picked the wrong one, at
    // least one answer below would be off.
    first->setSampleRate(48000.0);
    first->setBlockSize(64);
    second->setSampleRate(96000.0);
    second->setBlockSize(256);
    EXPECT_EQ(relay(*first, audioMasterGetSampleRate), 48000);
    EXPECT_EQ(relay(*second, audioMasterGetSampleRate), 96000);
    EXPECT_EQ(relay(*first, audioMasterGetBlockSize), 64);
    EXPECT_EQ(relay(*second, audioMasterGetBlockSize), 256);
    relay(*second, audioMasterAutomate, nullptr, 0.5f);
    EXPECT_TRUE(first->requestsOf(audioMasterAutomate).size() == 1u); // only its entry-point request
    EXPECT_EQ(second->requestsOf(audioMasterAutomate).size(), 2u);
}

TEST(HostedEffectCallback, AnswersTheUsualHostQueries)
{
    auto host = loadGood();
    ASSERT_NE(host, nullptr);
    host->setSampleRate(96000.0);
    EXPECT_EQ(relay(*host, audioMasterVersion), 2400);
    EXPECT_EQ(relay(*host, audioMasterCurrentId), vstFourCC('F', 'a', 'k', 'e'));

    char sizeWindow[] = "sizeWindow";
    // Differs from the known word only in the case of the w, so the match must be case-sensitive.
    char unknown[] = "sizewindow";
    EXPECT_EQ(relay(*host, audioMasterCanDo, sizeWindow), 1);
    EXPECT_EQ(relay(*host, audioMasterCanDo, unknown), 0);
    EXPECT_EQ(relay(*host, audioMasterCanDo, nullptr), 0);

    char text[64] = {};
    relay(*host, audioMasterGetVendorString, text);
    EXPECT_STREQ(text, HostedEffect::vendorString);
    relay(*host, audioMasterGetProductString, text);
    EXPECT_STREQ(text, HostedEffect::productString);

    // The answer is an address, read here as a VstTimeInfo. The tempo may be used only when its
    // flag is set, hence both checks.
    const auto* time = reinterpret_cast<const VstTimeInfo*>(relay(*host, audioMasterGetTime));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->sampleRate, 96000.0);
    EXPECT_TRUE(time->flags & kVstTempoValid);
    EXPECT_GT(time->tempo, 0.0);

    const auto* directory = reinterpret_cast<const char*>(relay(*host, audioMasterGetDirectory));
    ASSERT_NE(directory, nullptr);
    // rfind with position 0 looks for a match at the start only, so this tests that the directory
    // is a prefix of the library's path.
    EXPECT_EQ(std::string(FAKE_GOOD).rfind(directory, 0), 0u) << directory;
}

TEST(HostedEffectCallback, AnswersWithoutAnyHost)
{
    EXPECT_EQ(HostedEffect::hostCallback(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f), 2400);
    // With no record there is no host to ask for its rate, so a fixed default of 44100 answers,
    // while the time request gets a null pointer.
    EXPECT_EQ(HostedEffect::hostCallback(nullptr, audioMasterGetSampleRate, 0, 0, nullptr, 0.0f), 44100);
    EXPECT_EQ(HostedEffect::hostCallback(nullptr, audioMasterGetTime, 0, 0, nullptr, 0.0f), 0);
    AEffect orphan{};
    EXPECT_EQ(HostedEffect::hostCallback(&orphan, audioMasterAutomate, 1, 0, nullptr, 0.5f), 0);
    EXPECT_EQ(HostedEffect::hostCallback(&orphan, audioMasterSizeWindow, 10, 10, nullptr, 0.0f), 0);
}

TEST(HostedEffectCalls, TextsPropertiesAndPrograms)
{
    auto host = loadGood();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->getEffectName(), "Fake Gain");
    EXPECT_EQ(host->getVendorString(), "Test Vendor");
    EXPECT_EQ(host->getProductString(), "Fake Product");
    EXPECT_EQ(host->getVendorVersion(), 1234);
    EXPECT_EQ(host->getVstVersion(), 2400);
    EXPECT_EQ(host->getPlugCategory(), kPlugCategEffect);
    EXPECT_EQ(host->canDo("2in2out"), 1);
    // In VST 2, -1 is a definite no, while 0 only means the effect does not know.
    EXPECT_EQ(host->canDo("receiveVstMidiEvent"), -1);

    host->setParameter(0, 0.75f);
    EXPECT_FLOAT_EQ(host->getParameter(0), 0.75f);
    EXPECT_EQ(host->getParameterName(0), "Gain");
    EXPECT_EQ(host->getParameterDisplay(0), "0.750");
    EXPECT_EQ(host->getParameterLabel(0), "x");

    VstParameterProperties properties;
    ASSERT_TRUE(host->getParameterProperties(0, properties));
    EXPECT_STREQ(properties.label, "Gain");
    EXPECT_FLOAT_EQ(properties.stepFloat, 0.25f);
    EXPECT_FALSE(host->getParameterProperties(1, properties));

    std::string name;
    EXPECT_TRUE(host->getProgramNameIndexed(1, name));
    EXPECT_EQ(name, "Prog B");
    EXPECT_FALSE(host->getProgramNameIndexed(2, name));
    // A refused index empties the string; it does not leave the earlier "Prog B" in place.
    EXPECT_EQ(name, "");

    VstPinProperties pin;
    ASSERT_TRUE(host->getOutputProperties(1, pin));
    EXPECT_STREQ(pin.label, "Out 2");
    EXPECT_FALSE(host->getInputProperties(2, pin));

    VstSpeakerArrangement mono = HostedEffect::makeArrangement(1);
    VstSpeakerArrangement stereo = HostedEffect::makeArrangement(2);
    EXPECT_EQ(mono.type, kSpeakerArrMono);
    // The fake refuses mono in with stereo out. The query after the accepted pair asks the effect
    // itself for its input count, so the new layout must have got there.
    EXPECT_FALSE(host->setSpeakerArrangement(mono, stereo));
    EXPECT_TRUE(host->setSpeakerArrangement(mono, mono));
    EXPECT_EQ(host->vendorSpecific(fakeQueryInputChannels, 0, nullptr, 0.0f), 1);
}

TEST(HostedEffectCalls, ChunkRoundTripAndRefusal)
{
    auto host = loadGood();
    ASSERT_NE(host, nullptr);
    host->setParameter(0, 0.75f);
    const std::vector<uint8_t> chunk = host->getChunk(false);
    ASSERT_EQ(chunk.size(), fakeParameterCount * sizeof(float));
    // Moves the value away so that reading 0.75 after setChunk can only come from the chunk.
    host->setParameter(0, 0.1f);
    EXPECT_EQ(host->setChunk(chunk.data(), chunk.size(), false), 1);
    EXPECT_FLOAT_EQ(host->getParameter(0), 0.75f);
    // One byte short of the full set of floats, then a size without data: both are refused with 0.
    EXPECT_EQ(host->setChunk(chunk.data(), chunk.size() - 1, false), 0);
    EXPECT_EQ(host->setChunk(nullptr, 16, false), 0);
}

TEST(HostedEffectCalls, EditorRectAndState)
{
    auto host = loadGood();
    ASSERT_NE(host, nullptr);
    ERect rect{};
    ASSERT_TRUE(host->getEditorRect(rect));
    EXPECT_EQ(rect.right - rect.left, 400);
    EXPECT_EQ(rect.bottom - rect.top, 300);
    EXPECT_TRUE(host->openEditor(nullptr));
    // Asks the effect and not the host's own flag, so the open and close calls must have reached
    // it.
    EXPECT_EQ(host->vendorSpecific(fakeQueryEditorOpen, 0, nullptr, 0.0f), 1);
    host->closeEditor();
    EXPECT_FALSE(host->isEditorOpen());
    EXPECT_EQ(host->vendorSpecific(fakeQueryEditorOpen, 0, nullptr, 0.0f), 0);
}

// Sends one impulse per channel through the fake and expects it back scaled by the gain and late
// by fakeDelay frames. doublePrecision must agree with Sample: both branches compile for either
// type, which is what the casts are for, but only the matching one may run.
template <typename Sample> void checkImpulseThroughGain(bool doublePrecision)
{
    auto host = loadGood();
    ASSERT_NE(host, nullptr);
    host->setParameter(0, 0.25f); // gain 0.5
    host->resume();
    constexpr int frames = 16;
    std::vector<Sample> in[2] = {std::vector<Sample>(frames), std::vector<Sample>(frames)};
    std::vector<Sample> out[2] = {std::vector<Sample>(frames, 9), std::vector<Sample>(frames, 9)};
    // Unlike signs and positions tell the channels apart: the first comes back as 0.5 at
    // fakeDelay, the second as -0.5 one frame later.
    in[0][0] = 1;
    in[1][1] = -1;
    Sample* inputs[] = {in[0].data(), in[1].data()};
    Sample* outputs[] = {out[0].data(), out[1].data()};
    if (doublePrecision)
        host->processDoubleReplacing(reinterpret_cast<double**>(inputs), reinterpret_cast<double**>(outputs),
                                     frames);
    else
        host->processReplacing(reinterpret_cast<float**>(inputs), reinterpret_cast<float**>(outputs), frames);
    for (int i = 0; i < frames; ++i)
    {
        EXPECT_EQ(out[0][i], i == fakeDelay ? Sample(0.5) : Sample(0)) << i;
        EXPECT_EQ(out[1][i], i == fakeDelay + 1 ? Sample(-0.5) : Sample(0)) << i;
    }
    EXPECT_EQ(host->timeInfo().samplePos, frames);
}

TEST(HostedEffectCalls, ProcessesInBothPrecisions)
{
    checkImpulseThroughGain<float>(false);
    checkImpulseThroughGain<double>(true);
}

TEST(HostedEffectLifecycle, DestructionClosesEditorSuspendsAndClosesOnce)
{
    // A second handle keeps the library, and its close counter, loaded past the host's own.
    tev::DynamicLibrary keep;
    ASSERT_TRUE(keep.open(FAKE_GOOD)) << keep.error();
    auto closeCount = reinterpret_cast<int (*)()>(keep.symbol("fakeEffectCloseCount"));
    ASSERT_NE(closeCount, nullptr);
    // Only the difference counts, so loads made by earlier tests do not matter.
    const int before = closeCount();
    {
        auto host = loadGood();
        ASSERT_NE(host, nullptr);
        host->resume();
        EXPECT_EQ(host->vendorSpecific(fakeQueryResumed, 0, nullptr, 0.0f), 1);
        // The editor stays open and the effect resumed, so the destructor at the end of the scope
        // has to do the shutting down.
        host->openEditor(nullptr);
    }
    EXPECT_EQ(closeCount(), before + 1);
}

} // namespace
