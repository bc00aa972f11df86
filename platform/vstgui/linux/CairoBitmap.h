// The cairo platform bitmap: an image surface (ARGB32, or RGB24 for PNG files without alpha).
#pragma once

#include "platform/vstgui/IPlatformBitmap.h"

typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI
{

class CairoBitmap : public IPlatformBitmap
{
  public:
    // Takes over the caller's reference on surface.
    explicit CairoBitmap(cairo_surface_t* surface);
    ~CairoBitmap() override;

    CPoint getSize() const override;
    CColor getPixel(int x, int y) const override;
    bool hasAlpha() const override;
    cairo_surface_t* getSurface() const { return surface; }

  private:
    cairo_surface_t* surface;
};

} // namespace VSTGUI
