// The engine's 256-bit paths: chosen wherever the processor has AVX (the Windows x64 build as on
// Linux), and safe whatever the stack's alignment when a host calls in.
#include "dsp/lanes/CpuFeatures.h"
#include "dsp/lanes/Lane.h"
#include "dsp/lanes/VectorValues.h"
#include "tests/dsp/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>

namespace
{

// Every 64-bit x86 build has the 256-bit and 512-bit paths (the Windows x64 build as on Linux).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(TEV_WIDE_REGISTERS)
#error "a 64-bit x86 build without the 256-bit paths"
#endif

// The instruction set the dispatch chooses, by its tag: 512, 256 or 128 bits.
int chosenBits()
{
    return CpuFeatures::dispatchWidest(
        [](auto arch)
        {
            using Arch = decltype(arch);
            return std::is_same<Arch, Avx512>::value ? 512 : std::is_same<Arch, Avx>::value ? 256 : 128;
        });
}

#ifdef TEV_WIDE_REGISTERS
// A sum in the registers of one set, in code built for it: it faults where the processor or the
// system cannot run that set.
__attribute__((target("avx512f,avx512vl"), noinline)) double sumIn512Bits(const double* x)
{
    OctValue v;
    std::memcpy(&v, x, sizeof v);
    v = v + __builtin_shufflevector(v, v, 4, 5, 6, 7, 0, 1, 2, 3);
    return v[0] + v[1] + v[2] + v[3];
}
__attribute__((target("avx"), noinline)) double sumIn256Bits(const double* x)
{
    QuadValue v;
    std::memcpy(&v, x, sizeof v);
    v = v + __builtin_shufflevector(v, v, 2, 3, 0, 1);
    return v[0] + v[1];
}

// Runs an instruction of the set the dispatch chooses; answers its width.
int runChosen()
{
    const double x[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const int bits = chosenBits();
    const double sum512 = bits == 512 ? sumIn512Bits(x) : 36.0, sum256 = bits >= 256 ? sumIn256Bits(x) : 10.0;
    EXPECT_EQ(sum512, 36.0);
    EXPECT_EQ(sum256, 10.0);
    return bits;
}
#endif

// The processor's own word (Linux's list of the features it and the kernel enable), where there is one.
bool listedFeature(const char* name)
{
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("flags", 0) == 0)
            return (line + " ").find(std::string(" ") + name + " ") != std::string::npos;
    return false;
}

// The chosen path runs here, each switch's choice too, and where the system lists AVX or AVX-512
// the widest path it lists is the one chosen.
TEST(WidePath, ChoosesTheWidestPathTheProcessorRuns)
{
#ifdef TEV_WIDE_REGISTERS
    const int widest = runChosen();
    CpuFeatures::allow512BitVectors(false);
    EXPECT_EQ(runChosen(), std::min(widest, 256)); // 256 bits stay
    CpuFeatures::allow512BitVectors(true);
    CpuFeatures::allowWideVectors(false); // the one switch forbids every wide path
    EXPECT_EQ(runChosen(), 128);
    CpuFeatures::allowWideVectors(true);
    EXPECT_EQ(runChosen(), widest);
    EXPECT_EQ(CpuFeatures::wideVectors(), widest >= 256);
    EXPECT_EQ(CpuFeatures::widestVectors(), widest == 512);
    EXPECT_TRUE(!listedFeature("avx") || widest >= 256);
    EXPECT_TRUE(!listedFeature("avx512f") || !listedFeature("avx512vl") || widest == 512);
#else
    EXPECT_EQ(chosenBits(), 128);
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

#ifdef TEV_WIDE_REGISTERS
// Lanes are aligned to their whole register wherever they live, so that code built for AVX or
// AVX-512 may use aligned moves on them: in a member of an object on the heap, in a heap array,
// on the stack.
TEST(WidePath, LanesAreAlignedToTheirWholeRegisterWhereverTheyLive)
{
    struct Holder
    {
        double before;
        LaneQuad quad;
        LaneOct oct;
    };
    const auto offBy = [](const void* p, std::size_t alignment)
    { return reinterpret_cast<std::uintptr_t>(p) % alignment; };
    for (int i = 0; i < 8; ++i)
    {
        const auto held = std::make_unique<Holder>();
        EXPECT_EQ(offBy(&held->quad, 32), 0u);
        EXPECT_EQ(offBy(&held->oct, 64), 0u);
        std::vector<LaneQuad> quads(3 + i);
        std::vector<LaneOct> octs(3 + i);
        EXPECT_EQ(offBy(quads.data() + 1, 32), 0u);
        EXPECT_EQ(offBy(octs.data() + 1, 64), 0u);
        LanePair pairs[3];
        EXPECT_EQ(offBy(&pairs[1], 16), 0u);
    }
}
#endif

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
