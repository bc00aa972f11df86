// The hosted core both bridges share, against a record of the test's own: texts cut to the caller's
// buffer whatever the core writes, the sweep of display texts, MIDI lists and the transport.
#include "bridges/common/HostedCore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace tev;

namespace
{

// A core of two parameters: parameter 0 shows its value with four decimals; parameter 1 shows
// textLength x's, or, for a display, what it was handed followed by "!".
struct TestCore
{
    AEffect record{};
    float values[2] = {0.3f, 0.0f};
    std::vector<float> writes;
    size_t textLength = 0;
    int eventLists = 0;
    int eventsSeen = 0;
    int closes = 0;

    TestCore()
    {
        record.magic = kEffectMagic;
        record.numParams = 2;
        record.numPrograms = 1;
        record.object = this;
        record.dispatcher = &dispatcher;
        record.setParameter = [](AEffect* e, VstInt32 index, float value)
        {
            self(e).values[index] = value;
            self(e).writes.push_back(value);
        };
        record.getParameter = [](AEffect* e, VstInt32 index) { return self(e).values[index]; };
    }

    static TestCore& self(AEffect* e) { return *static_cast<TestCore*>(e->object); }

    static VstIntPtr VSTCALLBACK dispatcher(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr, void* ptr, float)
    {
        TestCore& core = self(e);
        auto* text = static_cast<char*>(ptr);
        switch (opcode)
        {
        case effGetParamDisplay:
            if (index == 0)
                std::snprintf(text, 16, "%.4f", core.values[0]);
            else
                std::strcat(text, "!");
            return 0;
        case effGetParamName:
            std::memset(text, 'x', core.textLength);
            text[core.textLength] = '\0';
            return 0;
        case effProcessEvents:
            ++core.eventLists;
            core.eventsSeen += static_cast<VstEvents*>(ptr)->numEvents;
            return 1;
        case effClose:
            ++core.closes;
            return 0;
        default:
            return 0;
        }
    }
};

struct HostedCoreTest : ::testing::Test
{
    TestCore core;
    HostedCore hosted;
    void SetUp() override { hosted.adopt(&core.record); }
};

} // namespace

TEST_F(HostedCoreTest, TextsAreCutToTheCallersBufferWhateverTheCoreWrites)
{
    struct Case
    {
        size_t written;
        size_t capacity;
        size_t kept;
    } cases[] = {{5, 64, 5}, {63, 64, 63}, {300, 64, 63}, {300, 9, 8}, {300, 1024, 300}, {1000, 1, 0}};
    for (const Case& c : cases)
    {
        core.textLength = c.written;
        std::vector<char> text(c.capacity + 1, '#'); // one byte past the buffer, to see it untouched
        hosted.readParameterText(effGetParamName, 1, text.data(), c.capacity);
        EXPECT_EQ(std::strlen(text.data()), c.kept) << c.written << " into " << c.capacity;
        EXPECT_EQ(text[c.capacity], '#') << c.written << " into " << c.capacity;
    }
    // The core sees what the caller's buffer held (up to the caller's capacity); a parameter text
    // starts empty, and an index the core does not have never reaches it.
    char text[8] = "abc";
    hosted.readText(effGetParamDisplay, 1, text, sizeof text);
    EXPECT_STREQ(text, "abc!");
    std::strcpy(text, "abcdefg");
    hosted.readText(effGetParamDisplay, 1, text, sizeof text);
    EXPECT_STREQ(text, "abcdefg"); // "abcdefg!" cut to 7 characters
    hosted.readParameterText(effGetParamDisplay, 1, text, sizeof text);
    EXPECT_STREQ(text, "!");
    core.textLength = 5;
    for (VstInt32 index : {-1, 2})
    {
        std::strcpy(text, "kept");
        hosted.readParameterText(effGetParamName, index, text, sizeof text);
        EXPECT_STREQ(text, "") << index;
    }
}

