/*
 * Chooses a button's frame from its value and the powered state, and filters mouse and wheel input
 * before the base class sees it.
 */
#include "editor/CPoweredButton.h"
#include "platform/vstgui/CBitmap.h"

using namespace VSTGUI;

CPoweredButton::CPoweredButton(const CRect& size, IControlListener* listener, int32 tag, CBitmap* background,
                               bool threeFrames)
    : CTEVOnOffButton(size, listener, tag, background), threeFrames(threeFrames)
{
}

CPoweredButton::~CPoweredButton() = default;

CPoint CPoweredButton::frameOffset() const
{
    if (!background || value < 0.5f) return CPoint(0, 0);
    const CCoord h = background->getHeight();
    // With three frames in a bitmap 90 high, an on button starts at 30 when powered and at 60 when
    // not.
    if (threeFrames) return CPoint(0, isPowered() ? h / 3 : 2 * h / 3);
    return CPoint(0, isPowered() ? h / 2 : 0);
}

void CPoweredButton::draw(CDrawContext* context)
{
    if (background) background->draw(context, size, frameOffset());
    setDirty(false);
}

CMouseEventResult CPoweredButton::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // Reports the press as handled, so it goes no further and no move or release follows.
    if (!acceptsInput()) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    return CTEVOnOffButton::onMouseDown(where, buttons);
}

bool CPoweredButton::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons)
{
    // Returning true consumes the turn although nothing changes.
    if (!acceptsInput()) return true;
    return CTEVOnOffButton::onWheel(where, distance, buttons);
}
