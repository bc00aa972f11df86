#pragma once

#include "editor/CAnimCoaxOroKnob.h"
#include "editor/KnobLabels.h"

// An equaliser band knob: the disc sets the band's gain (its value), the ring its frequency step (the
// outer value, ten positions k / 9, step 0 being "Off"), chosen by dragging or turning on the ring or
// by clicking one of the ten frequency labels around the knob. Clicking label 0 while already at step
// 0 returns to the last non-zero step. UI thread only.
class CAnimCoaxOroCustomKnob : public CAnimCoaxOroKnob
{
  public:
    static constexpr int kLabels = 10;

    CAnimCoaxOroCustomKnob(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, VSTGUI::int32 tag,
                           VSTGUI::int32 innerFrameHeight, VSTGUI::CBitmap* background,
                           const VSTGUI::CPoint& offset, VSTGUI::CCoord leftMargin, VSTGUI::CCoord topMargin,
                           VSTGUI::CCoord rightMargin, VSTGUI::CCoord bottomMargin);

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    bool onWheel(const VSTGUI::CPoint& where, const float& distance,
                 const VSTGUI::CButtonState& buttons) override;
    using CAnimCoaxOroKnob::onWheel;
    // Moves the sprite through the display taper, then stores the value as the base does.
    void setValue(float value) override;
    // Stores the maximum rounded to one decimal.
    void setOuterMax(float v) override;
    virtual float valueToDisplay(float value) const;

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
