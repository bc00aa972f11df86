#pragma once

#include "platform/vstgui/CControl.h"

// A two-state button on a two-frame film strip: frame 0 (top half) off, frame 1 on. A left click or
// a wheel turn of more than 0.1 notch (either way) toggles it and reports the change to the listener
// inside one gesture. A button without a bitmap draws nothing. UI thread only.
class CTEVOnOffButton : public VSTGUI::CControl
{
  public:
    CTEVOnOffButton(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, VSTGUI::int32 tag,
                    VSTGUI::CBitmap* background);
    CTEVOnOffButton(const CTEVOnOffButton& other) = default;
    ~CTEVOnOffButton() override;

    bool isTypeOf(VSTGUI::IdStringPtr s) const override;
    VSTGUI::CBaseObject* newCopy() const override;
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    bool onWheel(const VSTGUI::CPoint& where, const float& distance,
                 const VSTGUI::CButtonState& buttons) override;
    using VSTGUI::CControl::onWheel;
};
