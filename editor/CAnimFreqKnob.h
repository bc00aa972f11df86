#pragma once

#include "editor/CAnimCoaxOroKnob.h"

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
    ~CAnimFreqKnob() override;

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    bool onWheel(const VSTGUI::CPoint& where, const float& distance,
                 const VSTGUI::CButtonState& buttons) override;
    using CAnimCoaxOroKnob::onWheel;
    // Wraps once past either end, clamps, then snaps to the nearest of the twelve positions.
    void bounceValue() override;

    // The lit picture of the whole label area; holds a reference on it (null for none).
    void setLabelBitmap(VSTGUI::CBitmap* bitmap);
    VSTGUI::CBitmap* getLabelBitmap() const { return labelBitmap; }
    // Label rectangles relative to the control's top-left corner.
    void setLabelRect(int index, const VSTGUI::CRect& rect);
    const VSTGUI::CRect& getLabelRect(int index) const { return labels[index]; }
    VSTGUI::int32 getLastStep() const { return lastStep; }

  private:
    void keepLastStep();

    VSTGUI::CRect labels[kLabels];
    VSTGUI::int32 lastStep = 0;
    VSTGUI::CBitmap* labelBitmap = nullptr;
};
