// The parameter queue and the effect object with writers on other threads than the audio thread
// (run under ThreadSanitizer).
#include "EffectTestSupport.h"

#include "core/ParameterQueue.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

TEST(ParameterQueueConcurrency, WritersAgainstTheDrainLoseNothingAndNeverGoBack)
{
    ParameterQueue queue;
    constexpr int kWriters = 4;
    constexpr int kWrites = 20000;
    std::atomic<int> running{kWriters};
    float last[ParameterQueue::kNumSlots];
    int deliveries[ParameterQueue::kNumSlots] = {};
    for (float& value : last)
        value = -1.0f;
    bool ordered = true;
    auto drain = [&]
    {
        int previousIndex = -1;
        queue.drain(
            [&](int index, float value)
            {
                // Each writer owns its slots and writes rising values: a slot never delivers an older one.
                ordered = ordered && index > previousIndex && value > last[index];
                previousIndex = index;
                last[index] = value;
                ++deliveries[index];
            });
    };

    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back(
            [&, w]
            {
                for (int i = 0; i < kWrites; ++i)
                    for (int slot = w; slot < ParameterQueue::kNumSlots; slot += kWriters)
                        queue.write(slot, static_cast<float>(i));
                running.fetch_sub(1);
            });
    while (running.load() > 0)
        drain();
    for (std::thread& writer : writers)
        writer.join();
    drain();

    EXPECT_TRUE(ordered);
    for (int slot = 0; slot < ParameterQueue::kNumSlots; ++slot)
    {
        EXPECT_EQ(last[slot], static_cast<float>(kWrites - 1)) << slot; // the final write always arrives
        EXPECT_GE(deliveries[slot], 1) << slot;
    }
    drain();
    EXPECT_FALSE(queue.isDirty());
}

TEST(EffectConcurrency, HostAutomationAndEditorEditsWhileTheAudioThreadProcesses)
{
    HostedProbe probe;
    tev::HostedEffect& host = *probe.host;
    host.setSampleRate(48000);
    host.resume();
    std::atomic<bool> done{false};

    std::thread audio(
        [&]
        {
            float left[128] = {};
            float right[128] = {};
            float* io[] = {left, right};
            while (!done.load())
                host.processReplacing(io, io, 128);
        });
    std::thread editorThread(
        [&]
        {
            for (int i = 0; i < 3000; ++i)
            {
                probe.effect->setParamNormalized(28 + i % 2, (i % 64) / 64.0);
                probe.effect->performEdit(28 + i % 2, (i % 64) / 64.0);
            }
        });
    for (int i = 0; i < 3000; ++i)
        if (i % 58 != 7) // Link stays on with every offset 0
            host.setParameter(i % 58, (i % 10) / 10.0f);
    editorThread.join();
    done.store(true);
    audio.join();
    EXPECT_EQ(host.getParameter(28), host.getParameter(29)); // linked with no offset
}

// A rate change on a host thread while the window thread idles: the new latency is always reported,
// whatever the interleaving of the rate's stores and the idle's poll. Every other round widens the
// gap between the two stores, so that the window thread idles inside it.
TEST(EffectConcurrency, ARateChangeDuringIdlesIsNeverLostToTheLatencyReport)
{
    HostedProbe probe;
    tev::HostedEffect& host = *probe.host;
    // The first rate's latency is latched after nine reports; from then on an idle at that rate clears
    // the flag, which is the window a concurrent change could be lost in.
    const double latched = 44100.0;
    host.setSampleRate(latched);
    for (int i = 0; i < 10; ++i)
        host.idleEditor();

    int lost = 0;
    constexpr int kRounds = 200;
    for (int round = 0; round < kRounds; ++round)
    {
        host.setSampleRate(latched);
        host.idleEditor(); // nothing new: the flag is cleared
        probe.effect->drainQueue();
        const double rate = round % 4 < 2 ? 48000.0 : 96000.0;
        const int samples = rate < 88200.0 ? 120 : 96;
        const float ms = static_cast<float>(samples * (1.0 / rate) * 1000.0);
        std::atomic<bool> go{false};
        std::atomic<bool> published{false};
        std::thread window(
            [&]
            {
                go.store(true);
                while (!published.load())
                    host.idleEditor();
            });
        while (!go.load())
            std::this_thread::yield();
        if (round % 2 == 0)
            host.setSampleRate(rate);
        else
            probe.effect->publishLatency(ms,
                                         [] { std::this_thread::sleep_for(std::chrono::microseconds(200)); });
        published.store(true);
        window.join();
        host.idleEditor();

        // The report reaches the controller and the processor's queue (the host is not told).
        bool reported = false;
        for (const auto& [index, value] : probe.effect->drainQueue())
            if (index == 59) reported = value == static_cast<float>(ms * 0.001);
        if (!reported) ++lost;
    }
    EXPECT_EQ(lost, 0) << "of " << kRounds << " rate changes";
}
