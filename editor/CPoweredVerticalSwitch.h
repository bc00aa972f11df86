#pragma once

#include "editor/CPoweredControl.h"
#include "editor/CTEVVerticalSwitch.h"

// The output channel-mode switch: while unpowered it draws nothing (the panel behind shows) and
// ignores the mouse and the wheel. UI thread only.
class CPoweredVerticalSwitch : public CTEVVerticalSwitch, public CPoweredControl
{
  public:
    CPoweredVerticalSwitch(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, VSTGUI::int32 tag,
                           VSTGUI::CBitmap* background, const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0));
    ~CPoweredVerticalSwitch() override;

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    bool onWheel(const VSTGUI::CPoint& where, const float& distance,
                 const VSTGUI::CButtonState& buttons) override;
    using CTEVVerticalSwitch::onWheel;
};
