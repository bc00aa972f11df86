/*
 * Keeps a view's data model and container as plain pointers it does not own, and turns the calls
 * that set them into the derived class's hooks.
 */
#include "platform/aax/AAX_CEffectGUI.h"

AAX_Result AAX_CEffectGUI::Initialize(AAX_IEffectParameters* effectParameters)
{
    effect = effectParameters;
    CreateViewContents();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::Uninitialize()
{
    if (container != nullptr) SetViewContainer(nullptr);
    effect = nullptr;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::SetViewContainer(AAX_IViewContainer* viewContainer)
{
    if (viewContainer == nullptr)
    {
        // The hook runs before the pointer is cleared, so GetViewContainer still works inside it.
        DeleteViewContainer();
        container = nullptr;
    }
    else
    {
        container = viewContainer;
        CreateViewContainer();
    }
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::GetViewSize(AAX_Point* size) const
{
    if (size == nullptr) return AAX_ERROR_NULL_OBJECT;
    *size = AAX_Point{};
    return AAX_SUCCESS;
}
