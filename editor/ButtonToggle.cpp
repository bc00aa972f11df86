#include "editor/ButtonToggle.h"

namespace ButtonToggle
{

float toggled(float value)
{
    return value >= 0.5f ? 0.f : 1.f;
}

VSTGUI::CMouseEventResult press(VSTGUI::CControl& control, const VSTGUI::CButtonState& buttons)
{
    if (!buttons.isLeftButton()) return VSTGUI::kMouseEventNotHandled;
    // The stored value only: the channel label's own setValue moves its picture, which must wait for
    // the editor's parameter update.
    control.CControl::setValue(toggled(control.getValue()));
    control.beginEdit();
    control.valueChanged();
    control.endEdit();
    control.setDirty(true);
    return VSTGUI::kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

} // namespace ButtonToggle
