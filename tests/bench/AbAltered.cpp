// A build of AbVariant.cpp whose rendered output differs from the engine's by the lowest bit of
// one sample: what dsp_ab's check must catch.

#define abRun abRunExact
#include "bench/AbVariant.cpp"
#undef abRun

extern "C" __attribute__((visibility("default"))) double abRun(void* handle, int blocks, void* outLeft,
                                                               void* outRight)
{
    const double sum = abRunExact(handle, blocks, outLeft, outRight);
    if (outRight) *static_cast<unsigned char*>(outRight) ^= 1; // the first right sample, little-endian
    return sum;
}
