/*
 * Picks a frame of a vertical strip from the normalized value and draws it, using a second strip
 * while the mouse is disabled if one is set. The control holds its own reference on that second
 * bitmap.
 */
#include "platform/vstgui/CMovieBitmap.h"
#include "platform/vstgui/CBitmap.h"
#include <cstring>

namespace VSTGUI
{

CMovieBitmap::CMovieBitmap(const CRect& size, IControlListener* l, int32 t, CBitmap* bg, const CPoint& off)
    : CControl(size, l, t, bg), offset(off)
{
    heightOfOneImage = size.getHeight();
    // Without a bitmap or a positive height the count is 0, which also avoids a division by zero.
    // A partial frame is dropped: 100 / 30 gives 3.
    subPixmaps = (bg && heightOfOneImage > 0) ? static_cast<int32>(bg->getHeight() / heightOfOneImage) : 0;
}

CMovieBitmap::CMovieBitmap(const CRect& size, IControlListener* l, int32 t, int32 n, CCoord h, CBitmap* bg,
                           const CPoint& off)
    : CControl(size, l, t, bg), offset(off)
{
    heightOfOneImage = h;
    subPixmaps = n;
}

CMovieBitmap::CMovieBitmap(const CMovieBitmap& o) : CControl(o), IMultiBitmapControl(o), offset(o.offset)
{
    setDisabledBackground(o.disabledBackground);
}

CMovieBitmap::~CMovieBitmap()
{
    setDisabledBackground(nullptr);
}

void CMovieBitmap::setDisabledBackground(CBitmap* b)
{
    // Taking the new reference first keeps a bitmap alive when it is set again.
    if (b) b->remember();
    if (disabledBackground) disabledBackground->forget();
    disabledBackground = b;
}

CBitmap* CMovieBitmap::getDrawBackground() const
{
    return (!getMouseEnabled() && disabledBackground) ? disabledBackground : background;
}

void CMovieBitmap::draw(CDrawContext* context)
{
    if (CBitmap* bmp = getDrawBackground())
    {
        float v = getValueNormalized();
        int32 frameIndex = 0;
        // Other values, and strips of one frame or none, show frame 0. With 5 frames, 0.5 gives
        // int(2.5) = 2 and 0.9 gives int(4.1) = 4.
        if (subPixmaps > 1 && v >= 0.f && v <= 1.f)
            frameIndex = static_cast<int32>(v * (subPixmaps - 1) + 0.5f);
        bmp->draw(context, size, CPoint(offset.x, offset.y + frameIndex * heightOfOneImage));
    }
    setDirty(false);
}

bool CMovieBitmap::isTypeOf(IdStringPtr s) const
{
    return (s && std::strcmp(s, "CMovieBitmap") == 0) || CControl::isTypeOf(s);
}

} // namespace VSTGUI
