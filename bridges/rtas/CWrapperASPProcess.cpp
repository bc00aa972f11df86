#include "bridges/rtas/CWrapperASPProcess.h"
#include "bridges/rtas/CPluginWrapper.h"
#include "platform/rtas/DaeServices.h"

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
    if (coreHost == nullptr || bypassed)
    {
        const int32_t produced = bypassBlock();
        renderActiveFlag.store(0, std::memory_order_release);
        return produced;
    }
    RtasSignal* in0 = GetInputSignal(0);
    RtasSignal* in1 = GetInputSignal(1);
    RtasSignal* out0 = GetOutputSignal(0);
    RtasSignal* out1 = GetOutputSignal(1);
    if (in0 == nullptr || out0 == nullptr)
    {
        renderActiveFlag.store(0, std::memory_order_release);
        return 0;
    }
    const bool stereoIn = in1 != nullptr && inputStemFormat == 2;
    float* coreIn[4] = {stemBuffers[0].get(), stereoIn ? stemBuffers[1].get() : stemBuffers[0].get(),
                        stemBuffers[4].get(), stemBuffers[4].get()};
    float* coreOut[2] = {stemBuffers[2].get(), out1 != nullptr ? stemBuffers[3].get() : stemBuffers[2].get()};
    const float* source1 = stereoIn ? in1->samples : in0->samples;
    float* destination1 = out1 != nullptr ? out1->samples : out0->samples;

    // The block never reads past its input: a pre-roll longer than the block goes on in the next.
    int32_t count = std::min<int32_t>(in0->count, static_cast<int32_t>(stemBufferLength));
    if (preRollPending == 1) count = std::min(count, coreLatency - preRollConsumed);
    forwardMidi();
    RtasTransportState transport{};
    const bool haveTransport = readTransport(transport);
    std::memcpy(coreIn[0], in0->samples, sizeof(float) * static_cast<size_t>(count));
    if (coreIn[1] != coreIn[0]) std::memcpy(coreIn[1], source1, sizeof(float) * static_cast<size_t>(count));
    RtasSignal* sideChain = GetSideChainSignal();
    if (sideChain != nullptr)
        std::memcpy(stemBuffers[4].get(), sideChain->samples,
                    sizeof(float) * static_cast<size_t>(std::min(count, sideChain->count)));
    else
        std::memset(stemBuffers[4].get(), 0, sizeof(float) * static_cast<size_t>(count));
    coreHost->processBlock(coreIn, coreOut, count, haveTransport ? &transport : nullptr);
    std::memcpy(out0->samples, coreOut[0], sizeof(float) * static_cast<size_t>(count));
    std::memcpy(destination1, coreOut[1], sizeof(float) * static_cast<size_t>(count));

    int32_t produced = count;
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
    in0->count = 0;
    if (in1 != nullptr) in1->count = 0;
    if (sideChain != nullptr) sideChain->count = 0;
    out0->count = produced;
    if (out1 != nullptr) out1->count = produced;
    renderActiveFlag.store(0, std::memory_order_release);
    return produced;
}

int32_t CWrapperASPProcess::bypassBlock()
{
    RtasSignal* in0 = GetInputSignal(0);
    RtasSignal* in1 = GetInputSignal(1);
    RtasSignal* out0 = GetOutputSignal(0);
    RtasSignal* out1 = GetOutputSignal(1);
    if (in0 == nullptr || out0 == nullptr) return 0;
    const float* source1 = in1 != nullptr ? in1->samples : in0->samples;
    float* destination1 = out1 != nullptr ? out1->samples : out0->samples;
    const int32_t n = in0->count;
    for (int32_t i = 0; i < n; ++i)
    {
        out0->samples[i] = in0->samples[i];
        destination1[i] = source1[i];
    }
    in0->count = 0;
    if (in1 != nullptr) in1->count = 0;
    out0->count = n;
    if (out1 != nullptr) out1->count = n;
    return n;
}

void CWrapperASPProcess::SetViewPort(RtasViewPort* port)
{
    CWrapperProcess::SetViewPort(port);
    if (coreHost == nullptr) return;
    if (port != nullptr)
        coreHost->openEditor(DaeServices::viewPortToNativeWindow(port));
    else
        coreHost->closeEditor();
}
