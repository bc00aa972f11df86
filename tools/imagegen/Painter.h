#pragma once

#include "tools/imagegen/RgbaImage.h"

#include <cairo.h>

#include <cstdint>
#include <string>

// A colour with components from 0 to 1.
struct Colour
{
    double r, g, b, a = 1.0;

    // The colour of a 0xRRGGBB value.
    static constexpr Colour hex(std::uint32_t rgb, double alpha = 1.0)
    {
        return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
    }
    // The same colour with another opacity.
    constexpr Colour withAlpha(double alpha) const { return {r, g, b, alpha}; }
    // Linear mix towards `other` by t (0 = this, 1 = other).
    constexpr Colour mix(const Colour& other, double t) const
    {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
    }
};

enum class Font
{
    Regular,
    Bold,
    NarrowBold
};

// A cairo drawing surface of a fixed pixel size with the few drawing operations the art needs.
// Everything it draws depends only on its arguments, so repeated runs give identical pixels.
class Painter
{
  public:
    Painter(int width, int height);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    cairo_t* cr() const { return context; }
    int width() const { return surfaceWidth; }
    int height() const { return surfaceHeight; }

    // The pixels in straight RGBA; with `alpha` false the picture is marked opaque.
    RgbaImage image(bool alpha) const;
    // Draws another painter's surface with its top-left corner at (x, y).
    void drawPainter(const Painter& other, double x, double y, double opacity = 1.0);
    // Draws an image (straight RGBA) with its top-left corner at (x, y), taking the part that starts at
    // (sourceX, sourceY) and is w x h pixels.
    void drawImage(const RgbaImage& image, double x, double y, double sourceX, double sourceY, double w,
                   double h, double opacity = 1.0);

    void setColour(const Colour& c);
    // Adds a rounded rectangle to the path.
    void roundRect(double x, double y, double w, double h, double radius);
    void fillRect(double x, double y, double w, double h, const Colour& c);
    void fillRoundRect(double x, double y, double w, double h, double radius, const Colour& c);
    // A rounded rectangle filled with a vertical gradient from `top` to `bottom`.
    void fillRoundRectGradient(double x, double y, double w, double h, double radius, const Colour& top,
                               const Colour& bottom);
    void fillCircle(double cx, double cy, double r, const Colour& c);
    // A disc lit from the top left: `light` at the highlight, `dark` at the far rim.
    void fillShadedCircle(double cx, double cy, double r, const Colour& light, const Colour& dark);
    // A soft glow: `c` at the centre fading to transparent at radius r.
    void glow(double cx, double cy, double r, const Colour& c);
    void strokeLine(double x0, double y0, double x1, double y1, double width, const Colour& c);
    // An arc of a circle; angles in degrees clockwise from straight up.
    void strokeArc(double cx, double cy, double r, double fromDegrees, double toDegrees, double width,
                   const Colour& c);

    // Width of a text in pixels.
    double textWidth(const std::string& text, double size, Font font);
    // Draws a text centred on (cx, cy): horizontally on its advance, vertically on its capital height.
    void text(const std::string& text, double cx, double cy, double size, Font font, const Colour& c);
    // As text(), but left-aligned at x.
    void textLeft(const std::string& text, double x, double cy, double size, Font font, const Colour& c);

    // A brushed-metal plate: vertical gradient with fine vertical grain from a seeded generator.
    void brushedPlate(double x, double y, double w, double h, const Colour& top, const Colour& bottom,
                      std::uint32_t seed, double grain);
    // A one-pixel bevel: light along the top and left edges, dark along the bottom and right edges.
    void bevel(double x, double y, double w, double h, const Colour& light, const Colour& dark);
    // A countersunk panel screw.
    void screw(double cx, double cy, double angleDegrees);

  private:
    void selectFont(double size, Font font);

    int surfaceWidth;
    int surfaceHeight;
    cairo_surface_t* surface;
    cairo_t* context;
};

// Direction helpers: angles are in degrees clockwise from straight up.
double polarX(double cx, double r, double degrees);
double polarY(double cy, double r, double degrees);

// A film strip of `frames` frames of w x h stacked top to bottom; draw(painter, frame) paints one
// frame with the origin moved to the frame's top-left corner and drawing clipped to the frame.
template <class Draw> RgbaImage filmstrip(int w, int h, int frames, Draw draw)
{
    Painter p(w, h * frames);
    for (int f = 0; f < frames; ++f)
    {
        cairo_save(p.cr());
        cairo_rectangle(p.cr(), 0, f * h, w, h);
        cairo_clip(p.cr());
        cairo_translate(p.cr(), 0, f * h);
        draw(p, f);
        cairo_restore(p.cr());
    }
    return p.image(true);
}
