#pragma once

#include "platform/vstgui/CVerticalSwitch.h"

// A vertical switch that also steps with the wheel: a notch up moves to the previous (upper) frame,
// a notch down to the next; the value stays on a position and within range. UI thread only.
class CTEVVerticalSwitch : public VSTGUI::CVerticalSwitch
{
  public:
    using VSTGUI::CVerticalSwitch::CVerticalSwitch;

    bool onWheel(const VSTGUI::CPoint& where, const float& distance,
                 const VSTGUI::CButtonState& buttons) override;
    using VSTGUI::CVerticalSwitch::onWheel;
};
