#pragma once

#include "pluginterfaces/vst/vsttypes.h"

// What the controller needs of an open editor view: every changed value, pushed at once in the
// caller's thread. The editor view implements it beside its IPlugView; the controller never owns it.
class ParameterUpdateTarget
{
  public:
    // A parameter (0..59), editor tag (60, 61) or program-bar notice (1000 on) changed to value.
    virtual void updateParameter(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) = 0;
    // The host's editor idle, on the window's thread: shows what arrived from other threads.
    virtual void applyPendingUpdates() {}

  protected:
    ~ParameterUpdateTarget() = default;
};
