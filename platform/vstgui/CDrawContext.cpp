/*
 * Holds a reference on the current font and keeps the clip in surface coordinates. Measuring and
 * drawing both pass text through displayText, so widths match what is drawn.
 */
#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/TextBytes.h"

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

// The offset is applied before bounding. With an x offset of 10 on a surface 100 wide, 50 to 120
// becomes 60 to 100, which getClipRect returns as 50 to 90.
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

void CDrawContext::drawString(UTF8StringPtr text, const CRect& rect, CHoriTxtAlign align, bool antialias)
{
    if (!text || !*text) return;
    drawValidString(displayText(text), rect, align, antialias);
}

CCoord CDrawContext::getStringWidth(UTF8StringPtr text)
{
    if (!text || !*text) return 0;
    return validStringWidth(displayText(text));
}

std::string CDrawContext::displayText(UTF8StringPtr text) const
{
    return TextBytes::forDisplay(text);
}

} // namespace VSTGUI
