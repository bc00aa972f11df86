// The program rocker: a horizontal two-sided switch that lights the half under the pointer. A left
// press reports 0.0 (previous program), a right press 1.0 (next); the release only resets it to 0.
// Frames: 0 normal, 1 pointer over the left half, 2 over the right half, 3 value -1, 4 value 1 (the
// value wins over the hover). It never begins a gesture. UI thread only.
#pragma once

#include "platform/vstgui/CRockerSwitch.h"

class CTVRockerSwitch : public VSTGUI::CRockerSwitch
{
  public:
    CTVRockerSwitch(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, VSTGUI::int32 tag,
                    VSTGUI::CCoord heightOfOneImage, VSTGUI::CBitmap* background,
                    const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0), VSTGUI::int32 style = kHorizontal);
    ~CTVRockerSwitch() override;

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where,
                                           const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint& where,
                                             const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where,
                                            const VSTGUI::CButtonState& buttons) override;

    // -1 with the pointer over the left half, 1 over the right half, 0 outside.
    VSTGUI::int32 getHoverSide() const { return hoverSide; }

  private:
    bool leftOfCentre(const VSTGUI::CPoint& where) const;

    VSTGUI::int32 hoverSide = 0;
};
