#pragma once

#include "editor/CAnimCoaxOroKnob.h"

// The drive strip's output gain knob: the disc sets the value; the sprite follows the display taper
// of the value last set by the editor. Its ring has no picture and no parameter. UI thread only.
class CAnimGainKnob : public CAnimCoaxOroKnob
{
  public:
    CAnimGainKnob(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, VSTGUI::int32 tag,
                  VSTGUI::int32 innerFrames, VSTGUI::int32 innerFrameHeight, VSTGUI::CBitmap* background,
                  const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0));

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    bool onWheel(const VSTGUI::CPoint& where, const float& distance,
                 const VSTGUI::CButtonState& buttons) override;
    using CAnimCoaxOroKnob::onWheel;
    // Moves the sprite through the display taper, then stores the value as the base does.
    void setValue(float value) override;
    virtual float valueToDisplay(float value) const;
};
