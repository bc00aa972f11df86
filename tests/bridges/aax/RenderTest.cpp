#include "bridges/aax/JuceAAX_Processor.h"
#include "tests/bridges/aax/BridgeTestSupport.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

using namespace bridgetest;

// Locks are counted by interposing the C library's mutex (not on Windows, where JUCE locks through the
// system's critical sections).
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && !defined(_WIN32)
#define COUNTS_LOCKS 1
#include <dlfcn.h>
#include <pthread.h>
namespace
{
using MutexLock = int (*)(pthread_mutex_t*);
MutexLock realMutexLock();
} // namespace
#endif

// Allocations and mutex locks on this thread while counting is on: the render path must take none
// but the processor's callback lock.
namespace
{
thread_local bool counting = false;
thread_local int allocations = 0;
thread_local int locks = 0;

struct Counting
{
    Counting()
    {
#if defined(COUNTS_LOCKS)
        realMutexLock(); // looked up before counting starts
#endif
        allocations = 0;
        locks = 0;
        counting = true;
    }
    ~Counting() { counting = false; }
};
} // namespace

void* operator new(size_t size)
{
    if (counting) ++allocations;
    if (void* p = std::malloc(size > 0 ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size)
{
    return operator new(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept
{
    std::free(p);
}

#if defined(COUNTS_LOCKS)
// Every lock taken through the C library from this binary (JUCE's critical sections included).
namespace
{
MutexLock realMutexLock()
{
    static const auto real = reinterpret_cast<MutexLock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    return real;
}
} // namespace
extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    if (counting) ++locks;
    return realMutexLock()(mutex);
}
#endif

namespace
{

// Host buffers for one configuration, separate inputs and outputs as an AAX host hands them.
struct Buffers
{
    std::vector<std::vector<float>> in, out;
    std::vector<float*> inPointers, outPointers;
    Buffers(int inputs, int outputs, size_t frames)
        : in(static_cast<size_t>(inputs), std::vector<float>(frames)),
          out(static_cast<size_t>(outputs), std::vector<float>(frames))
    {
        for (auto& c : in) inPointers.push_back(c.data());
        for (auto& c : out) outPointers.push_back(c.data());
        for (size_t i = 0; i < frames; ++i)
            for (size_t c = 0; c < in.size(); ++c) in[c][i] = 0.25f * static_cast<float>(c + 1);
    }
};

} // namespace

TEST(BridgeRender, ALongerBlockRunsInPiecesAndNeverRestartsTheCore)
{
    auto instance = insert(configStereo);
    instance->parameters().SetParameterNormalizedValue("0", 0.5);
    FakeCoreState* core = fakeCore();
    Buffers buffers(2, 2, 5000);
    const int resumesBefore = core->resumes;
    const int suspendsBefore = core->suspends;
    struct Step
    {
        int32_t frames;
        int pieces;
        int lastPiece;
    };
    // Prepared for 1024 when the instance was initialised: shorter blocks run as they come, longer ones
    // in pieces of at most that.
    const Step steps[] = {{512, 1, 512}, {17, 1, 17}, {1024, 1, 1024}, {1025, 2, 1},
                          {2048, 2, 1024}, {100, 1, 100}, {5000, 5, 904}};
    for (const Step& step : steps)
    {
        for (auto& channel : buffers.out) std::fill(channel.begin(), channel.end(), 9.0f);
        const int callsBefore = core->processCalls;
        instance->render(buffers.inPointers.data(), buffers.outPointers.data(), step.frames);
        EXPECT_EQ(core->processCalls - callsBefore, step.pieces) << step.frames;
        EXPECT_EQ(core->lastFrames, step.lastPiece) << step.frames;
        EXPECT_EQ(core->blockSizeAtLastProcess, 1024) << step.frames;
        // Every frame of the block went through the core (which multiplies by 1.5 here), none beyond.
        for (int32_t i = 0; i < step.frames; ++i)
            ASSERT_EQ(buffers.out[1][static_cast<size_t>(i)], 0.5f * 1.5f) << step.frames << " at " << i;
        if (step.frames < 5000)
        {
            EXPECT_EQ(buffers.out[1][static_cast<size_t>(step.frames)], 9.0f);
        }
    }
    EXPECT_EQ(core->suspends, suspendsBefore);
    EXPECT_EQ(core->resumes, resumesBefore);
    EXPECT_EQ(core->lastSampleRate, 44100.0f);
}

TEST(BridgeRender, ConfigurationsChannelsAndBypass)
{
    struct Case
    {
        size_t configuration;
        bool bypass;
        // expected outputs (sentinel 9 means untouched)
        float out0, out1;
        bool coreRan;
    };
    // Inputs carry 0.25 (and 0.5 on the second); the core multiplies by 1 + gain (gain 0 here).
    const Case cases[] = {
        {configStereo, false, 0.25f, 0.5f, true},
        {configMonoStereo, false, 0.25f, 0.25f, true}, // the core fills output 1 from the copied input
        {configMono, false, 0.25f, 9.0f, true},
        {configStereo, true, 0.25f, 0.5f, false},
        {configMonoStereo, true, 0.25f, 9.0f, false}, // in bypass output 1 is not written
    };
    for (const Case& c : cases)
    {
        auto instance = insert(c.configuration);
        FakeCoreState* core = fakeCore();
        instance->parameters().SetParameterNormalizedValue("MasterBypassID", c.bypass ? 1.0 : 0.0);
        Buffers buffers(instance->inputChannels(), instance->outputChannels(), 64);
        for (auto& channel : buffers.out) std::fill(channel.begin(), channel.end(), 9.0f);
        const int callsBefore = core->processCalls;
        instance->render(buffers.inPointers.data(), buffers.outPointers.data(), 64);
        EXPECT_EQ(core->processCalls - callsBefore, c.coreRan ? 1 : 0) << c.configuration;
        EXPECT_EQ(buffers.out[0][10], c.out0) << c.configuration << " bypass " << c.bypass;
        const float out1 = buffers.out.size() > 1 ? buffers.out[1][10] : 9.0f;
        EXPECT_EQ(out1, c.out1) << c.configuration << " bypass " << c.bypass;
        if (c.configuration == configMonoStereo && c.coreRan)
        {
            // Channel 0 is both inputs; channels 0 and 1 are the outputs.
            EXPECT_EQ(core->lastInputs[0], buffers.outPointers[0]);
            EXPECT_EQ(core->lastInputs[1], buffers.outPointers[0]);
            EXPECT_EQ(core->lastOutputs[1], buffers.outPointers[1]);
        }
        if (c.configuration == configMono && c.coreRan)
        {
            EXPECT_EQ(core->lastOutputs[0], buffers.outPointers[0]);
            EXPECT_EQ(core->lastOutputs[1], buffers.outPointers[0]);
        }
    }
}

TEST(BridgeRender, NoAllocationAndOnlyTheCallbackLock)
{
    auto instance = insert(configStereo);
    Buffers buffers(2, 2, 512);
    instance->render(buffers.inPointers.data(), buffers.outPointers.data(), 512); // prepares for 512
    instance->parameters().SetParameterNormalizedValue("0", 0.5);
    int blockAllocations = 0;
    [[maybe_unused]] int blockLocks = 0; // counted where locks can be
    {
        Counting harness; // the counter sees this binary's allocations
        int* volatile probe = new int(1); // volatile: the pair must not be elided
        delete probe;
        EXPECT_EQ(allocations, 1);
    }
    {
        Counting count;
        for (int block = 0; block < 8; ++block)
            instance->render(buffers.inPointers.data(), buffers.outPointers.data(), 512);
        blockAllocations = allocations;
        blockLocks = locks;
    }
    EXPECT_EQ(blockAllocations, 0);
#if defined(COUNTS_LOCKS)
    EXPECT_EQ(blockLocks, 8);
#endif
    // Blocks of changing lengths, and one longer than the core was prepared for (run in pieces),
    // allocate nothing either.
    Buffers longer(2, 2, 2048);
    {
        Counting count;
        for (int32_t frames : {17, 15, 16, 100, 101, 2048})
            instance->render(longer.inPointers.data(), longer.outPointers.data(), frames);
        blockAllocations = allocations;
    }
    EXPECT_EQ(blockAllocations, 0);
    EXPECT_EQ(buffers.out[1][100], 0.5f * 1.5f);
}

TEST(BridgeRender, TransportReachesTheCoreTimeInfo)
{
    auto instance = insert(configStereo);
    auto& processor = dynamic_cast<AAXClasses::JuceAAX_Processor&>(instance->parameters());
    const VstTimeInfo& time = *processor.getPluginInstance().getTimeInfo();
    Buffers buffers(2, 2, 64);
    struct Step
    {
        bool hasTempo;
        double tempo;
        int64_t ticks;
        bool playing;
        double expectedTempo;
        double expectedPpq;
        bool ppqValid;
        bool transportFlags; // playing and changed set
    };
    const Step steps[] = {
        {true, 140.0, 240000, false, 140.0, 0.25, true, false},
        {true, 3.0, 0, false, 140.0, 0.0, false, false},      // tempo out of range: kept; position 0: not valid
        {false, 0.0, 960000, true, 140.0, 1.0, true, true},   // no tempo: kept; starts playing
        {true, 999.0, 1920000, true, 999.0, 2.0, true, true},
    };
    for (const Step& step : steps)
    {
        AAX_TransportState transport;
        transport.hasTempo = step.hasTempo;
        transport.tempo = step.tempo;
        transport.tickPosition = step.ticks;
        transport.playing = step.playing;
        instance->setTransport(transport);
        instance->render(buffers.inPointers.data(), buffers.outPointers.data(), 64);
        EXPECT_EQ(time.tempo, step.expectedTempo) << step.tempo;
        EXPECT_EQ(time.ppqPos, step.expectedPpq) << step.ticks;
        EXPECT_EQ((time.flags & kVstPpqPosValid) != 0, step.ppqValid) << step.ticks;
        EXPECT_EQ((time.flags & (kVstTransportPlaying | kVstTransportChanged)) ==
                      (kVstTransportPlaying | kVstTransportChanged),
                  step.transportFlags);
    }
    // A block longer than the core was prepared for runs in pieces: the last one, 1024 frames in, sees
    // the position that far on.
    Buffers longer(2, 2, 2048);
    instance->render(longer.inPointers.data(), longer.outPointers.data(), 2048);
    EXPECT_DOUBLE_EQ(time.ppqPos, 2.0 + 1024.0 * 999.0 / (60.0 * 44100.0));
}
