// The GDI+ platform bitmap: 32-bit premultiplied ARGB pixels in a DIB section, so that the same
// pixels can be drawn with GDI+ and handed to GDI (back buffers, pattern brushes).
#pragma once

#include "platform/vstgui/IPlatformBitmap.h"
#include "platform/vstgui/win32/GdiplusSession.h"
#include <cstdint>

namespace VSTGUI
{

class GdiplusBitmap : public IPlatformBitmap
{
  public:
    // A transparent bitmap of width x height; check isValid().
    GdiplusBitmap(int width, int height, bool alpha = true);
    ~GdiplusBitmap() override;

    bool isValid() const { return bitmap != nullptr; }
    CPoint getSize() const override { return CPoint(width, height); }
    CColor getPixel(int x, int y) const override;
    bool hasAlpha() const override { return alpha; }

    // GDI+ view of the pixels.
    Gdiplus::Bitmap* getBitmap() const { return bitmap; }
    // The DIB section (select it into a memory DC to hand the pixels to GDI).
    HBITMAP getDib() const { return dib; }
    // Premultiplied BGRA rows, top row first, width * 4 bytes each.
    uint32_t* getPixels() const { return pixels; }
    void setHasAlpha(bool a) { alpha = a; }

  private:
    GdiplusUse gdiplus;
    int width;
    int height;
    bool alpha;
    HBITMAP dib = nullptr;
    uint32_t* pixels = nullptr;
    Gdiplus::Bitmap* bitmap = nullptr;
};

} // namespace VSTGUI
