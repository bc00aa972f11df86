// Receives what a control's user does: value changes and the begin and end of a gesture.
#pragma once

namespace VSTGUI
{

class CControl;

class IControlListener
{
  public:
    virtual ~IControlListener() = default;
    virtual void valueChanged(CControl* control) = 0;
    virtual void controlBeginEdit(CControl*) {}
    virtual void controlEndEdit(CControl*) {}
};

// VSTGUI's older name for the same interface.
using CControlListener = IControlListener;

} // namespace VSTGUI
