// A picture that views draw from. It holds one reference on its platform bitmap; without one it
// reports a size of 0 x 0 and draws nothing.
#pragma once

#include "platform/vstgui/CBaseObject.h"
#include "platform/vstgui/CRect.h"
#include "platform/vstgui/CResourceDescription.h"

namespace VSTGUI
{

class CDrawContext;
class IPlatformBitmap;

class CBitmap : public CBaseObject
{
  public:
    // A bitmap named by a resource; no resources exist here, so it starts without pixels.
    explicit CBitmap(const CResourceDescription& desc);
    // A blank bitmap of the given size in pixels.
    CBitmap(CCoord width, CCoord height);
    // A bitmap over an existing platform bitmap (takes its own reference).
    explicit CBitmap(IPlatformBitmap* platformBitmap);
    ~CBitmap() override;

    // Draws the part of the bitmap that starts at offset into rect, with the given opacity (0 to 1).
    virtual void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0),
                      float alpha = 1.f);
    CCoord getWidth() const;
    CCoord getHeight() const;
    bool isLoaded() const { return platformBitmap != nullptr; }

    IPlatformBitmap* getPlatformBitmap() const { return platformBitmap; }
    // Replaces the pixels: takes a reference on the new bitmap and gives back the old one's.
    void setPlatformBitmap(IPlatformBitmap* bitmap);
    const CResourceDescription& getResourceDescription() const { return resourceDesc; }

    bool isTypeOf(IdStringPtr s) const override;

  private:
    CResourceDescription resourceDesc;
    IPlatformBitmap* platformBitmap = nullptr;
};

} // namespace VSTGUI
