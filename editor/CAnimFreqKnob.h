#pragma once

#include "editor/CAnimCoaxOroKnob.h"
#include "editor/KnobLabels.h"

// The drive strip's high-pass knob: twelve positions k / 11 chosen by dragging, by the wheel (which
// wraps from the last position to the first and back) or by clicking one of the twelve frequency
// labels. Clicking label 0 while already at position 0 returns to the last non-zero position.
// UI thread only.
class CAnimFreqKnob : public CAnimCoaxOroKnob
{
  public:
    static constexpr int kLabels = 12;

    CAnimFreqKnob(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, VSTGUI::int32 tag,
                  VSTGUI::int32 innerFrames, VSTGUI::int32 innerFrameHeight, VSTGUI::CBitmap* background,
                  const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0));

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    bool onWheel(const VSTGUI::CPoint& where, const float& distance,
                 const VSTGUI::CButtonState& buttons) override;
    using CAnimCoaxOroKnob::onWheel;
    // Wraps once past either end, clamps, then snaps to the nearest of the twelve positions.
    void bounceValue() override;

    // The frequency labels: rectangles, lit picture (setBitmap) and the last non-zero position.
    KnobLabels& getLabels() { return labels; }
    const KnobLabels& getLabels() const { return labels; }
    // The lit picture of the whole label area; the knob holds a reference on it.
    void setLabelBitmap(VSTGUI::CBitmap* bitmap) { labels.setBitmap(bitmap); }
    VSTGUI::int32 getLastStep() const { return labels.getLastStep(); }

  private:
    // The label position of the current value.
    int position() const;

    KnobLabels labels;
};
