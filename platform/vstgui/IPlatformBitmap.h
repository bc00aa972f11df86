// The backend's pixel store behind a CBitmap. Each backend (cairo here, GDI+ on Windows) defines the
// factory functions in its own source file.
#pragma once

#include "platform/vstgui/CBaseObject.h"
#include "platform/vstgui/CColor.h"
#include "platform/vstgui/CPoint.h"
#include <cstdint>

namespace VSTGUI
{

class IPlatformBitmap : public CBaseObject
{
  public:
    // Decodes PNG bytes held in memory; null when they cannot be decoded. The caller owns one reference.
    static IPlatformBitmap* createFromMemory(const void* data, uint32_t size);
    // A blank (fully transparent) bitmap of the given size in pixels; the caller owns one reference.
    static IPlatformBitmap* create(const CPoint& size);

    // Width and height in pixels.
    virtual CPoint getSize() const = 0;
    // The colour of one pixel (unpremultiplied); transparent outside the bitmap.
    virtual CColor getPixel(int x, int y) const = 0;
    // Whether the pixels carry an alpha channel.
    virtual bool hasAlpha() const = 0;
};

} // namespace VSTGUI
