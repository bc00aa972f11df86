// The plug-in side's base for a view: keeps the data model and the view container, and calls the
// derived class to create its contents and to attach to or leave a container.
#pragma once

#include "platform/aax/AAX_IEffectGUI.h"

class AAX_CEffectGUI : public AAX_IEffectGUI
{
  public:
    AAX_Result Initialize(AAX_IEffectParameters* effectParameters) override;
    AAX_Result Uninitialize() override;
    AAX_Result SetViewContainer(AAX_IViewContainer* viewContainer) override;
    AAX_Result GetViewSize(AAX_Point* size) const override;
    AAX_Result TimerWakeup() override { return AAX_SUCCESS; }
    AAX_Result ParameterUpdated(AAX_CParamID) override { return AAX_SUCCESS; }
    AAX_Result SetControlHighlightInfo(AAX_CParamID, bool, int32_t) override { return AAX_SUCCESS; }

  protected:
    virtual void CreateViewContents() {}
    virtual void CreateViewContainer() {}
    virtual void DeleteViewContainer() {}

    AAX_IEffectParameters* GetEffectParameters() const { return effect; }
    AAX_IViewContainer* GetViewContainer() const { return container; }

  private:
    AAX_IEffectParameters* effect = nullptr;
    AAX_IViewContainer* container = nullptr;
};
