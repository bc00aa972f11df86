/*
 * Draws the drive knob from its raw value, with the ring picture underneath when there is one.
 */
#include "editor/CAnimDriveKnob.h"
#include "platform/vstgui/CBitmap.h"

using namespace VSTGUI;

void CAnimDriveKnob::draw(CDrawContext* context)
{
    if (outerBitmap) outerBitmap->draw(context, spriteRect, CPoint(0, 0));
    drawInnerFrame(context, value);
    setDirty(false);
}
