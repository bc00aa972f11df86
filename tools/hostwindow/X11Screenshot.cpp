/*
 * Reads a window's pixels back from the X server, repacks them into a cairo surface by the colour
 * masks of the image, and has cairo encode the PNG.
 */
#include "tools/hostwindow/X11Screenshot.h"

#include <X11/Xutil.h>
#include <cairo.h>
#include <cstdint>

namespace hostwindow
{

// The window's picture, including the plug-in's child windows, as a PNG file.
bool writeScreenshot(Display* display, Window window, int width, int height, const std::string& path)
{
    XSync(display, False);
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    // The server refuses when the rectangle reaches outside the window or the window is not
    // viewable; the null gets here only if the X error handler returns.
    if (!image) return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y)
    {
        // The stride is in bytes and may be more than width * 4, so rows are found through it.
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x)
        {
            unsigned long p = XGetPixel(image, x, y);
            // Shifts the mask down to bit 0 and scales the value to 0..255. With mask 0xf800 the
            // shift is 11 and the mask becomes 31, so 31 gives 255 and 16 gives 131. A zero mask
            // must leave first, or the loop would not end.
            auto channel = [p](unsigned long mask) -> uint32_t
            {
                if (mask == 0) return 0;
                int shift = 0;
                while (!(mask & 1))
                {
                    mask >>= 1;
                    ++shift;
                }
                return static_cast<uint32_t>(((p >> shift) & mask) * 255 / mask);
            };
            row[x] = (channel(image->red_mask) << 16) | (channel(image->green_mask) << 8) |
                     channel(image->blue_mask);
        }
    }
    XDestroyImage(image);
    // Cairo has to be told that the pixels were changed without its drawing calls.
    cairo_surface_mark_dirty(surface);
    bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

} // namespace hostwindow
