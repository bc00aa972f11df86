// The audio path must never allocate: this binary replaces the global allocation functions and
// counts every call while process and setParameter run.

#include "dsp/TemplateProcessor.h"
#include "tests/dsp/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{
// Atomic so that allocations from several threads are counted correctly, and constant-initialised,
// so it is ready before static constructors call new.
std::atomic<long> allocations{0};
}

// Size 0 is raised to 1 because malloc(0) may return null, which this form of operator new must
// not do; a real failure throws.
void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    ++allocations;
    return std::malloc(size ? size : 1);
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}

// The delete forms all use free because the new forms above get their memory from malloc.
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace
{

TEST(ProcessorAllocation, ProcessingAndParameterChangesNeverAllocate)
{
    TemplateProcessor p;
    p.setSampleRate(44100.0);
    std::vector<float> fl(1000), fr(1000);
    std::vector<double> dl(1000), dr(1000);
    const std::vector<double> source = proctest::noise(1000, 0.8, 7);
    const std::vector<double> values = proctest::noise(4096, 0.5, 8);

    // Buffers, noise and sample rate setup come before this reading, so their allocations do not
    // count.
    const long before = allocations.load();
    unsigned k = 0;
    for (int call = 0; call < 3000; ++call)
    {
        // Every parameter, including the switches, moved between blocks.
        for (int i = 0; i < 3; ++i, ++k)
            p.setParameter(static_cast<int>(k % 58), static_cast<float>(0.5 + values[k % values.size()]));
        // Lengths run from 1 to 300 in mixed order, well inside the 1000-sample buffers. 37 shares
        // no factor with 300, so 300 calls in a row meet each length once.
        const int n = 1 + (call * 37) % 300;
        for (int i = 0; i < n; ++i)
            fl[i] = fr[i] = static_cast<float>(source[i]), dl[i] = dr[i] = source[i];
        float* fio[2] = {fl.data(), fr.data()};
        double* dio[2] = {dl.data(), dr.data()};
        switch (call % 4)
        {
        case 0:
            p.processStereo(fio, fio, n);
            break;
        case 1:
            p.processMono(fio, fio, n);
            break;
        case 2:
            p.processStereoDouble(dio, dio, n);
            break;
        default:
            p.processMonoDouble(dio, dio, n);
            break;
        }
    }
    // Read before the checks, since the test macros may allocate themselves.
    const long during = allocations.load() - before;
    EXPECT_EQ(during, 0);

    // The counter itself works.
    std::vector<int>* probe = new std::vector<int>(3);
    delete probe;
    // Without this, a zero count could also mean that the replaced operators were not in use.
    EXPECT_GT(allocations.load() - before, during);
}

} // namespace
