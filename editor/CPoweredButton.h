#pragma once

#include "editor/CPoweredControl.h"
#include "editor/CTEVOnOffButton.h"

// An on/off button that follows Power. Two-frame buttons (main panel) show off and ignore the mouse
// and wheel while unpowered; three-frame buttons (channel strips) keep working and show their on
// state in the third frame. A button without a bitmap is an invisible click area. UI thread only.
class CPoweredButton : public CTEVOnOffButton, public CPoweredControl
{
  public:
    CPoweredButton(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, VSTGUI::int32 tag,
                   VSTGUI::CBitmap* background, bool threeFrames);
    ~CPoweredButton() override;

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    bool onWheel(const VSTGUI::CPoint& where, const float& distance,
                 const VSTGUI::CButtonState& buttons) override;
    using CTEVOnOffButton::onWheel;

    // The source offset of the frame to show for the current value and powered state.
    VSTGUI::CPoint frameOffset() const;

  protected:
    // Whether clicks and wheel turns change the button now.
    bool acceptsInput() const { return isPowered() || threeFrames; }

    bool threeFrames;
};
