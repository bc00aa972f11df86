// A load or save button of the program bar. A press with the right button alone reports 0.5 (the
// endian-reversed load), any other press with the left or right button 1.0; the listener may run a
// modal file dialog inside the report, and the button is reset as soon as it returns. Frames: 0
// normal, 1 under the pointer, 2 while its value is not 0. It never begins a gesture. UI thread only.
#pragma once

#include "platform/vstgui/CKickButton.h"

class CSaveLoadButton : public VSTGUI::CKickButton
{
  public:
    CSaveLoadButton(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, VSTGUI::int32 tag,
                    VSTGUI::CCoord heightOfOneImage, VSTGUI::CBitmap* background,
                    const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0));

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint& where,
                                             const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where,
                                            const VSTGUI::CButtonState& buttons) override;

    bool isHovered() const { return hover; }

  private:
    bool hover = false;
};
