// One build of the engine as a loadable module for dsp_ab: a processor at a rate, in a layout and
// a sample type, with the settings and the input that the driver hands it, run in host blocks of
// the length it is given. Built against the engine of this tree, or by scripts/bench-ab against
// another revision's. It includes nothing but the engine: the settings and the input come from the
// driver, so that every build runs the same ones whichever revision's headers it was compiled with.
//
// TEV_AB_VECTOR_BITS=256 or 128 in the environment limits every build to that vector width (where
// its engine has the switch), to compare the paths that processors without AVX-512 or AVX take.

#include "dsp/TemplateProcessor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// The driver refuses a module of another version of this interface.
constexpr int kInterfaceVersion = 3;

// As the effect object sets the processor for the host's speaker arrangement.
enum Layout
{
    Stereo,       // two inputs, two outputs
    Mono,         // one input, one output
    MonoToStereo, // one input (no second buffer), two outputs
};

struct RunBase
{
    TemplateProcessor processor;
    std::vector<int> changeIds; // automation: one value before each block, in a loop
    std::vector<float> changeValues;
    size_t nextChange = 0;

    virtual ~RunBase() = default;
    void automate()
    {
        if (changeIds.empty()) return;
        processor.setParameter(changeIds[nextChange], changeValues[nextChange]);
        nextChange = nextChange + 1 == changeIds.size() ? 0 : nextChange + 1;
    }
    // Processes blocks host blocks; copies the output samples to out (left then right, or left
    // alone in the mono layout) where out is not null. Answers a value read from the output, so
    // that nothing is left out.
    virtual double run(int blocks, unsigned char* outLeft, unsigned char* outRight) = 0;
};

template <typename Sample> struct Run final : RunBase
{
    std::vector<Sample> left, right;       // the input, played in a loop
    std::vector<Sample> inLeft, inRight;   // one block of it: the processor may change its input
    std::vector<Sample> outLeft, outRight; // one block of output
    Layout layout = Stereo;
    int size = 512;   // host samples per block
    int position = 0; // the next input sample

    void processBlock()
    {
        const int n = static_cast<int>(left.size());
        for (int i = 0, at = position; i < size; ++i, at = at + 1 == n ? 0 : at + 1)
        {
            inLeft[i] = left[at];
            inRight[i] = right[at];
        }
        position = static_cast<int>((position + static_cast<long>(size)) % n);
        Sample* in[2] = {inLeft.data(), layout == Stereo ? inRight.data() : nullptr};
        Sample* out[2] = {outLeft.data(), layout == Mono ? nullptr : outRight.data()};
        if (layout == Mono)
            mono(in, out);
        else
            stereo(in, out);
    }

    void stereo(float** in, float** out) { processor.processStereo(in, out, size); }
    void stereo(double** in, double** out) { processor.processStereoDouble(in, out, size); }
    void mono(float** in, float** out) { processor.processMono(in, out, size); }
    void mono(double** in, double** out) { processor.processMonoDouble(in, out, size); }

    double run(int blocks, unsigned char* toLeft, unsigned char* toRight) override
    {
        const size_t bytes = sizeof(Sample) * static_cast<size_t>(size);
        double sum = 0.0;
        for (int b = 0; b < blocks; ++b)
        {
            automate();
            processBlock();
            sum += outLeft[size - 1];
            if (toLeft) std::memcpy(toLeft + b * bytes, outLeft.data(), bytes);
            if (toRight && layout != Mono) std::memcpy(toRight + b * bytes, outRight.data(), bytes);
        }
        return sum;
    }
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

template <typename Sample>
RunBase* create(const float* left, const float* right, int samples, int layout, int size)
{
    auto* run = new Run<Sample>;
    run->left.assign(left, left + samples);
    run->right.assign(right, right + samples);
    run->layout = static_cast<Layout>(layout);
    run->size = size;
    for (std::vector<Sample>* v : {&run->inLeft, &run->inRight, &run->outLeft, &run->outRight})
        v->resize(static_cast<size_t>(size));
    return run;
}
} // namespace

extern "C" __attribute__((visibility("default"))) int abVersion()
{
    return kInterfaceVersion;
}

// A processor at the rate, given the settings (count pairs of ids and values, in order), in a
// layout (0 stereo, 1 mono, 2 mono to stereo), on 32-bit (wide 0) or 64-bit samples, that runs over
// the input (samples per channel, played in a loop) in host blocks of size samples.
extern "C" __attribute__((visibility("default"))) void* abCreate(double rate, const int* ids,
                                                                 const float* values, int count,
                                                                 int layout, int wide, int size,
                                                                 const float* left, const float* right,
                                                                 int samples)
{
    if (layout < Stereo || layout > MonoToStereo || size < 1 || samples < 1) return nullptr;
    limitVectorBits();
    RunBase* run = wide ? create<double>(left, right, samples, layout, size)
                        : create<float>(left, right, samples, layout, size);
    run->processor.inputStereo = layout == Stereo;
    run->processor.outputStereo = layout != Mono;
    run->processor.setSampleRate(rate);
    for (int i = 0; i < count; ++i)
        run->processor.setParameter(ids[i], values[i]);
    return run;
}

// Automation: before each block from now on, the next of count parameter values (ids and values),
// in a loop.
extern "C" __attribute__((visibility("default"))) void abAutomate(void* handle, const int* ids,
                                                                  const float* values, int count)
{
    RunBase* run = static_cast<RunBase*>(handle);
    run->changeIds.assign(ids, ids + count);
    run->changeValues.assign(values, values + count);
    run->nextChange = 0;
}

// Processes blocks host blocks. Where outLeft is not null, the output samples (the build's sample
// type) go to outLeft and outRight (blocks times the block length each; outRight unused in mono).
extern "C" __attribute__((visibility("default"))) double abRun(void* handle, int blocks, void* outLeft,
                                                               void* outRight)
{
    return static_cast<RunBase*>(handle)->run(blocks, static_cast<unsigned char*>(outLeft),
                                              static_cast<unsigned char*>(outRight));
}

extern "C" __attribute__((visibility("default"))) void abDestroy(void* handle)
{
    delete static_cast<RunBase*>(handle);
}
