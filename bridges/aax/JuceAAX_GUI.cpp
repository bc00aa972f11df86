/*
 * Turns the AAX view callbacks into opcodes for the core's dispatcher. The core pointer is
 * borrowed from the effect parameters when the view is created and fetched again on the timer. The
 * editor then opens in the host's window handle, and its size comes from the rectangle the core
 * hands back. Opening, sizing and idling are skipped while that pointer is null.
 */
#include "bridges/aax/JuceAAX_GUI.h"

#include "bridges/aax/JuceAAX_Processor.h"
#include "platform/aax/AAX_IController.h"

namespace AAXClasses
{

JuceAAX_GUI::~JuceAAX_GUI()
{
    if (coreEffect != nullptr) dispatchCore(effEditClose);
}

AAX_IEffectGUI* JuceAAX_GUI::Create()
{
    return new JuceAAX_GUI();
}

VstIntPtr JuceAAX_GUI::dispatchCore(VstInt32 opcode, void* ptr) const
{
    return tev::callCoreDispatcher(coreEffect, opcode, 0, 0, ptr);
}

void JuceAAX_GUI::CreateViewContents()
{
    if (coreEffect != nullptr) return;
    if (auto* processor = dynamic_cast<JuceAAX_Processor*>(GetEffectParameters()))
        coreEffect = processor->getPluginInstance().getCoreEffect();
}

void JuceAAX_GUI::CreateViewContainer()
{
    CreateViewContents();
    AAX_IViewContainer* container = GetViewContainer();
    if (container == nullptr || container->GetPtr() == nullptr) return;
    if (container->GetType() != AAX_eViewContainer_Type_HWND || coreEffect == nullptr) return;
    dispatchCore(effEditOpen, container->GetPtr());
}

void JuceAAX_GUI::DeleteViewContainer()
{
    if (coreEffect != nullptr) dispatchCore(effEditClose);
}

// The core answers with a pointer to its own rectangle, and the size is the difference of its
// edges: left 10 and right 810 give 810 - 10 = 800 wide.
AAX_Result JuceAAX_GUI::GetViewSize(AAX_Point* size) const
{
    if (coreEffect == nullptr || size == nullptr) return AAX_ERROR_NULL_OBJECT;
    ERect* rect = nullptr;
    dispatchCore(effEditGetRect, &rect);
    if (rect == nullptr) return AAX_ERROR_NULL_OBJECT;
    size->horz = static_cast<float>(static_cast<VstInt16>(rect->right - rect->left));
    size->vert = static_cast<float>(static_cast<VstInt16>(rect->bottom - rect->top));
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_GUI::TimerWakeup()
{
    if (auto* processor = dynamic_cast<JuceAAX_Processor*>(GetEffectParameters()))
    {
        tev::GantryAudioProcessor& gantry = processor->getPluginInstance();
        coreEffect = gantry.getCoreEffect();
        // The exchange reads and clears the flag in one step, so a request that arrives during the
        // resize stays set for the next tick.
        if (gantry.editorSizeChanged.exchange(false))
        {
            AAX_Point size;
            GetViewSize(&size);
            if (AAX_IViewContainer* container = GetViewContainer()) container->SetViewSize(size);
            return AAX_SUCCESS;
        }
    }
    if (coreEffect != nullptr) dispatchCore(effEditIdle);
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_GUI::SetControlHighlightInfo(AAX_CParamID, bool, int32_t)
{
    return AAX_ERROR_NULL_OBJECT;
}

} // namespace AAXClasses
