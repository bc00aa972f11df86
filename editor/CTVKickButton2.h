// The info button's kick button: frame 1 under the pointer and frame 0 otherwise, pressed or not
// (its film strip still has three frames). Reports as CTVKickButton does.
#pragma once

#include "editor/CTVKickButton.h"

class CTVKickButton2 : public CTVKickButton
{
  public:
    using CTVKickButton::CTVKickButton;

    void draw(VSTGUI::CDrawContext* context) override;
};
