/*
 * Forwards drawing and size queries to a shared platform bitmap, whose reference setPlatformBitmap
 * swaps and the destructor gives back by setting null.
 */
#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/IPlatformBitmap.h"
#include <cstring>

namespace VSTGUI
{

CBitmap::CBitmap(const CResourceDescription& desc) : resourceDesc(desc) {}

CBitmap::CBitmap(CCoord width, CCoord height)
{
    // Stored directly, without remember: the destructor's single forget balances the reference
    // that comes with creation.
    platformBitmap = IPlatformBitmap::create(CPoint(width, height));
}

CBitmap::CBitmap(IPlatformBitmap* bitmap)
{
    setPlatformBitmap(bitmap);
}

CBitmap::~CBitmap()
{
    setPlatformBitmap(nullptr);
}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset, float alpha)
{
    if (context && platformBitmap) context->drawBitmap(this, rect, offset, alpha);
}

CCoord CBitmap::getWidth() const
{
    return platformBitmap ? platformBitmap->getSize().x : 0;
}

CCoord CBitmap::getHeight() const
{
    return platformBitmap ? platformBitmap->getSize().y : 0;
}

void CBitmap::setPlatformBitmap(IPlatformBitmap* bitmap)
{
    // Remember comes before forget, so setting the bitmap already held cannot drop its last
    // reference.
    if (bitmap) bitmap->remember();
    if (platformBitmap) platformBitmap->forget();
    platformBitmap = bitmap;
}

bool CBitmap::isTypeOf(IdStringPtr s) const
{
    return (s && std::strcmp(s, "CBitmap") == 0) || CBaseObject::isTypeOf(s);
}

} // namespace VSTGUI
