// The library's process part that owns the input, output and side-chain signals and calls the render
// hook (real-time and AudioSuite processes alike).
#pragma once

#include "platform/rtas/CEffectProcess.h"

class CEffectProcessAS : public virtual CEffectProcess
{
};
