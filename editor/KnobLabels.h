#pragma once

#include "editor/EditorLayout.h"
#include "platform/vstgui/CRect.h"

namespace VSTGUI
{
class CBitmap;
class CDrawContext;
} // namespace VSTGUI

// The clickable frequency labels around a stepped knob: their rectangles (relative to the knob's
// top-left corner), the lit picture of the label area, and the last non-zero position, to which a
// click on label 0 returns when the knob already sits at 0. UI thread only.
class KnobLabels
{
  public:
    static constexpr int kMaxLabels = 12;

    KnobLabels(const EditorLayout::Rect* rects, int count);
    KnobLabels(const KnobLabels&) = delete;
    KnobLabels& operator=(const KnobLabels&) = delete;
    ~KnobLabels();

    int count() const { return labelCount; }
    void setRect(int index, const VSTGUI::CRect& rect);
    const VSTGUI::CRect& getRect(int index) const { return rects[index]; }
    // Holds a reference on the lit picture (null for none).
    void setBitmap(VSTGUI::CBitmap* bitmap);
    VSTGUI::CBitmap* getBitmap() const { return bitmap; }

    // The last label containing point (knob coordinates), or -1; a label holds left <= x < right and
    // top <= y < bottom.
    int hit(const VSTGUI::CPoint& point) const;
    // The position a click on label `label` selects when the knob is at position `current`.
    int choose(int label, int current);
    // Remembers a position reached by a drag or a turn, when it is not 0.
    void keep(int position);
    int getLastStep() const { return lastStep; }
    // Copies label `index` (label 0 when out of range) of the lit picture onto the knob at knobTopLeft.
    void drawHighlight(VSTGUI::CDrawContext* context, const VSTGUI::CPoint& knobTopLeft, int index) const;

  private:
    VSTGUI::CRect rects[kMaxLabels];
    int labelCount;
    int lastStep = 0;
    VSTGUI::CBitmap* bitmap = nullptr;
};
