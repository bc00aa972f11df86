// What a platform frame (window backend) calls on its CFrame: painting and input, in frame coordinates.
#pragma once

#include "platform/vstgui/CButtonState.h"
#include "platform/vstgui/CRect.h"

namespace VSTGUI
{

class CDrawContext;

class IPlatformFrameCallback
{
  public:
    virtual ~IPlatformFrameCallback() = default;
    virtual bool platformDrawRect(CDrawContext* context, const CRect& rect) = 0;
    virtual CMouseEventResult platformOnMouseDown(CPoint& where, const CButtonState& buttons) = 0;
    virtual CMouseEventResult platformOnMouseMoved(CPoint& where, const CButtonState& buttons) = 0;
    virtual CMouseEventResult platformOnMouseUp(CPoint& where, const CButtonState& buttons) = 0;
    virtual CMouseEventResult platformOnMouseExited(CPoint& where, const CButtonState& buttons) = 0;
    virtual bool platformOnMouseWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                                      const CButtonState& buttons) = 0;
    virtual bool platformOnKeyDown(VstKeyCode& keyCode) = 0;
    virtual bool platformOnKeyUp(VstKeyCode& keyCode) = 0;
    // The window gained or lost the keyboard focus of the window system.
    virtual void platformOnActivate(bool) {}
};

} // namespace VSTGUI
