/*
 * Wraps one cairo ARGB32 image surface and its drawing context, and turns simple calls into cairo
 * paths, gradients and text. A shape sets a colour or gradient as the context's source, builds a
 * path and fills or strokes it, which also clears the path. The source, line width and font stay
 * in the context from one call to the next. Cairo keeps colours premultiplied by alpha while
 * RgbaImage holds them straight, so drawImage() converts on the way in and image() on the way out.
 */
#include "tools/imagegen/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Cairo angle (radians, clockwise from the positive x axis) of an angle clockwise from straight up.
double cairoAngle(double degrees)
{
    // Cairo measures from the positive x axis, a quarter turn clockwise from straight up, so 0
    // degrees becomes -pi/2 and 90 degrees becomes 0.
    return (degrees - 90.0) * kPi / 180.0;
}

// Capital height of Liberation Sans as a fraction of the font size.
constexpr double kCapHeight = 0.729;
} // namespace

double polarX(double cx, double r, double degrees)
{
    return cx + r * std::sin(degrees * kPi / 180.0);
}
double polarY(double cy, double r, double degrees)
{
    // The minus sign is there because y grows downwards: at 0 degrees the point is r above cy, at
    // 90 degrees it is level with cy.
    return cy - r * std::cos(degrees * kPi / 180.0);
}

// The context is built from the surface, so the surface member must stay declared before the
// context member: declaration order, not the order written here, decides which is initialised
// first. A new surface starts fully transparent.
Painter::Painter(int width, int height)
    : surfaceWidth(width), surfaceHeight(height),
      surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), context(cairo_create(surface))
{
    cairo_font_options_t* options = cairo_font_options_create();
    // Grey antialiasing keeps coloured subpixel fringes out of the text, and metric hinting rounds
    // advances to whole pixels, which textWidth() then reports.
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(context, options);
    // cairo_set_font_options() copies the options, so they can be freed here.
    cairo_font_options_destroy(options);
}

Painter::~Painter()
{
    cairo_destroy(context);
    cairo_surface_destroy(surface);
}

RgbaImage Painter::image(bool alpha) const
{
    cairo_surface_flush(surface);
    RgbaImage out;
    out.width = surfaceWidth;
    out.height = surfaceHeight;
    out.alpha = alpha;
    // Widening to size_t before multiplying keeps the byte count of a tall film strip from
    // overflowing int.
    out.pixels.resize(static_cast<size_t>(surfaceWidth) * surfaceHeight * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < surfaceHeight; ++y)
    {
        for (int x = 0; x < surfaceWidth; ++x)
        {
            std::uint32_t argb;
            // A pixel is a native-endian 32-bit word with alpha in the top byte, so it is read as
            // a word and split by shifts, not byte by byte. Rows are found by stride, which may be
            // larger than width * 4.
            std::memcpy(&argb, data + static_cast<size_t>(y) * stride + x * 4, 4);
            unsigned a = argb >> 24, r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
            if (!alpha)
            {
                // Opaque art: composite over black so that no stray transparency survives.
                a = 255;
            }
            else if (a != 0 && a != 255)
            {
                // Undoes the premultiplication, rounding to nearest through the added a / 2. With
                // a = 128 and a stored r of 64, (64 * 255 + 64) / 128 gives 128.
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            else if (a == 0)
            {
                // Alpha 0 has no recoverable colour and would divide by zero above, so the pixel
                // becomes plain zero.
                r = g = b = 0;
            }
            std::uint8_t* p = &out.pixels[(static_cast<size_t>(y) * surfaceWidth + x) * 4];
            p[0] = static_cast<std::uint8_t>(std::min(r, 255u));
            p[1] = static_cast<std::uint8_t>(std::min(g, 255u));
            p[2] = static_cast<std::uint8_t>(std::min(b, 255u));
            p[3] = static_cast<std::uint8_t>(a);
        }
    }
    return out;
}

void Painter::drawPainter(const Painter& other, double x, double y, double opacity)
{
    // Pending drawing on the other surface has to be finished before its pixels are used as a
    // source.
    cairo_surface_flush(other.surface);
    // Save and restore keep the source surface from staying behind as this context's current
    // source.
    cairo_save(context);
    cairo_set_source_surface(context, other.surface, x, y);
    cairo_paint_with_alpha(context, opacity);
    cairo_restore(context);
}

void Painter::drawImage(const RgbaImage& image, double x, double y, double sourceX, double sourceY, double w,
                        double h, double opacity)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int py = 0; py < image.height; ++py)
    {
        for (int px = 0; px < image.width; ++px)
        {
            const std::uint8_t* p = image.at(px, py);
            const unsigned a = p[3];
            // Premultiplies with rounding: a component of 200 at alpha 128 is stored as (25600 +
            // 127) / 255 = 100. Cairo expects no component larger than its alpha.
            const std::uint32_t argb = (a << 24) | ((p[0] * a + 127) / 255 << 16) |
                                       ((p[1] * a + 127) / 255 << 8) | ((p[2] * a + 127) / 255);
            std::memcpy(data + static_cast<size_t>(py) * stride + px * 4, &argb, 4);
        }
    }
    // Tells cairo that the pixels were written behind its back, so that it does not use stale
    // cached contents.
    cairo_surface_mark_dirty(s);
    cairo_save(context);
    // The clip limits the copy to the w x h target. The surface origin is shifted so that source
    // pixel (sourceX, sourceY) lands on (x, y): with x = 10 and sourceX = 30 the origin is at -20.
    cairo_rectangle(context, x, y, w, h);
    cairo_clip(context);
    cairo_set_source_surface(context, s, x - sourceX, y - sourceY);
    cairo_paint_with_alpha(context, opacity);
    cairo_restore(context);
    cairo_surface_destroy(s);
}

