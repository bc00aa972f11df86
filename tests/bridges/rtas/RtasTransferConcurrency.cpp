// The program form of the state blob against block processing: one thread writes and reads blobs
// while the audio thread processes blocks. No block may meet a program walk (the scripted core counts
// overlaps), and under ThreadSanitizer no race may be reported.
#include "bridges/rtas/CPluginWrapper.h"
#include "tests/bridges/rtas/ScriptedCoreFixture.h"

#include <atomic>
#include <thread>

using ProgramFormTransfer = ScriptedCoreTest;

TEST_F(ProgramFormTransfer, NeverMeetsABlock)
{
    core->flags = effFlagsCanReplacing; // no chunks: the program form
    core->numPrograms = 3;
    core->dwell = 2000;
    CPluginWrapper wrapper(nullptr, rtasEdition().hostCallback);
    ASSERT_TRUE(wrapper.loadCoreLibrary(SCRIPTED_CORE));
    int32_t size = 0;
    wrapper.getStateSize(&size);
    ASSERT_EQ(size, 16 + 4 * 3 * (4 + 16));

    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    std::thread audio(
        [&]
        {
            std::vector<float> buffer(4 * 64);
            float* in[4] = {&buffer[0], &buffer[64], &buffer[128], &buffer[128]};
            float* out[2] = {&buffer[192], &buffer[192]};
            while (!done.load())
            {
                wrapper.processBlock(in, out, 64, nullptr);
                blocks.fetch_add(1);
            }
        });
    while (blocks.load() == 0)
        std::this_thread::yield();
    std::vector<uint8_t> blob(static_cast<size_t>(size));
    for (int i = 0; i < 200; ++i)
    {
        wrapper.getStateInformation(blob.data());
        // Another value for parameter 0 in every program, so that the reader writes it.
        blob[8 + 64 + 3] = static_cast<uint8_t>(i);
        wrapper.setStateInformation(blob.data(), size);
    }
    while (blocks.load() < 100)
        std::this_thread::yield();
    done.store(true);
    audio.join();
    EXPECT_EQ(core->overlaps.load(), 0);
    EXPECT_GT(core->processCalls, 0);
    EXPECT_EQ(wrapper.cachedProgram(), 0);
}
