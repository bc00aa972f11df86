/*
 * Wraps cairo image surfaces as platform bitmaps. Both factories build a surface, test its status
 * and pass it to a CairoBitmap, whose destructor gives the reference back. PNG bytes reach cairo
 * through a callback that moves a cursor over the caller's memory. Pixel reads turn the
 * premultiplied storage back into straight colour.
 */
#include "platform/vstgui/linux/CairoBitmap.h"
#include <cairo.h>
#include <cstring>

namespace VSTGUI
{

namespace
{
struct MemoryReader
{
    const unsigned char* data;
    uint32_t size;
    uint32_t pos;
};

cairo_status_t readFromMemory(void* closure, unsigned char* out, unsigned int length)
{
    auto* r = static_cast<MemoryReader*>(closure);
    // pos never passes size, so this subtraction cannot wrap, while pos + length could. With 10
    // bytes left and 12 asked for, nothing is copied.
    if (length > r->size - r->pos) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, r->data + r->pos, length);
    r->pos += length;
    return CAIRO_STATUS_SUCCESS;
}
} // namespace

IPlatformBitmap* IPlatformBitmap::createFromMemory(const void* data, uint32_t size)
{
    if (!data || size == 0) return nullptr;
    MemoryReader reader{static_cast<const unsigned char*>(data), size, 0};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readFromMemory, &reader);
    // cairo reports failure through an error surface, not a null pointer, so the status decides.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return new CairoBitmap(s);
}

IPlatformBitmap* IPlatformBitmap::create(const CPoint& size)
{
    int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    if (w <= 0 || h <= 0) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return new CairoBitmap(s);
}

CairoBitmap::CairoBitmap(cairo_surface_t* s) : surface(s) {}

CairoBitmap::~CairoBitmap()
{
    cairo_surface_destroy(surface);
}

CPoint CairoBitmap::getSize() const
{
    return CPoint(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
}

bool CairoBitmap::hasAlpha() const
{
    return cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
}

CColor CairoBitmap::getPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface) ||
        y >= cairo_image_surface_get_height(surface))
        return CColor(0, 0, 0, 0);
    cairo_surface_flush(surface);
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    uint32_t px;
    std::memcpy(&px, row + 4 * x, 4);
    // The top byte of an RGB24 pixel is undefined, so 255 stands in for it.
    uint8_t a = hasAlpha() ? static_cast<uint8_t>(px >> 24) : 255;
    // Rounded division: c = 64 at a = 128 gives (16320 + 64) / 128 = 128. Alpha 0 would divide by
    // zero.
    auto unpremultiply = [a](uint32_t c) -> uint8_t
    { return a == 0 ? 0 : static_cast<uint8_t>((c * 255 + a / 2) / a); };
    return CColor(unpremultiply((px >> 16) & 0xff), unpremultiply((px >> 8) & 0xff), unpremultiply(px & 0xff),
                  a);
}

} // namespace VSTGUI
