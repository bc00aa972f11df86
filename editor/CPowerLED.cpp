/*
 * Draws the frame for the value while powered, otherwise the frame at offset, leaving the value
 * itself untouched.
 */
#include "editor/CPowerLED.h"
#include "platform/vstgui/CBitmap.h"

using namespace VSTGUI;

CPowerLED::~CPowerLED() = default;

void CPowerLED::draw(CDrawContext* context)
{
    if (isPowered())
    {
        CMovieBitmap::draw(context);
        return;
    }
    if (CBitmap* bitmap = getDrawBackground()) bitmap->draw(context, size, offset);
    setDirty(false);
}
