// One build of the engine as a loadable module for dsp_ab: a stereo processor at a rate with one of
// the benchmark settings on noise, run a number of blocks of 512 at a time. Built against the engine
// of this tree, or by scripts/bench-ab against another revision's.

#include "bench/BenchSettings.h"

#include <vector>

namespace
{
constexpr int kBlock = 512;
constexpr int kBlocks = 64;

struct Run
{
    TemplateProcessor processor;
    std::vector<float> left, right, outLeft = std::vector<float>(kBlock),
                                    outRight = std::vector<float>(kBlock);
    int block = 0;
};
} // namespace

extern "C" __attribute__((visibility("default"))) void* abCreate(double rate, int settings, float amplitude)
{
    Run* run = new Run;
    run->processor.setSampleRate(rate);
    bench::applySettings(run->processor, settings);
    run->left = bench::noise(kBlock * kBlocks, amplitude, 1);
    run->right = bench::noise(kBlock * kBlocks, amplitude, 2);
    return run;
}

// Processes count blocks; answers a value read from the output, so nothing is left out.
extern "C" __attribute__((visibility("default"))) double abRun(void* handle, int count)
{
    Run* run = static_cast<Run*>(handle);
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
    {
        float* in[2] = {run->left.data() + run->block * kBlock, run->right.data() + run->block * kBlock};
        float* out[2] = {run->outLeft.data(), run->outRight.data()};
        run->processor.processStereo(in, out, kBlock);
        sum += run->outLeft[kBlock - 1];
        run->block = (run->block + 1) % kBlocks;
    }
    return sum;
}

extern "C" __attribute__((visibility("default"))) void abDestroy(void* handle)
{
    delete static_cast<Run*>(handle);
}
