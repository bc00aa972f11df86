/*
 * Renders one host block of the real-time process, either through the core or around it. Both
 * paths resolve their signals with routeStems, let followCoreLatency adjust the delay and finish
 * with settleCounts. They share the two delay rings, which renderBlock fills even when not
 * bypassed, so a switch to bypass finds recent input there.
 */
#include "bridges/rtas/CWrapperRTASProcess.h"
#include "bridges/rtas/CPluginWrapper.h"

#include <cstdio>

int32_t CWrapperRTASProcess::renderBlock(bool bypassed)
{
    // The flag stays raised for the whole render, so each return path has to clear it.
    renderActiveFlag.store(1, std::memory_order_release);
    StemRouting r{};
    if (!routeStems(r) || coreHost == nullptr)
    {
        renderActiveFlag.store(0, std::memory_order_release);
        return 0;
    }
    const float* source0 = r.in0->samples;
    float* destination0 = r.out0->samples;
    float* destination1 = r.destination1;
    const float* sideSource = r.sideChain != nullptr ? r.sideChain->samples : nullptr;
    const int32_t total = r.in0->count;

    followCoreLatency();
    forwardMidi();
    RtasTransportState transport{};
    const bool haveTransport = readTransport(transport);
    float* ring0 = bypassDelayLine.rings[0].get();
    float* ring1 = bypassDelayLine.rings[1].get();
    int32_t j = 0;
    for (int32_t k = 0; k < total; ++k)
    {
        r.coreIn[0][j] = source0[k];
        r.coreIn[1][j] = r.source1[k];
        // Zeros stand in for a missing side chain, so the buffer keeps no samples from an earlier
        // block.
        stemBuffers[4][j] = sideSource != nullptr ? sideSource[k] : 0.0f;
        ring0[bypassDelayLine.writeIndex] = source0[k];
        ring1[bypassDelayLine.writeIndex] = r.source1[k];
        ++j;
        // The second condition flushes the remainder: with blockSize 32 and total 70, the core
        // gets pieces of 32, 32 and 6.
        if (j == blockSize || k == total - 1)
        {
            coreHost->processBlock(r.coreIn, r.coreOut, j, haveTransport ? &transport : nullptr);
            // The core has run even when bypassed; only its output is dropped.
            if (!bypassed)
            {
                for (int32_t i = 0; i < j; ++i)
                    destination0[i] = r.coreOut[0][i];
                for (int32_t i = 0; i < j; ++i)
                    destination1[i] = r.coreOut[1][i];
                destination0 += j;
                destination1 += j;
            }
            j = 0;
        }
        // The dry signal leaves as late as the core's output would.
        if (bypassed)
        {
            *destination0++ = ring0[bypassDelayLine.readIndex];
            *destination1++ = ring1[bypassDelayLine.readIndex];
        }
        // The 16-bit indices wrap from 65535 to 0, matching bypassDelayLength, so no bounds check
        // is needed. At latency 100, write index 40 pairs with read index 65476.
        ++bypassDelayLine.writeIndex;
        ++bypassDelayLine.readIndex;
    }
    settleCounts(r, total);
    renderActiveFlag.store(0, std::memory_order_release);
    return total;
}

// Needs no core host and forwards no MIDI; writing before reading lets a zero delay return the
// current sample.
int32_t CWrapperRTASProcess::bypassBlock()
{
    StemRouting r{};
    if (!routeStems(r)) return 0;
    followCoreLatency();
    float* ring0 = bypassDelayLine.rings[0].get();
    float* ring1 = bypassDelayLine.rings[1].get();
    const int32_t n = r.in0->count;
    for (int32_t i = 0; i < n; ++i)
    {
        ring0[bypassDelayLine.writeIndex] = r.in0->samples[i];
        r.out0->samples[i] = ring0[bypassDelayLine.readIndex];
        ring1[bypassDelayLine.writeIndex] = r.bypassSource1[i];
        r.destination1[i] = ring1[bypassDelayLine.readIndex];
        ++bypassDelayLine.writeIndex;
        ++bypassDelayLine.readIndex;
    }
    settleCounts(r, n);
    return n;
}

void CWrapperRTASProcess::SetViewPort(RtasViewPort* port)
{
    std::fputs("CWrapperRTASProcess::SetViewPort\n", stderr);
    // The base handles the port first, then the editor follows it.
    CWrapperProcess::SetViewPort(port);
    showEditorIn(port);
}
