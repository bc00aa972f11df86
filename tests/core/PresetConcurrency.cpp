// Whole-program operations of the preset system while a host thread stores single values (run
// under ThreadSanitizer): the chunk and the program bar's images against host automation.
#include "CoreTestSupport.h"
#include "SettingsSandbox.h"

#include "core/ProgramImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using namespace Steinberg;

TEST(PresetConcurrency, ChunkLoadsAndImagesStayWholeWhileTheHostAutomates)
{
    auto* controller = new RecordingController;
    ASSERT_EQ(controller->initialize(nullptr), kResultOk);
    void* data = nullptr;
    ASSERT_EQ(controller->getChunk(&data, false), 48625);
    std::vector<char> chunk(static_cast<char*>(data), static_cast<char*>(data) + 48625);
    constexpr int kRounds = 300;

    std::thread host(
        [&]
        {
            for (int i = 0; i < 20 * kRounds; ++i)
                controller->setParamNormalized(static_cast<Vst::ParamID>(i % 58), (i % 97) / 96.0);
        });
    std::thread chunkThread(
        [&]
        {
            for (int i = 0; i < kRounds; ++i)
                controller->setChunk(chunk.data(), static_cast<int32>(chunk.size()), false);
        });
    int broken = 0;
    for (int i = 0; i < kRounds; ++i)
    {
        char* image = nullptr;
        const int32 size = controller->writePresetImage(&image);
        // Every image written meanwhile reads back whole.
        ProgramRecord program{};
        const ProgramRecord defaults{};
        if (size != 2065 || ProgramImage::readPreset(image + 41, size - 41, image, false, program,
                                                     defaults) != ProgramImage::ReadResult::complete)
            ++broken;
        delete[] image;
    }
    host.join();
    chunkThread.join();
    EXPECT_EQ(broken, 0);
    controller->release();
}
