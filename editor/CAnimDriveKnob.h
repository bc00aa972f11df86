#pragma once

#include "editor/CAnimGainKnob.h"

// The drive strip's drive knob: a gain knob whose sprite shows the value itself, without the taper.
// UI thread only.
class CAnimDriveKnob : public CAnimGainKnob
{
  public:
    using CAnimGainKnob::CAnimGainKnob;

    void draw(VSTGUI::CDrawContext* context) override;
};
