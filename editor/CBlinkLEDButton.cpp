/*
 * Draws the first frame opaque, then, while powered, blends the current value's frame over it by
 * alpha.
 */
#include "editor/CBlinkLEDButton.h"
#include "platform/vstgui/CBitmap.h"

using namespace VSTGUI;

void CBlinkLEDButton::draw(CDrawContext* context)
{
    if (background)
    {
        background->draw(context, size, CPoint(0, 0), 1.f);
        if (isPowered()) background->draw(context, size, frameOffset(), alpha);
    }
    setDirty(false);
}
