/*
 * Drives the bridge's processor directly, with no host instance around it, and compares what it
 * answers with the fake core's state. The fixture builds a fresh processor for each test; requests
 * then go in through coreAsks, as the core would send them. The first tests cover learned texts,
 * requests made during construction, names and rates. The last two follow the delayed resync,
 * where a display request starts a countdown that timer ticks bring to -1, once by hand and once
 * on the real timer.
 */
#include "bridges/aax/GantryAudioProcessor.h"
#include "bridges/aax/JuceLibrary.h"
#include "tests/bridges/aax/BridgeTestSupport.h"

#include <chrono>
#include <cstring>
#include <thread>

using namespace bridgetest;
using tev::GantryAudioProcessor;

namespace
{

struct ProcessorTest : ::testing::Test
{
    // Member order matters here: this is built before the processor and destroyed after it. The
    // core pointer comes last because fakeCore() finds only a library that is already loaded, and
    // gives null otherwise.
    tev::JuceLibrary::Scoped juce;
    std::unique_ptr<GantryAudioProcessor> processor = std::make_unique<GantryAudioProcessor>();
    FakeCoreState* core = fakeCore();
};

std::string entry(const GantryAudioProcessor& processor, int index, int position)
{
    // The table is dereferenced unchecked, so the index must be one that has learned texts;
    // position runs from 0 to 100.
    return (*processor.learnedTexts(index))[static_cast<size_t>(position)].data();
}

} // namespace

TEST_F(ProcessorTest, LearnsTextsAndCountsRuns)
{
    ASSERT_NE(core, nullptr);
    // Set before any count is asked for, so the check after the loop shows that asking leaves the
    // core's value as it was.
    core->params[0][1] = 0.37f;
    struct Case
    {
        int index;
        int count;
        std::vector<std::pair<int, const char*>> entries;
    };
    // The count is of runs of equal neighbouring texts, not of distinct texts: parameter 2 reads
    // A, B, then A again, which makes 3 although only two texts occur.
    const Case cases[] = {
        {0, 101, {{0, "0.00"}, {53, "0.53"}, {100, "1.00"}}},
        {1, 2, {{0, "Off"}, {49, "Off"}, {50, "On"}, {100, "On"}}},
        {2, 3, {{0, "A"}, {29, "A"}, {30, "B"}, {59, "B"}, {60, "A"}}},
        {3, 1, {{0, "abcdefghijklmnop"}, {100, "abcdefghijklmnop"}}}, // 20 characters kept as 16
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(processor->getParameterNumSteps(c.index), c.count) << c.index;
        for (const auto& e : c.entries) EXPECT_EQ(entry(*processor, c.index, e.first), e.second) << c.index;
    }
    EXPECT_EQ(core->params[0][1], 0.37f); // the value before learning is back
    EXPECT_EQ(processor->learnParameterTexts(6), 0);
    EXPECT_EQ(processor->learnedTexts(6), nullptr);
}

// The core's size request is answered with 1 even while loading, but it must leave no flag and no
// countdown behind; -1 means no resync is pending.
TEST_F(ProcessorTest, RequestsDuringConstructionSetNothing)
{
    EXPECT_EQ(core->sizeAnswerWhileLoading, 1);
    EXPECT_FALSE(processor->editorSizeChanged.load());
    EXPECT_EQ(processor->resyncCountdown.load(), -1);
    EXPECT_EQ(processor->getLatencySamples(), fakeCoreDelay);
    // Once constructed, the same requests are taken.
    EXPECT_EQ(coreAsks(audioMasterSizeWindow, 10, 10), 1);
    EXPECT_TRUE(processor->editorSizeChanged.load());
}

