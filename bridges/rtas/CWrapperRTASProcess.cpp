#include "bridges/rtas/CWrapperRTASProcess.h"
#include "bridges/rtas/CPluginWrapper.h"
#include "platform/rtas/DaeServices.h"

#include <cstdio>

int32_t CWrapperRTASProcess::renderBlock(bool bypassed)
{
    renderActiveFlag.store(1, std::memory_order_release);
    RtasSignal* in0 = GetInputSignal(0);
    RtasSignal* in1 = GetInputSignal(1);
    RtasSignal* out0 = GetOutputSignal(0);
    RtasSignal* out1 = GetOutputSignal(1);
    if (in0 == nullptr || out0 == nullptr || coreHost == nullptr)
    {
        renderActiveFlag.store(0, std::memory_order_release);
        return 0;
    }
    const bool stereoIn = in1 != nullptr && inputStemFormat == 2;
    float* coreIn[4] = {stemBuffers[0].get(), stereoIn ? stemBuffers[1].get() : stemBuffers[0].get(),
                        stemBuffers[4].get(), stemBuffers[4].get()};
    float* coreOut[2] = {stemBuffers[2].get(), out1 != nullptr ? stemBuffers[3].get() : stemBuffers[2].get()};
    const float* source0 = in0->samples;
    const float* source1 = stereoIn ? in1->samples : in0->samples;
    float* destination0 = out0->samples;
    float* destination1 = out1 != nullptr ? out1->samples : out0->samples;
    RtasSignal* sideChain = GetSideChainSignal();
    const float* sideSource = sideChain != nullptr ? sideChain->samples : nullptr;
    const int32_t total = in0->count;

    forwardMidi();
    RtasTransportState transport{};
    const bool haveTransport = readTransport(transport);
    float* ring0 = bypassDelayLine.rings[0].get();
    float* ring1 = bypassDelayLine.rings[1].get();
    int32_t j = 0;
    for (int32_t k = 0; k < total; ++k)
    {
        coreIn[0][j] = source0[k];
        coreIn[1][j] = source1[k];
        stemBuffers[4][j] = sideSource != nullptr ? sideSource[k] : 0.0f;
        ring0[bypassDelayLine.writeIndex] = source0[k];
        ring1[bypassDelayLine.writeIndex] = source1[k];
        ++j;
        if (j == blockSize || k == total - 1)
        {
            coreHost->processBlock(coreIn, coreOut, j, haveTransport ? &transport : nullptr);
            if (!bypassed)
            {
                for (int32_t i = 0; i < j; ++i)
                    destination0[i] = coreOut[0][i];
                for (int32_t i = 0; i < j; ++i)
                    destination1[i] = coreOut[1][i];
                destination0 += j;
                destination1 += j;
            }
            j = 0;
        }
        if (bypassed)
        {
            *destination0++ = ring0[bypassDelayLine.readIndex];
            *destination1++ = ring1[bypassDelayLine.readIndex];
        }
        ++bypassDelayLine.writeIndex;
        ++bypassDelayLine.readIndex;
    }
    in0->count = 0;
    if (in1 != nullptr) in1->count = 0;
    if (sideChain != nullptr) sideChain->count = 0;
    out0->count = total;
    if (out1 != nullptr) out1->count = total;
    renderActiveFlag.store(0, std::memory_order_release);
    return total;
}

int32_t CWrapperRTASProcess::bypassBlock()
{
    RtasSignal* in0 = GetInputSignal(0);
    RtasSignal* in1 = GetInputSignal(1);
    RtasSignal* out0 = GetOutputSignal(0);
    RtasSignal* out1 = GetOutputSignal(1);
    if (in0 == nullptr || out0 == nullptr) return 0;
    const float* source1 = in1 != nullptr ? in1->samples : in0->samples;
    float* destination1 = out1 != nullptr ? out1->samples : out0->samples;
    float* ring0 = bypassDelayLine.rings[0].get();
    float* ring1 = bypassDelayLine.rings[1].get();
    const int32_t n = in0->count;
    for (int32_t i = 0; i < n; ++i)
    {
        ring0[bypassDelayLine.writeIndex] = in0->samples[i];
        out0->samples[i] = ring0[bypassDelayLine.readIndex];
        ring1[bypassDelayLine.writeIndex] = source1[i];
        destination1[i] = ring1[bypassDelayLine.readIndex];
        ++bypassDelayLine.writeIndex;
        ++bypassDelayLine.readIndex;
    }
    in0->count = 0;
    if (in1 != nullptr) in1->count = 0;
    out0->count = n;
    if (out1 != nullptr) out1->count = n;
    return n;
}

void CWrapperRTASProcess::SetViewPort(RtasViewPort* port)
{
    std::fputs("CWrapperRTASProcess::SetViewPort\n", stderr);
    CWrapperProcess::SetViewPort(port);
    if (coreHost == nullptr) return;
    if (port != nullptr)
        coreHost->openEditor(DaeServices::viewPortToNativeWindow(port));
    else
        coreHost->closeEditor();
}
