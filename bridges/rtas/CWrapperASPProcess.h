// The AudioSuite process: each block goes to the core in one piece (in pieces of the stem buffers'
// length when longer); the core's latency is taken up once per pass by a pre-roll, which consumes
// exactly the latency's samples of input and produces nothing, after which every output position lies
// coreLatency samples behind its input position. The bypass is a plain copy.
#pragma once

#include "bridges/rtas/CWrapperProcess.h"
#include "platform/rtas/CEffectProcessAS.h"

class CWrapperASPProcess : public CWrapperProcess, public CEffectProcessAS
{
  public:
    CWrapperASPProcess();

    int32_t renderBlock(bool bypassed) override;
    int32_t bypassBlock() override;
    ComponentResult startPass() override;
    ComponentResult mapOutputPosition(int16_t channel, int64_t position, int64_t* inputPosition) override;
    void SetViewPort(RtasViewPort* port) override;

    bool isPreRollPending() const { return preRollPending != 0; }
    int32_t getPreRollLength() const { return preRollLength; }

  private:
    uint8_t preRollPending = 0;
    int32_t preRollLength = 0;
    int32_t preRollConsumed = 0; // of a pre-roll spread over blocks shorter than the latency
    int32_t preRollTarget = 0;   // the latency the pre-roll of this pass takes up
};