TEST_F(ProcessorTest, NamesAutomationAndRates)
{
    EXPECT_EQ(processor->getParameterName(1), "1: Switch");
    EXPECT_EQ(processor->getParameterName(1, 4), "1: S");
    EXPECT_EQ(processor->getParameterName(6), "");
    // 4 and 5 are real parameters that refuse automation, while -1 and 6 lie outside the range.
    const std::pair<int, bool> automatable[] = {{0, true}, {4, false}, {5, false}, {-1, false}, {6, false}};
    for (const auto& c : automatable) EXPECT_EQ(processor->isParameterAutomatable(c.first), c.second) << c.first;

    // Both bounds are inclusive, and a rate outside them falls back to 44100 instead of the
    // nearest bound: 200001 does not become 200000.
    const std::pair<float, float> rates[] = {
        {14999.0f, 44100.0f}, {15000.0f, 15000.0f}, {200000.0f, 200000.0f}, {200001.0f, 44100.0f}, {0.0f, 44100.0f}};
    for (const auto& c : rates)
    {
        processor->setCoreSampleRate(c.first);
        EXPECT_EQ(core->lastSampleRate, c.second) << c.first;
    }
    // The host callback answers the processor's rate truncated, and its block size.
    processor->setRateAndBufferSizeDetails(44100.5, 333);
    EXPECT_EQ(coreAsks(audioMasterGetSampleRate), 44100);
    EXPECT_EQ(coreAsks(audioMasterGetBlockSize), 333);
    EXPECT_EQ(coreAsks(audioMasterGetTime), reinterpret_cast<VstIntPtr>(processor->getTimeInfo()));
    EXPECT_EQ(processor->getTimeInfo()->tempo, 120.0);
}

namespace
{

// The resync reports every value through JUCE's listeners; counts them.
struct ReportCounter : juce::AudioProcessorListener
{
    // Atomic because in the timer test the reports arrive on another thread while the test thread
    // sleeps.
    std::atomic<int> reports{0};
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override { ++reports; }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
};

} // namespace

TEST_F(ProcessorTest, OneResyncOnTheThirdTickAfterUpdateDisplay)
{
    ReportCounter counter;
    processor->addListener(&counter);
    // The test ticks the timer itself: the processor's own timer stays out of the count.
    processor->stopTimer();
    EXPECT_EQ(coreAsks(audioMasterUpdateDisplay), 0);
    EXPECT_EQ(processor->resyncCountdown.load(), 3);
    const int setsBefore = core->setParameterCalls;
    // Running totals, not counts per tick: the third tick reports each parameter once, and the
    // fourth and fifth add nothing.
    const int expected[] = {0, 0, fakeCoreParams, fakeCoreParams, fakeCoreParams};
    for (int tick = 0; tick < 5; ++tick)
    {
        processor->timerCallback();
        EXPECT_EQ(counter.reports.load(), expected[tick]) << "tick " << tick + 1;
    }
    EXPECT_EQ(processor->resyncCountdown.load(), -1);
    EXPECT_EQ(core->setParameterCalls, setsBefore); // reported to the host, not echoed into the core

    // No resync while a state blob is being read; its end runs one.
    processor->stateLoadStarted();
    processor->resyncParametersToHost();
    EXPECT_EQ(counter.reports.load(), fakeCoreParams);
    processor->stateLoadFinished(false, -1);
    EXPECT_EQ(counter.reports.load(), 2 * fakeCoreParams);
    // The counter is a local and dies before the fixture's processor, so it has to be detached
    // first.
    processor->removeListener(&counter);
}

TEST_F(ProcessorTest, TheTimerRunsTheResync)
{
    ReportCounter counter;
    processor->addListener(&counter);
    EXPECT_EQ(coreAsks(audioMasterUpdateDisplay), 0);
    // Only a guard against a hang: a loaded machine may run the timer late.
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (processor->resyncCountdown.load() != -1 && std::chrono::steady_clock::now() < guard)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // This fails if the guard ended the loop. The total is read right after, so the reports must
    // be finished by the time the countdown reads -1.
    EXPECT_EQ(processor->resyncCountdown.load(), -1);
    EXPECT_EQ(counter.reports.load(), fakeCoreParams);
    processor->removeListener(&counter);
}
