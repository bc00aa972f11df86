#include "bridges/rtas/CWrapperASPProcess.h"
#include "bridges/rtas/CPluginWrapper.h"

#include <algorithm>
#include <cstring>

CWrapperASPProcess::CWrapperASPProcess() : preRollPending(coreLatency >= 1 ? 1 : 0) {}

ComponentResult CWrapperASPProcess::startPass()
{
    preRollLength = 0;
    preRollConsumed = 0;
    preRollPending = coreLatency >= 1 ? 1 : 0;
    return CWrapperProcess::startPass();
}

ComponentResult CWrapperASPProcess::mapOutputPosition(int16_t channel, int64_t position,
                                                      int64_t* inputPosition)
{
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
        // The block never reads past its input: a pre-roll longer than the block goes on in the next.
        auto count = std::min<int32_t>(r.in0->count, static_cast<int32_t>(stemBufferLength));
        if (preRollPending == 1) count = std::min(count, coreLatency - preRollConsumed);
        const size_t bytes = sizeof(float) * static_cast<size_t>(count);
        forwardMidi();
        RtasTransportState transport{};
        const bool haveTransport = readTransport(transport);
        std::memcpy(r.coreIn[0], r.in0->samples, bytes);
        if (r.coreIn[1] != r.coreIn[0]) std::memcpy(r.coreIn[1], r.source1, bytes);
        std::memset(stemBuffers[4].get(), 0, bytes);
        if (r.sideChain != nullptr)
            std::memcpy(stemBuffers[4].get(), r.sideChain->samples,
                        sizeof(float) * static_cast<size_t>(std::min(count, r.sideChain->count)));
        coreHost->processBlock(r.coreIn, r.coreOut, count, haveTransport ? &transport : nullptr);
        std::memcpy(r.out0->samples, r.coreOut[0], bytes);
        std::memcpy(r.destination1, r.coreOut[1], bytes);
        produced = count;
        if (preRollPending == 1)
        {
            produced = 0;
            preRollConsumed += count;
            if (preRollConsumed >= coreLatency)
            {
                preRollPending = 0;
                preRollLength = coreLatency;
            }
        }
        settleCounts(r, produced);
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
