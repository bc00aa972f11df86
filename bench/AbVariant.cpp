// One build of the engine as a loadable module for dsp_ab: a stereo processor at a rate with the
// settings and the noise that the driver hands it, run in host blocks of the size it is given. Built
// against the engine of this tree, or by scripts/bench-ab against another revision's. It includes
// nothing but the engine: the settings and the noise come from the driver, so that every build
// runs the same ones whichever revision's headers it was compiled with.
//
// TEV_AB_VECTOR_BITS=256 or 128 in the environment limits every build to that vector width (where
// its engine has the switch), to compare the paths that processors without AVX-512 or AVX take.

#include "dsp/TemplateProcessor.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
struct Run
{
    TemplateProcessor processor;
    std::vector<float> left, right, outLeft, outRight;
    int size = 512;   // host samples per block
    int position = 0; // the next input sample
};
// The width limits of the engine's CPU dispatch, where this revision has them.
template <typename C> auto forbid512(int) -> decltype(C::allow512BitVectors(false), void())
{
    C::allow512BitVectors(false);
}
template <typename C> void forbid512(long) {}

void limitVectorBits()
{
    const char* bits = std::getenv("TEV_AB_VECTOR_BITS");
    if (!bits) return;
    if (!std::strcmp(bits, "128")) CpuFeatures::allowWideVectors(false);
    if (!std::strcmp(bits, "256")) forbid512<CpuFeatures>(0);
}
} // namespace

// A processor at the rate, given the settings (count pairs of ids and values, in order), that runs
// over the noise (samples per channel, a whole number of blocks of size) in a loop.
extern "C" __attribute__((visibility("default"))) void* abCreate(double rate, const int* ids,
                                                                 const float* values, int count,
                                                                 const float* left, const float* right,
                                                                 int samples, int size)
{
    limitVectorBits();
    Run* run = new Run;
    run->processor.setSampleRate(rate);
    for (int i = 0; i < count; ++i)
        run->processor.setParameter(ids[i], values[i]);
    run->left.assign(left, left + samples);
    run->right.assign(right, right + samples);
    run->size = size;
    run->outLeft.resize(size);
    run->outRight.resize(size);
    return run;
}

// Processes count samples (a whole number of blocks); answers a value read from the output, so
// nothing is left out.
extern "C" __attribute__((visibility("default"))) double abRun(void* handle, int count)
{
    Run* run = static_cast<Run*>(handle);
    const int size = run->size;
    double sum = 0.0;
    for (int done = 0; done < count; done += size)
    {
        float* in[2] = {run->left.data() + run->position, run->right.data() + run->position};
        float* out[2] = {run->outLeft.data(), run->outRight.data()};
        run->processor.processStereo(in, out, size);
        sum += run->outLeft[size - 1];
        run->position = (run->position + size) % static_cast<int>(run->left.size());
    }
    return sum;
}

extern "C" __attribute__((visibility("default"))) void abDestroy(void* handle)
{
    delete static_cast<Run*>(handle);
}
