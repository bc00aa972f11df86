// The engine's 256-bit paths: chosen wherever the processor has AVX (the Windows x64 build as on
// Linux), and safe whatever the stack's alignment when a host calls in.
#include "dsp/lanes/CpuFeatures.h"
#include "tests/dsp/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>
#include <type_traits>

namespace
{

TEST(WidePath, ChosenWhereverTheProcessorHasAvx)
{
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    EXPECT_EQ(CpuFeatures::wideVectors(), __builtin_cpu_supports("avx") != 0);
#else
    GTEST_SKIP() << "this build has no 256-bit paths";
#endif
}

TEST(WidePath, The512BitKernelsWhereverTheProcessorHasAvx512AndOnlyWhileAllowed)
{
#if defined(__x86_64__) && defined(__GNUC__) && defined(TEV_WIDE_REGISTERS)
    __builtin_cpu_init();
    const bool present = __builtin_cpu_supports("avx") && __builtin_cpu_supports("avx512f") &&
                         __builtin_cpu_supports("avx512vl");
    auto chosen512 = []
    { return CpuFeatures::dispatchWidest([](auto arch) { return std::is_same<decltype(arch), Avx512>::value; }); };
    EXPECT_EQ(CpuFeatures::widestVectors(), present);
    EXPECT_EQ(chosen512(), present);
    CpuFeatures::allow512BitVectors(false);
    EXPECT_FALSE(chosen512());
    EXPECT_EQ(CpuFeatures::wideVectors(), __builtin_cpu_supports("avx") != 0); // 256 bits stay
    CpuFeatures::allow512BitVectors(true);
    CpuFeatures::allowWideVectors(false); // the one switch forbids every wide path
    EXPECT_FALSE(chosen512());
    CpuFeatures::allowWideVectors(true);
    EXPECT_EQ(chosen512(), present);
#else
    GTEST_SKIP() << "this build has no 512-bit paths";
#endif
}

// Both paths give the same bits, so the tests that run once on each could not tell a switch that
// forces nothing: the choice itself is checked here.
TEST(WidePath, TheSwitchForcesTheNarrowChoiceAndGivesItBack)
{
    auto chosenAvx = []
    { return CpuFeatures::dispatch([](auto arch) { return std::is_same<decltype(arch), Avx>::value; }); };
    const bool wide = CpuFeatures::wideVectors();
    EXPECT_EQ(chosenAvx(), wide);
    CpuFeatures::allowWideVectors(false);
    EXPECT_FALSE(CpuFeatures::wideVectors());
    EXPECT_FALSE(chosenAvx());
    CpuFeatures::allowWideVectors(true);
    EXPECT_EQ(CpuFeatures::wideVectors(), wide);
    EXPECT_EQ(chosenAvx(), wide);
}

// Calls fn with the stack moved down by pad bytes, rounded up to 16 by the compiler.
__attribute__((noinline)) void belowPad(int pad, const std::function<void()>& fn)
{
    volatile char* gap = static_cast<char*>(__builtin_alloca(pad));
    gap[0] = 0;
    fn();
    gap[pad - 1] = 0;
}

// Pads of 16 and 32 bytes: one of the two runs enters the engine with the stack 16 bytes off any
// 32-byte boundary, where an aligned 256-bit spill would fault.
TEST(WidePath, HeaviestSettingsRunWithTheStackOffBy16BytesAtEntry)
{
    if (!CpuFeatures::wideVectors()) GTEST_SKIP() << "no AVX on this processor";
    const std::vector<double> l = proctest::noise(6000, 0.5, 11), r = proctest::noise(6000, 0.4, 12);
    auto run = [&]
    {
        TemplateProcessor p;
        p.setSampleRate(44100.0);
        proctest::applyHeaviest(p);
        return proctest::runStereo<double>(p, l, r, 512);
    };
    const proctest::StereoOut<double> expected = run();
    for (int pad : {16, 32})
    {
        SCOPED_TRACE(pad);
        proctest::StereoOut<double> got;
        std::thread([&] { belowPad(pad, [&] { got = run(); }); }).join();
        ASSERT_EQ(got.left.size(), expected.left.size());
        EXPECT_EQ(std::memcmp(got.left.data(), expected.left.data(), got.left.size() * sizeof(double)), 0);
        EXPECT_EQ(std::memcmp(got.right.data(), expected.right.data(), got.right.size() * sizeof(double)), 0);
    }
}

} // namespace
