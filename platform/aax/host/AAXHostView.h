// The native view container a host hands a plug-in window: a window handle of a kind, and the sizes
// the view asked for.
#pragma once

#include "platform/aax/AAX_IController.h"

#include <functional>
#include <vector>

namespace tev
{

class AAXHostView : public AAX_IViewContainer
{
  public:
    // onResize, when given, is called with each size the view asks for (the host resizes its window).
    AAXHostView(AAX_EViewContainer_Type type, void* nativeView, std::function<void(const AAX_Point&)> onResize = {})
        : kind(type), native(nativeView), resize(std::move(onResize))
    {
    }
    AAX_EViewContainer_Type GetType() override { return kind; }
    void* GetPtr() override { return native; }
    AAX_Result SetViewSize(AAX_Point& size) override
    {
        sizes.push_back(size);
        if (resize) resize(size);
        return AAX_SUCCESS;
    }
    const std::vector<AAX_Point>& requestedSizes() const { return sizes; }

  private:
    AAX_EViewContainer_Type kind;
    void* native;
    std::function<void(const AAX_Point&)> resize;
    std::vector<AAX_Point> sizes;
};

} // namespace tev