void Painter::setColour(const Colour& c)
{
    cairo_set_source_rgba(context, c.r, c.g, c.b, c.a);
}

void Painter::roundRect(double x, double y, double w, double h, double radius)
{
    // Limiting the radius to half the shorter side stops opposite corners from overlapping; a
    // larger radius gives fully rounded ends.
    const double r = std::min(radius, std::min(w, h) / 2);
    // Starts a fresh sub-path, as cairo_arc() would otherwise draw a line from the current point
    // to the first corner. The arcs then run clockwise from the top right and cairo joins them
    // with the straight edges.
    cairo_new_sub_path(context);
    cairo_arc(context, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(context, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(context, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(context, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(context);
}

void Painter::fillRect(double x, double y, double w, double h, const Colour& c)
{
    setColour(c);
    cairo_rectangle(context, x, y, w, h);
    cairo_fill(context);
}

void Painter::fillRoundRect(double x, double y, double w, double h, double radius, const Colour& c)
{
    setColour(c);
    roundRect(x, y, w, h, radius);
    cairo_fill(context);
}

void Painter::fillRoundRectGradient(double x, double y, double w, double h, double radius, const Colour& top,
                                    const Colour& bottom)
{
    // The gradient axis is vertical, so the x coordinates do not matter. Both ends are tied to the
    // rectangle, so its full height spans the two colours.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(context, p);
    roundRect(x, y, w, h, radius);
    cairo_fill(context);
    // The context holds its own reference to the pattern; this releases the local one.
    cairo_pattern_destroy(p);
}

void Painter::fillCircle(double cx, double cy, double r, const Colour& c)
{
    setColour(c);
    cairo_new_sub_path(context);
    cairo_arc(context, cx, cy, r, 0, 2 * kPi);
    cairo_fill(context);
}

void Painter::fillShadedCircle(double cx, double cy, double r, const Colour& light, const Colour& dark)
{
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.45, r * 0.05, cx, cy, r * 1.05);
    cairo_pattern_add_color_stop_rgba(p, 0, light.r, light.g, light.b, light.a);
    cairo_pattern_add_color_stop_rgba(p, 1, dark.r, dark.g, dark.b, dark.a);
    cairo_set_source(context, p);
    cairo_new_sub_path(context);
    cairo_arc(context, cx, cy, r, 0, 2 * kPi);
    cairo_fill(context);
    cairo_pattern_destroy(p);
}

void Painter::glow(double cx, double cy, double r, const Colour& c)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    // A linear fade would still have 55% of the opacity here; dropping to 35% concentrates the
    // light near the centre and leaves a faint halo.
    cairo_pattern_add_color_stop_rgba(p, 0.45, c.r, c.g, c.b, c.a * 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(context, p);
    cairo_new_sub_path(context);
    cairo_arc(context, cx, cy, r, 0, 2 * kPi);
    cairo_fill(context);
    cairo_pattern_destroy(p);
}

void Painter::strokeLine(double x0, double y0, double x1, double y1, double width, const Colour& c)
{
    setColour(c);
    cairo_set_line_width(context, width);
    // Round caps extend the line by half its width beyond both end points.
    cairo_set_line_cap(context, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(context, x0, y0);
    cairo_line_to(context, x1, y1);
    cairo_stroke(context);
}

void Painter::strokeArc(double cx, double cy, double r, double fromDegrees, double toDegrees, double width,
                        const Colour& c)
{
    // Given a smaller end angle, cairo_arc() adds full turns to it, so 30 to -30 would be drawn as
    // the 300-degree way round. Swapping gives the 60-degree arc.
    if (toDegrees < fromDegrees) std::swap(fromDegrees, toDegrees);
    setColour(c);
    cairo_set_line_width(context, width);
    cairo_set_line_cap(context, CAIRO_LINE_CAP_BUTT);
    cairo_new_sub_path(context);
    cairo_arc(context, cx, cy, r, cairoAngle(fromDegrees), cairoAngle(toDegrees));
    cairo_stroke(context);
}

void Painter::selectFont(double size, Font font)
{
    cairo_select_font_face(context, font == Font::NarrowBold ? "Liberation Sans Narrow" : "Liberation Sans",
                           CAIRO_FONT_SLANT_NORMAL,
                           font == Font::Regular ? CAIRO_FONT_WEIGHT_NORMAL : CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(context, size);
}

double Painter::textWidth(const std::string& text, double size, Font font)
{
    selectFont(size, font);
    cairo_text_extents_t extents;
    cairo_text_extents(context, text.c_str(), &extents);
    // The advance includes the side bearings and trailing spaces, unlike the width of the inked
    // area.
    return extents.x_advance;
}

void Painter::text(const std::string& text, double cx, double cy, double size, Font font, const Colour& c)
{
    textLeft(text, cx - textWidth(text, size, font) / 2, cy, size, font, c);
}

void Painter::textLeft(const std::string& text, double x, double cy, double size, Font font, const Colour& c)
{
    selectFont(size, font);
    setColour(c);
    // Cairo places text by its baseline, so the baseline goes half a capital height below cy:
    // 4.374 pixels at size 12.
    cairo_move_to(context, x, cy + size * kCapHeight / 2);
    cairo_show_text(context, text.c_str());
    // Drops the current point left after the text, so that it cannot become part of the next path.
    cairo_new_path(context);
}

void Painter::brushedPlate(double x, double y, double w, double h, const Colour& top, const Colour& bottom,
                           std::uint32_t seed, double grain)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(context, p);
    cairo_rectangle(context, x, y, w, h);
    cairo_fill(context);
    cairo_pattern_destroy(p);

    // Grain: each column gets a few light or dark streaks of random length.
    std::uint32_t state = seed * 2654435761u + 12345u;
    // Unsigned arithmetic wraps at 32 bits, which the generator relies on. The upper 24 bits
    // divided by 2^24 give a value from 0 up to, but not including, 1.
    auto next = [&state]()
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1u << 24);
    };
    cairo_set_line_width(context, 1.0);
    // Columns are generated from left to right out of one sequence, so plates with the same seed,
    // height and grain share their leading columns whatever their widths.
    for (int col = 0; col < static_cast<int>(w); ++col)
    {
        double yy = y;
        while (yy < y + h)
        {
            // Length is drawn before shade; swapping the two calls would change every plate.
            // Lengths run from 6 to just under 46 pixels, so the loop always advances. The sign of
            // shade picks white or black and its size scales the opacity, up to `grain`.
            const double length = 6 + next() * 40;
            const double shade = next() * 2 - 1;
            const Colour c = shade > 0 ? Colour{1, 1, 1, shade * grain} : Colour{0, 0, 0, -shade * grain};
            setColour(c);
            // The half-pixel offset centres the one-pixel line on a pixel column when x is whole;
            // without it the line would blur over two columns.
            cairo_move_to(context, x + col + 0.5, yy);
            cairo_line_to(context, x + col + 0.5, std::min(yy + length, y + h));
            cairo_stroke(context);
            yy += length;
        }
    }
}

void Painter::bevel(double x, double y, double w, double h, const Colour& light, const Colour& dark)
{
    fillRect(x, y, w, 1, light);
    fillRect(x, y, 1, h, light);
    // The dark edges come last, so they lie over the light ones in the top-right and bottom-left
    // corner pixels.
    fillRect(x, y + h - 1, w, 1, dark);
    fillRect(x + w - 1, y, 1, h, dark);
}

void Painter::screw(double cx, double cy, double angleDegrees)
{
    fillCircle(cx + 0.4, cy + 0.6, 4.2, Colour{0, 0, 0, 0.45});
    fillShadedCircle(cx, cy, 3.8, Colour::hex(0xc9c6bd), Colour::hex(0x55534e));
    const double dx = 2.6 * std::sin(angleDegrees * kPi / 180),
                 dy = -2.6 * std::cos(angleDegrees * kPi / 180);
    strokeLine(cx - dx, cy - dy, cx + dx, cy + dy, 1.1, Colour::hex(0x2a2927));
    // Uses the direction (dy, -dx), which is perpendicular to the first slot, so the two form a
    // cross that looks the same after every 90 degrees.
    strokeLine(cx + dy, cy - dx, cx - dy, cy + dx, 1.1, Colour::hex(0x2a2927));
}
