// The real-time process: hands each host block to the core in pieces of at most blockSize samples with
// the side chain, MIDI and transport, and keeps the bypassed signal delayed by the core's latency.
#pragma once

#include "bridges/rtas/CWrapperProcess.h"
#include "platform/rtas/CEffectProcessAS.h"

class CWrapperRTASProcess : public CWrapperProcess, public CEffectProcessAS
{
  public:
    CWrapperRTASProcess() = default;

    int32_t renderBlock(bool bypassed) override;
    int32_t bypassBlock() override;
    void SetViewPort(RtasViewPort* port) override;
};
