// The real-time render path of the built bridge around the built core allocates nothing: every
// operator new in this process is counted while host blocks run, with MIDI, in both bypass states.
#include "platform/rtas/host/RtasHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{
// Switched on only around the code under test, so that the allocations of the test's own vectors
// and messages stay out of the count.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
} // namespace

// Replaces the global operator for the whole program; the default array form ends up here too.
void* operator new(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    // A request for zero bytes must still return a usable pointer, and malloc(0) may return null.
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}

// Has to pair with the malloc above, as does the sized form below.
void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

TEST(RtasRenderPath, AllocatesNothing)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator takes the bridge's and the core's allocations past this count";
#endif
    RtasHost host;
    host.settings().maximumQuantum = 256;
    ASSERT_TRUE(host.load(TEV_ORO_BRIDGE)) << host.error();
    for (int32_t type : {1, 2})
    {
        allocations = 0;
        counting = true;
        IRtasProcess* p = host.plugIn()->createProcess(type, 48000, nullptr);
        counting = false;
        ASSERT_NE(p, nullptr);
        // Proves the counter works first; otherwise a count of 0 after rendering would mean
        // nothing.
        ASSERT_GT(allocations.load(), 100) << "the counter sees the bridge's and the core's allocations";
        p->setUp();
        ASSERT_GT(p->numControls(), 50);
        std::vector<float> in0(1000, 0.1f), in1(1000, -0.1f), out0(1000), out1(1000);
        const RtasMidiEvent notes[2] = {{{0x90, 60, 100, 0}, 3}, {{0x80, 60, 0, 0}, 900}};
        allocations = 0;
        counting = true;
        for (int block = 0; block < 20; ++block)
        {
            // Ten blocks run before the bypass and ten with it.
            if (block == 10) p->hostSetControlValue(p->masterBypassIndex(), INT32_MAX);
            p->setInputSignal(0, in0.data(), 1000);
            p->setInputSignal(1, type == 2 ? in1.data() : nullptr, 1000);
            p->setOutputSignal(0, out0.data());
            p->setOutputSignal(1, out1.data());
            p->deliverMidi(notes, 2);
            ASSERT_EQ(p->render(), 1000);
        }
        // Counting stops before the check, whose failure message would itself allocate.
        counting = false;
        EXPECT_EQ(allocations.load(), 0) << "type " << type;
        p->release();
    }
}
