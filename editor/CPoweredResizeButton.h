#pragma once

#include "editor/CPoweredButton.h"

// The buttons that show or hide the optional modules: their change resizes the editor, so the wheel
// (easily turned by accident while scrolling) does nothing on them. UI thread only.
class CPoweredResizeButton : public CPoweredButton
{
  public:
    using CPoweredButton::CPoweredButton;

    // Changes nothing and leaves the turn to the views behind.
    bool onWheel(const VSTGUI::CPoint& where, const float& distance,
                 const VSTGUI::CButtonState& buttons) override;
    using CPoweredButton::onWheel;
};
