#pragma once

#include "platform/vstgui/CControl.h"

// The two-state click shared by the on/off buttons, the channel label and the about box.
namespace ButtonToggle
{
// 0 when the switch state of value (value + 0.5 truncated) is on, else 1.
float toggled(float value);
// A left press flips the control's value and reports it inside one gesture, then asks for a redraw;
// other buttons are not handled.
VSTGUI::CMouseEventResult press(VSTGUI::CControl& control, const VSTGUI::CButtonState& buttons);
} // namespace ButtonToggle
