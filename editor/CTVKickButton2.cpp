/*
 * Draws the hover or the normal frame, leaving pressed out of the choice.
 */
#include "editor/CTVKickButton2.h"

#include "platform/vstgui/CBitmap.h"

using namespace VSTGUI;

void CTVKickButton2::draw(CDrawContext* context)
{
    if (background) background->draw(context, size, frameOffset(hover ? 1 : 0), 1.f);
    setDirty(false);
}
