/*
 * Renders AudioSuite passes by copying the host's stems into the core's buffers, running the core
 * and copying its output back. startPass resets the pre-roll counters, so it must come before the
 * first block of a pass. While the pre-roll is pending, renderBlock feeds the core but reports no
 * output; once the latency is consumed, preRollLength is set and mapOutputPosition shifts
 * positions by it.
 */
#include "bridges/rtas/CWrapperASPProcess.h"
#include "bridges/rtas/CPluginWrapper.h"

#include <algorithm>
#include <cstring>

CWrapperASPProcess::CWrapperASPProcess() : preRollPending(getCoreLatencyUsed() >= 1 ? 1 : 0) {}

ComponentResult CWrapperASPProcess::startPass()
{
    preRollLength = 0;
    preRollConsumed = 0;
    preRollPending = getCoreLatencyUsed() >= 1 ? 1 : 0;
    return CWrapperProcess::startPass();
}

ComponentResult CWrapperASPProcess::mapOutputPosition(int16_t channel, int64_t position,
                                                      int64_t* inputPosition)
{
    // Channels count from 1 here, input signals from 0. With a finished pre-roll of 100 samples,
    // output position 0 maps to input position 100.
    if (GetInputSignal(channel - 1) != nullptr && inputPosition != nullptr)
        *inputPosition = position + preRollLength;
    return noErr;
}

int32_t CWrapperASPProcess::renderBlock(bool bypassed)
{
    renderActiveFlag.store(1, std::memory_order_release);
    StemRouting r{};
    int32_t produced = 0;
    if (coreHost == nullptr || bypassed)
        produced = bypassBlock();
    else if (routeStems(r))
    {
        // The pre-roll takes the core's latency at the rate of this pass.
        if (preRollPending == 1 && preRollConsumed == 0)
        {
            // Read only until the first samples are consumed, so a latency change during a
            // pre-roll does not move its end.
            preRollTarget = coreLatency.load(std::memory_order_acquire);
            if (preRollTarget < 1) preRollPending = 0;
        }
        // A pre-roll consumes only what it still lacks; the rest of the block stays with the host,
        // which hands it again, so that no input is lost whatever the block length.
        const int32_t available = std::max(r.in0->count, 0);
        // With a target of 100 and blocks of 64, the first block consumes 64 and the second 36,
        // leaving 28 with the host.
        const int32_t count =
            preRollPending == 1 ? std::min(available, preRollTarget - preRollConsumed) : available;
        forwardMidi();
        RtasTransportState transport{};
        const bool haveTransport = readTransport(transport);
        const auto pieceLimit = static_cast<int32_t>(stemBufferLength);
        for (int32_t done = 0; done < count;)
        {
            // The core's buffers hold stemBufferLength samples: a longer block runs in pieces.
            const int32_t n = std::min(count - done, pieceLimit);
            const size_t bytes = sizeof(float) * static_cast<size_t>(n);
            std::memcpy(r.coreIn[0], r.in0->samples + done, bytes);
            if (r.coreIn[1] != r.coreIn[0]) std::memcpy(r.coreIn[1], r.source1 + done, bytes);
            // Cleared first, so a side chain that is missing or shorter than the piece ends in
            // silence, not in old samples.
            std::memset(stemBuffers[4].get(), 0, bytes);
            if (r.sideChain != nullptr && r.sideChain->count > done)
                std::memcpy(stemBuffers[4].get(), r.sideChain->samples + done,
                            sizeof(float) * static_cast<size_t>(std::min(n, r.sideChain->count - done)));
            coreHost->processBlock(r.coreIn, r.coreOut, n, haveTransport ? &transport : nullptr);
            std::memcpy(r.out0->samples + done, r.coreOut[0], bytes);
            std::memcpy(r.destination1 + done, r.coreOut[1], bytes);
            done += n;
        }
        produced = count;
        if (preRollPending == 1)
        {
            produced = 0;
            preRollConsumed += count;
            if (preRollConsumed >= preRollTarget)
            {
                preRollPending = 0;
                preRollLength = preRollTarget;
            }
        }
        settleCounts(r, produced, available - count);
    }
    renderActiveFlag.store(0, std::memory_order_release);
    return produced;
}

int32_t CWrapperASPProcess::bypassBlock()
{
    StemRouting r{};
    if (!routeStems(r)) return 0;
    const int32_t n = r.in0->count;
    for (int32_t i = 0; i < n; ++i)
    {
        r.out0->samples[i] = r.in0->samples[i];
        // The second input is used here whenever it is connected, while the core gets it only with
        // a stereo input stem.
        r.destination1[i] = r.bypassSource1[i];
    }
    settleCounts(r, n);
    return n;
}

void CWrapperASPProcess::SetViewPort(RtasViewPort* port)
{
    CWrapperProcess::SetViewPort(port);
    showEditorIn(port);
}
