/*
 * Keeps bitmap pixels in a DIB section that GDI and GDI+ both address. Images are decoded by GDI+
 * from a memory stream and converted straight into that store, while create returns an empty,
 * transparent one. Construction can fail part way, so the factories test isValid and drop their
 * reference on failure.
 */
#include "platform/vstgui/win32/GdiplusBitmap.h"
#include <shlwapi.h>
#include <cstring>

namespace VSTGUI
{

IPlatformBitmap* IPlatformBitmap::createFromMemory(const void* data, uint32_t size)
{
    if (!data || size == 0) return nullptr;
    // Holds GDI+ for the whole decoding, as the new bitmap's own GdiplusUse comes later.
    GdiplusUse gdiplus;
    if (!gdiplus.isValid()) return nullptr;
    IStream* stream = SHCreateMemStream(static_cast<const BYTE*>(data), size);
    if (!stream) return nullptr;
    GdiplusBitmap* result = nullptr;
    {
        // The inner scope destroys decoded before the stream it reads from is released.
        Gdiplus::Bitmap decoded(stream, FALSE);
        const UINT w = decoded.GetWidth(), h = decoded.GetHeight();
        if (decoded.GetLastStatus() == Gdiplus::Ok && w > 0 && h > 0)
        {
            const bool alpha = (decoded.GetPixelFormat() & PixelFormatAlpha) != 0;
            auto* b = new GdiplusBitmap(static_cast<int>(w), static_cast<int>(h), alpha);
            // Copy the decoded pixels as they are (no blending) into our premultiplied store.
            Gdiplus::Rect all(0, 0, static_cast<INT>(w), static_cast<INT>(h));
            // Describes b's own memory to LockBits, which with the user buffer flag writes the
            // converted pixels there instead of allocating a buffer.
            Gdiplus::BitmapData out{};
            out.Width = w;
            out.Height = h;
            out.Stride = static_cast<INT>(w * 4);
            out.PixelFormat = PixelFormat32bppPARGB;
            out.Scan0 = b->getPixels();
            // The order matters: an invalid b may have no pixels to write to, so it is tested
            // before LockBits runs.
            if (b->isValid() &&
                decoded.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                                 PixelFormat32bppPARGB, &out) == Gdiplus::Ok &&
                decoded.UnlockBits(&out) == Gdiplus::Ok)
                result = b;
            else
                b->forget();
        }
    }
    stream->Release();
    return result;
}

IPlatformBitmap* IPlatformBitmap::create(const CPoint& size)
{
    int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    if (w <= 0 || h <= 0) return nullptr;
    auto* b = new GdiplusBitmap(w, h);
    if (b->isValid()) return b;
    b->forget();
    return nullptr;
}

GdiplusBitmap::GdiplusBitmap(int w, int h, bool a) : width(w), height(h), alpha(a)
{
    if (!gdiplus.isValid() || w <= 0 || h <= 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib || !bits)
    {
        if (dib) DeleteObject(dib);
        dib = nullptr;
        return;
    }
    pixels = static_cast<uint32_t*>(bits);
    // All zero bits are transparent black in premultiplied ARGB.
    std::memset(pixels, 0, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // GDI+ uses the DIB's memory without copying or owning it, so the DIB must outlive this
    // object.
    bitmap = new Gdiplus::Bitmap(w, h, w * 4, PixelFormat32bppPARGB, static_cast<BYTE*>(bits));
    if (bitmap->GetLastStatus() != Gdiplus::Ok)
    {
        delete bitmap;
        bitmap = nullptr;
    }
}

GdiplusBitmap::~GdiplusBitmap()
{
    // The GDI+ view goes before the memory it points into. The gdiplus member is destroyed after
    // this body, so GDI+ is still in use here.
    delete bitmap;
    if (dib) DeleteObject(dib);
}

CColor GdiplusBitmap::getPixel(int x, int y) const
{
    if (!pixels || x < 0 || y < 0 || x >= width || y >= height) return CColor(0, 0, 0, 0);
    // GDI batches its calls; pending ones must reach the DIB before its memory is read.
    GdiFlush();
    // Rows are width pixels long without padding: x = 3, y = 2 at width 10 is index 23.
    const uint32_t px = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    const uint8_t a = alpha ? static_cast<uint8_t>(px >> 24) : 255;
    auto un = [a](uint32_t c) -> uint8_t { return a == 0 ? 0 : static_cast<uint8_t>((c * 255 + a / 2) / a); };
    return CColor(un((px >> 16) & 0xff), un((px >> 8) & 0xff), un(px & 0xff), a);
}

} // namespace VSTGUI
