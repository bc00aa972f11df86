/*
 * Runs a momentary button that reports once per press and encodes the mouse button in its value.
 * The value is nonzero only around that report, so the listener has to read it during the call.
 * Hovering changes the picture alone.
 */
#include "editor/CSaveLoadButton.h"

#include "platform/vstgui/CBitmap.h"

using namespace VSTGUI;

CSaveLoadButton::CSaveLoadButton(const CRect& size, IControlListener* listener, int32 tag,
                                 CCoord heightOfOneImage, CBitmap* background, const CPoint& offset)
    : CKickButton(size, listener, tag, heightOfOneImage, background, offset)
{
}

void CSaveLoadButton::draw(CDrawContext* context)
{
    // A nonzero value wins over hover, so a redraw during the report shows the third frame.
    const int frame = value != 0.f ? 2 : hover ? 1 : 0;
    if (background)
        background->draw(context, size, CPoint(offset.x, offset.y + frame * heightOfOneImage), 1.f);
    setDirty(false);
}

CMouseEventResult CSaveLoadButton::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if ((!buttons.isLeftButton() && !buttons.isRightButton()) || !listener) return kMouseEventNotHandled;
    CBaseObjectGuard guard(this); // the dialog run inside the report may close the editor
    // The comparison is exact: a right click alone gives 0.5, while a right click with Shift held
    // gives 1, like the left button.
    value = static_cast<int32>(buttons) == kRButton ? 0.5f : 1.f;
    listener->valueChanged(this);
    // Returns to rest without a second report.
    value = 0.f;
    invalid();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CMouseEventResult CSaveLoadButton::onMouseEntered(CPoint&, const CButtonState&)
{
    hover = true;
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult CSaveLoadButton::onMouseExited(CPoint&, const CButtonState&)
{
    hover = false;
    invalid();
    return kMouseEventHandled;
}
