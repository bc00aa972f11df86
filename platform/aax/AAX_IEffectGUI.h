// The view of one plug-in window as the host calls it, on its GUI thread.
#pragma once

#include "platform/aax/AAX.h"

class AAX_IEffectParameters;
class AAX_IViewContainer;

class AAX_IEffectGUI
{
  public:
    virtual ~AAX_IEffectGUI() = default;
    // After construction: the instance's data model this view belongs to.
    virtual AAX_Result Initialize(AAX_IEffectParameters* effectParameters) = 0;
    virtual AAX_Result Uninitialize() = 0;
    // A native view to draw into, or null when the window closes.
    virtual AAX_Result SetViewContainer(AAX_IViewContainer* viewContainer) = 0;
    virtual AAX_Result GetViewSize(AAX_Point* size) const = 0;
    // Called periodically on the GUI thread.
    virtual AAX_Result TimerWakeup() = 0;
    virtual AAX_Result ParameterUpdated(AAX_CParamID id) = 0;
    virtual AAX_Result SetControlHighlightInfo(AAX_CParamID id, bool isHighlighted, int32_t color) = 0;
};
