/*
 * Picks the visible part of the label image by moving labelOffset: setLayout sets the row and
 * setValue shifts it for mid/side.
 */
#include "editor/CChannelLabel.h"
#include "editor/ButtonToggle.h"
#include "editor/EditorLayout.h"
#include "editor/ViewHelpers.h"
#include "platform/vstgui/CBitmap.h"

using namespace VSTGUI;

namespace L = EditorLayout::ChannelLabel;

void CChannelLabel::draw(CDrawContext* context)
{
    if (background) background->draw(context, size, labelOffset);
}

CMouseEventResult CChannelLabel::onMouseDown(CPoint&, const CButtonState& buttons)
{
    return ButtonToggle::press(*this, buttons);
}

void CChannelLabel::setValue(float v)
{
    value = v;
    const int32 m = v >= 0.5f ? 1 : 0;
    // The shift below is relative, so repeating the same state must not apply it a second time.
    if (m == midSide) return;
    midSide = m;
    labelOffset.y += m == 1 ? L::kMidSideRowOffset : -L::kMidSideRowOffset;
}

void CChannelLabel::setLayout(int32 l)
{
    layout = l;
    CRect r = ViewHelpers::toCRect(L::kRect);
    if (l >= 0 && l < EditorLayout::kLayoutCount)
    {
        labelOffset = CPoint(0, L::row(l) * L::kRowHeight);
        r.right = L::kRight[l];
        // The assignment above discarded the mid/side shift, so it is added again: layout 3 gives
        // 64, or 160 with mid/side on.
        if (midSide == 1) labelOffset.y += L::kMidSideRowOffset;
    }
    setViewSize(r, true);
}
