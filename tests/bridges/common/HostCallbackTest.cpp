/*
 * Checks the answers a bridge gives when the core calls back into its host. A request goes in with
 * an edition and the core's AEffect record; the record leads to the attached CoreHost, and without
 * one the edition supplies fixed answers. RecordingHost logs the calls that reach it and returns
 * numbers unlike those fixed answers, so a result tells which path was taken. Most tests use
 * answerHostRequest through ask, while the exception test goes through hostCallback, the form with
 * the edition as a template argument.
 */
#include "bridges/common/CoreHost.h"
#include "bridges/common/HostCallback.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <sys/mman.h>
#include <vector>

using namespace tev;

namespace
{

// Records what the callback asked of it and answers with recognisable values.
struct RecordingHost : CoreHost
{
    std::vector<std::string> calls;
    VstTimeInfo time{};
    // Differs from the 0 and 1 that the editions answer for a window size when no host is
    // attached.
    VstIntPtr sizeAnswer = 77;

    void coreAutomate(VstInt32 index, float value) override
    {
        calls.push_back("automate " + std::to_string(index) + " " + std::to_string(value));
    }
    void coreAutomateOutOfRange(VstInt32 index, float) override
    {
        calls.push_back("outOfRange " + std::to_string(index));
    }
    void coreIdle() override { calls.push_back("idle"); }
    VstTimeInfo* coreTimeInfo() override { return &time; }
    VstIntPtr coreSizeWindow(VstInt32 width, VstInt32 height) override
    {
        calls.push_back("size " + std::to_string(width) + "x" + std::to_string(height));
        return sizeAnswer;
    }
    VstIntPtr coreSampleRate() override { return 48000; }
    VstIntPtr coreBlockSize() override { return 333; }
    void coreUpdateDisplay() override { calls.push_back("updateDisplay"); }
};

VstIntPtr ask(const BridgeEdition& edition, AEffect* effect, VstInt32 opcode, VstInt32 index = 0,
              VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
{
    return answerHostRequest(edition, effect, opcode, index, value, ptr, opt);
}

} // namespace

TEST(HostCallback, CanDoTablesOfBothBridges)
{
    struct Case
    {
        const char* text;
        VstIntPtr aax;
        VstIntPtr rtas;
    };
    const Case cases[] = {
        {"sendVstEvents", 1, 1},  {"sendVstTimeInfo", 1, 1}, {"receiveVstEvents", 0, 0},
        {"sizeWindow", 0, 1},     {"supplyIdle", 1, 1},      {"supportShell", 0, 0},
        {"<end>", 0, 0},          {"end", 0, 0},             {"SizeWindow", 0, 0},
        {"sizeWindow ", 0, 0},    {"", 0, 0},                {"startStopProcess", 0, 0},
    };
    for (const Case& c : cases)
    {
        // The request takes a plain void pointer, hence the cast; the text is a literal and may
        // only be read.
        EXPECT_EQ(ask(aaxFullEdition, nullptr, audioMasterCanDo, 0, 0, const_cast<char*>(c.text)), c.aax) << c.text;
        EXPECT_EQ(ask(rtasFullEdition, nullptr, audioMasterCanDo, 0, 0, const_cast<char*>(c.text)), c.rtas)
            << c.text;
    }
    EXPECT_EQ(ask(aaxFullEdition, nullptr, audioMasterCanDo), 0); // null text

    // The search stops at the first negative answer without comparing its name.
    const HostCapability table[] = {{"a", 1}, {"stop", -1}, {"b", 1}};
    // The match is on the whole name, but a negative entry ends the search: "stop" gives 0 rather
    // than its own -1, and "b" is not found although its answer is 1. Entries placed behind a
    // negative one have no effect.
    EXPECT_EQ(searchHostCanDoTable(table, "a"), 1);
    EXPECT_EQ(searchHostCanDoTable(table, "stop"), 0);
    EXPECT_EQ(searchHostCanDoTable(table, "b"), 0);
}

TEST(HostCallback, AnswersWithoutCoreHostByEdition)
{
    AEffect unattached{}; // resvd1 still null, as during the entry point
    // A null record and a record with no host attached must give the same answers, because a core
    // may call back before its entry point has returned and the bridge has had a record to attach
    // to.
    for (AEffect* effect : {static_cast<AEffect*>(nullptr), &unattached})
    {
        struct Case
        {
            const BridgeEdition* edition;
            VstInt32 opcode;
            VstInt32 index;
            VstIntPtr expected;
        };
        const Case cases[] = {
            {&aaxFullEdition, audioMasterVersion, 0, 2},
            {&aaxFullEdition, audioMasterCurrentId, 0, vstFourCC('T', 'O', 'R', 'O')},
            {&aaxReducedEdition, audioMasterCurrentId, 0, vstFourCC('T', 'O', 'r', 'S')},
            {&rtasFullEdition, audioMasterCurrentId, 0, vstFourCC('T', 'v', 'R', '1')},
            {&rtasReducedEdition, audioMasterCurrentId, 0, vstFourCC('T', 'O', 'r', 'S')},
            {&aaxFullEdition, audioMasterSizeWindow, 600, 1},
            {&rtasFullEdition, audioMasterSizeWindow, 600, 0},
            {&aaxFullEdition, audioMasterGetSampleRate, 0, 44100},
            {&rtasFullEdition, audioMasterGetBlockSize, 0, 1024},
            {&aaxFullEdition, audioMasterGetTime, 0, 0},
            {&aaxFullEdition, audioMasterPinConnected, 1, 0},
            {&aaxFullEdition, audioMasterPinConnected, 2, 1},
            {&aaxFullEdition, audioMasterVendorSpecific, 0, 1},
            {&aaxFullEdition, audioMasterAutomate, 0, 0},
            {&rtasFullEdition, audioMasterBeginEdit, 0, 0},
            {&aaxFullEdition, audioMasterGetDirectory, 0, 0},
            {&aaxFullEdition, 9999, 0, 0},
        };
        for (const Case& c : cases)
            EXPECT_EQ(ask(*c.edition, effect, c.opcode, c.index), c.expected) << c.opcode;
    }

    // Vendor and product texts, copied only into a given pointer.
    char text[64] = "x";
    // The result is 0 even though the text was written, so it says nothing about success.
    EXPECT_EQ(ask(aaxFullEdition, nullptr, audioMasterGetVendorString, 0, 0, text), 0);
    EXPECT_STREQ(text, "Tevarion");
    ask(aaxReducedEdition, nullptr, audioMasterGetProductString, 0, 0, text);
    EXPECT_STREQ(text, "TEV_AAX");
    ask(rtasFullEdition, nullptr, audioMasterGetProductString, 0, 0, text);
    EXPECT_STREQ(text, "Vst2Rtas");
    EXPECT_EQ(ask(aaxFullEdition, nullptr, audioMasterGetProductString), 0);
}

TEST(HostCallback, ReachesTheCoreHostThroughTheRecord)
{
    RecordingHost host;
    AEffect effect{};
    attachCoreHost(&effect, &host);

    // The ends of the range belong to it: 0.0 and 1.0 arrive as automation, while 1.0001 and
    // -0.0001 go to coreAutomateOutOfRange, even though they miss by very little.
    EXPECT_EQ(ask(aaxFullEdition, &effect, audioMasterAutomate, 4, 0, nullptr, 0.0f), 0);
    ask(aaxFullEdition, &effect, audioMasterAutomate, 5, 0, nullptr, 1.0f);
    ask(aaxFullEdition, &effect, audioMasterAutomate, 6, 0, nullptr, 1.0001f);
    ask(aaxFullEdition, &effect, audioMasterAutomate, 7, 0, nullptr, -0.0001f);
    // Width travels in index and height in value. The host's 77 comes back unchanged, where the
    // same edition answers 1 without a host.
    EXPECT_EQ(ask(aaxFullEdition, &effect, audioMasterSizeWindow, 600, 350), 77);
    EXPECT_EQ(ask(aaxFullEdition, &effect, audioMasterIdle), 0);
    EXPECT_EQ(ask(rtasFullEdition, &effect, audioMasterUpdateDisplay), 0);
    // The core receives the address of the host's own time record as an integer, so that record
    // has to outlive the core's use of it.
    EXPECT_EQ(ask(aaxFullEdition, &effect, audioMasterGetTime), reinterpret_cast<VstIntPtr>(&host.time));
    EXPECT_EQ(ask(aaxFullEdition, &effect, audioMasterGetSampleRate), 48000);
    EXPECT_EQ(ask(rtasFullEdition, &effect, audioMasterGetBlockSize), 333);
    // Answered with 0 and not passed on, which is why the expected list has no entry for it.
    EXPECT_EQ(ask(aaxFullEdition, &effect, audioMasterBeginEdit, 3), 0);

    const std::vector<std::string> expected = {
        "automate 4 " + std::to_string(0.0f), "automate 5 " + std::to_string(1.0f),
        "outOfRange 6",                       "outOfRange 7",
        "size 600x350",                       "idle",
        "updateDisplay",
    };
    EXPECT_EQ(host.calls, expected);
}

TEST(HostCallback, WhatTheBridgeThrowsNeverReachesTheCore)
{
    struct ThrowingHost : RecordingHost
    {
        void coreAutomate(VstInt32, float) override { throw std::bad_alloc(); }
        VstIntPtr coreSizeWindow(VstInt32, VstInt32) override { throw std::runtime_error("size"); }
    } host;
    AEffect effect{};
    attachCoreHost(&effect, &host);
    // The core calls through a plain function pointer and cannot be expected to handle C++
    // exceptions, so hostCallback has to turn a throw into the answer 0. The last call shows that
    // requests still work afterwards.
    EXPECT_EQ(hostCallback<aaxFullEdition>(&effect, audioMasterAutomate, 1, 0, nullptr, 0.5f), 0);
    EXPECT_EQ(hostCallback<rtasFullEdition>(&effect, audioMasterSizeWindow, 10, 10, nullptr, 0.0f), 0);
    EXPECT_EQ(hostCallback<aaxFullEdition>(&effect, audioMasterGetBlockSize, 0, 0, nullptr, 0.0f), 333);
}

TEST(HostCallback, FindsACoreHostAbove4GiB)
{
    // Place the host object at an address that does not fit 32 bits.
    const auto hint = reinterpret_cast<void*>(uintptr_t{0x7e0000000000});
    // Without MAP_FIXED the address is only a hint that the kernel may ignore, so the assertion
    // below checks that the host really lies above 4 GiB.
    void* memory = mmap(hint, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* host = new (memory) RecordingHost();
    ASSERT_GT(reinterpret_cast<uintptr_t>(static_cast<CoreHost*>(host)), uintptr_t{0xFFFFFFFF});

    AEffect effect{};
    attachCoreHost(&effect, host);
    // A record that kept only 32 bits would lose the upper part: 0x7e0000000000 would become 0,
    // and the host would not be found.
    EXPECT_EQ(coreHostOf(&effect), host);
    EXPECT_EQ(ask(aaxFullEdition, &effect, audioMasterGetBlockSize), 333);
    // Placement new has no matching delete here: the destructor runs by hand, and before the page
    // is unmapped.
    host->~RecordingHost();
    munmap(memory, 4096);
}
