// The view of one plug-in window: opens the core's own editor in the host's native window, reports the
// editor's size, idles it from the host's GUI timer and follows the core's resize requests. GUI thread
// only.
#pragma once

#include "platform/aax/AAX_CEffectGUI.h"
#include "platform/vst2/Vst2Abi.h"

namespace AAXClasses
{

class JuceAAX_GUI : public AAX_CEffectGUI
{
  public:
    ~JuceAAX_GUI() override;

    // The GUI factory the description registers.
    static AAX_IEffectGUI* Create();

    AAX_Result GetViewSize(AAX_Point* size) const override;
    AAX_Result TimerWakeup() override;
    AAX_Result SetControlHighlightInfo(AAX_CParamID id, bool isHighlighted, int32_t color) override;

  protected:
    void CreateViewContents() override;
    void CreateViewContainer() override;
    void DeleteViewContainer() override;

  private:
    VstIntPtr dispatchCore(VstInt32 opcode, void* ptr = nullptr) const;

    AEffect* coreEffect = nullptr; // the processor's, not owned
    void* component = nullptr;     // no JUCE component in this bridge: stays empty
};

} // namespace AAXClasses
