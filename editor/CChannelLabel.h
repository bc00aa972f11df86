#pragma once

#include "platform/vstgui/CMovieBitmap.h"

// The channel names under the strips: one 32-pixel row of the label image per layout (row 0 for
// layout 0, 1 for layouts 1 and 2, 2 for layout 3), 96 pixels lower while mid/side is on. A click
// toggles the mid/side value and reports it; the picture follows when the editor's parameter update
// comes back through setValue. UI thread only.
class CChannelLabel : public VSTGUI::CMovieBitmap
{
  public:
    using VSTGUI::CMovieBitmap::CMovieBitmap;

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    // Stores the mid/side value and moves to the mid/side rows (or back) when its switch state changes.
    void setValue(float value) override;

    // Places the label for a layout (0 to 3: drive strips shown + 2 x second equaliser shown).
    void setLayout(VSTGUI::int32 layout);

    VSTGUI::int32 getLayout() const { return layout; }
    VSTGUI::int32 getMidSide() const { return midSide; }
    const VSTGUI::CPoint& getLabelOffset() const { return labelOffset; }

  private:
    VSTGUI::int32 layout = 0;
    VSTGUI::int32 midSide = 0;
    VSTGUI::CPoint labelOffset;
};
