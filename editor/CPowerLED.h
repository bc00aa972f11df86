#pragma once

#include "editor/CPoweredControl.h"
#include "platform/vstgui/CMovieBitmap.h"

// An LED on a two-frame film (off, on) that shows its value while powered and off while unpowered.
// It takes no mouse input. UI thread only.
class CPowerLED : public VSTGUI::CMovieBitmap, public CPoweredControl
{
  public:
    using VSTGUI::CMovieBitmap::CMovieBitmap;
    ~CPowerLED() override;

    void draw(VSTGUI::CDrawContext* context) override;
};
