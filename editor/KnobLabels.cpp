/*
 * Turns points around a stepped knob into positions and paints the lit label. hit finds the label
 * under a point and choose maps it to a position; choose and keep share lastStep, so that label 0
 * switches between 0 and the last non-zero step.
 */
#include "editor/KnobLabels.h"
#include "editor/ViewHelpers.h"
#include "platform/vstgui/CBitmap.h"

using namespace VSTGUI;

KnobLabels::KnobLabels(const EditorLayout::Rect* r, int count)
    : labelCount(count < kMaxLabels ? count : kMaxLabels)
{
    for (int i = 0; i < labelCount; ++i)
        rects[i] = ViewHelpers::toCRect(r[i]);
}

KnobLabels::~KnobLabels()
{
    setBitmap(nullptr);
}

void KnobLabels::setRect(int index, const CRect& rect)
{
    if (index >= 0 && index < labelCount) rects[index] = rect;
}

void KnobLabels::setBitmap(CBitmap* b)
{
    // Taking the new reference before dropping the old one keeps the bitmap alive when the same
    // one is set again.
    if (b) b->remember();
    if (bitmap) bitmap->forget();
    bitmap = b;
}

int KnobLabels::hit(const CPoint& p) const
{
    int found = -1;
    for (int i = 0; i < labelCount; ++i)
    {
        const CRect& r = rects[i];
        if (r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom) found = i;
    }
    return found;
}

int KnobLabels::choose(int label, int current)
{
    if (label > 0) lastStep = label;
    // With lastStep 5, label 0 gives 0 from position 3, but 5 from position 0.
    return current == 0 && label == 0 ? lastStep : label;
}

void KnobLabels::keep(int position)
{
    if (position > 0) lastStep = position;
}

void KnobLabels::drawHighlight(CDrawContext* context, const CPoint& knobTopLeft, int index) const
{
    if (!bitmap || labelCount == 0) return;
    const CRect& r = rects[index >= 0 && index < labelCount ? index : 0];
    CRect dest(r);
    dest.offset(knobTopLeft.x, knobTopLeft.y);
    // The label's rectangle is both the source position in the picture and, moved by knobTopLeft,
    // the destination.
    bitmap->draw(context, dest, CPoint(r.left, r.top));
}