TEST_F(HostedCoreTest, ASweepReadsEveryPositionAndPutsTheValueBack)
{
    std::vector<std::string> texts;
    const auto collect = [&](int32_t position, const char* text)
    {
        EXPECT_EQ(position, static_cast<int32_t>(texts.size()));
        texts.push_back(text);
    };
    hosted.sweepDisplayTexts(0, 5, collect);
    EXPECT_EQ(texts, (std::vector<std::string>{"0.0000", "0.2500", "0.5000", "0.7500", "1.0000"}));
    EXPECT_EQ(core.values[0], 0.3f);

    // 101 positions write d x 0.01 exactly (the AAX bridge's steps), one position writes 0 alone.
    core.writes.clear();
    hosted.sweepDisplayTexts(0, 101, [](int32_t, const char*) {});
    ASSERT_EQ(core.writes.size(), 102u);
    for (int d = 0; d <= 100; ++d)
        EXPECT_EQ(core.writes[static_cast<size_t>(d)], static_cast<float>(d * 0.01)) << d;
    EXPECT_EQ(core.writes.back(), 0.3f);
    texts.clear();
    hosted.sweepDisplayTexts(0, 1, collect);
    EXPECT_EQ(texts, std::vector<std::string>{"0.0000"});

    // A bridge's own reads and writes: one that keeps the parameter (a locked one) reads its
    // current text at every position.
    struct Locked : HostedCore::SweepValues
    {
        int reads = 0;
        float read(VstInt32) override { return ++reads, 0.3f; }
        void write(VstInt32, float) override {}
    } locked;
    texts.clear();
    hosted.sweepDisplayTexts(0, 3, locked, collect);
    EXPECT_EQ(texts, (std::vector<std::string>(3, "0.3000")));
    EXPECT_EQ(locked.reads, 1);
}

TEST_F(HostedCoreTest, EventListsHoldFourByteMessagesUpToTheirRoomAndReachTheCoreWhenNotEmpty)
{
    CoreEventList events(2);
    hosted.sendEvents(events);
    EXPECT_EQ(core.eventLists, 0);
    const uint8_t note[5] = {0x90, 60, 100, 0, 1};
    EXPECT_TRUE(events.add(note, 3, 7));
    EXPECT_FALSE(events.add(note, 5, 8)); // longer than a MIDI event holds
    EXPECT_TRUE(events.add(note, 4, 9));
    EXPECT_TRUE(events.full());
    EXPECT_FALSE(events.add(note, 3, 10));
    const auto* second = reinterpret_cast<const VstMidiEvent*>(events.events()->events[1]);
    EXPECT_EQ(second->type, kVstMidiType);
    EXPECT_EQ(second->byteSize, static_cast<VstInt32>(sizeof(VstMidiEvent)));
    EXPECT_EQ(second->deltaFrames, 9);
    EXPECT_EQ(std::memcmp(second->midiData, note, 4), 0);
    hosted.sendEvents(events);
    EXPECT_EQ(core.eventLists, 1);
    EXPECT_EQ(core.eventsSeen, 2);
    events.clear();
    EXPECT_EQ(events.size(), 0);
}

TEST_F(HostedCoreTest, TheTransportMarksEachChangeOfThePlayingState)
{
    VstTimeInfo& time = hosted.timeInfo();
    EXPECT_EQ(time.flags, kVstTempoValid | kVstPpqPosValid);
    EXPECT_EQ(time.sampleRate, 44100.0);
    EXPECT_EQ(time.tempo, 120.0);
    hosted.setTransportPlaying(true);
    EXPECT_EQ(time.flags & (kVstTransportChanged | kVstTransportPlaying), kVstTransportChanged | kVstTransportPlaying);
    time.flags &= ~kVstTransportChanged;
    hosted.setTransportPlaying(true);
    EXPECT_EQ(time.flags & kVstTransportChanged, 0);
    hosted.setTransportPlaying(false);
    EXPECT_EQ(time.flags & (kVstTransportChanged | kVstTransportPlaying), kVstTransportChanged);
}

TEST_F(HostedCoreTest, ClosingForgetsTheRecordBeforeTheCoreClosesIt)
{
    hosted.close();
    EXPECT_EQ(core.closes, 1);
    EXPECT_EQ(hosted.effect(), nullptr);
    EXPECT_EQ(hosted.numParameters(), 0);
    char text[8] = "kept";
    hosted.readParameterText(effGetParamName, 0, text, sizeof text);
    EXPECT_STREQ(text, "");
    hosted.close();
    EXPECT_EQ(core.closes, 1);
}
