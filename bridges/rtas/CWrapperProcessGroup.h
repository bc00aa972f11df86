// The RTAS bridge's plug-in group: the plug-in and maker names and the five effect types (three
// real-time, two AudioSuite) with their process factories.
#pragma once

#include "platform/rtas/CEffectGroup.h"

class CWrapperProcessGroup : public CEffectGroupMIDI
{
  public:
    CWrapperProcessGroup();
    void CreateEffectTypes() override;
};
