#pragma once

#include "editor/CPoweredButton.h"

// A channel bypass button whose lit frame is drawn over the off frame with the opacity `alpha`, which
// the main panel's blink timer writes directly (followed by setDirty(true)). Unpowered, only the off
// frame shows. UI thread only.
class CBlinkLEDButton : public CPoweredButton
{
  public:
    using CPoweredButton::CPoweredButton;

    void draw(VSTGUI::CDrawContext* context) override;

    // Opacity of the lit frame, 0 to 1.
    float alpha = 0.f;
};
