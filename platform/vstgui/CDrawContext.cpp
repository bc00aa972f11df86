#include "platform/vstgui/CDrawContext.h"

namespace VSTGUI
{

CDrawContext::CDrawContext(const CRect& surface) : surfaceRect(surface), clipRect(surface)
{
    setFont(kSystemFont);
}

CDrawContext::~CDrawContext()
{
    if (font) font->forget();
}

void CDrawContext::setFont(CFontRef f)
{
    if (f) f->remember();
    if (font) font->forget();
    font = f;
}

void CDrawContext::setClipRect(const CRect& rect)
{
    clipRect = rect;
    clipRect.offset(offset);
    clipRect.bound(surfaceRect);
}

CRect& CDrawContext::getClipRect(CRect& rect) const
{
    rect = clipRect;
    rect.offset(-offset.x, -offset.y);
    return rect;
}

} // namespace VSTGUI
