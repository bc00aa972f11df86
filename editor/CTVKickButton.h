// A momentary program-bar button that lights up under the pointer. Frames: 0 normal, 1 under the
// pointer, 2 pressed. A press reports once through valueChanged (1.0; with doubleClickOnly only a
// double-click reports, 0.5 when Ctrl is held); the release only resets it. It never begins a
// gesture (no beginEdit / endEdit). UI thread only.
#pragma once

#include "platform/vstgui/CKickButton.h"

class CTVKickButton : public VSTGUI::CKickButton
{
  public:
    CTVKickButton(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, VSTGUI::int32 tag,
                  VSTGUI::CCoord heightOfOneImage, VSTGUI::CBitmap* background,
                  const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0));

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint& where,
                                             const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where,
                                            const VSTGUI::CButtonState& buttons) override;

    // Whether only double-clicks report (the default bank and preset buttons).
    void setDoubleClickOnly(bool state) { doubleClickOnly = state; }
    bool isDoubleClickOnly() const { return doubleClickOnly; }
    // The program bar clears a press whose release a modal dialog took, then redraws.
    void setPressed(bool state) { pressed = state; }
    bool isPressed() const { return pressed; }
    bool isHovered() const { return hover; }

  protected:
    // Source offset of frame n of the film strip.
    VSTGUI::CPoint frameOffset(int frame) const;

    bool hover = false;
    bool doubleClickOnly = false;
    bool pressed = false;
};
