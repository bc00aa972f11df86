/*
 * Draws the toolkit's shapes, text and bitmaps on a cairo image surface. The drawing methods run
 * between prepare, which saves the cairo state and sets clip and offset, and a matching
 * cairo_restore, so that no setting leaks into the next call. Colours, line width, font and global
 * alpha come from the base class's state when a method runs. Call endDraw before the surface's
 * pixels are read directly.
 */
#include "platform/vstgui/linux/CairoDrawContext.h"
#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/linux/CairoBitmap.h"
#include <cairo.h>
#include <cmath>

namespace VSTGUI
{

namespace
{
CRect surfaceBounds(cairo_surface_t* s)
{
    return CRect(0, 0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
}
} // namespace

// The bounds come from the image surface functions, so s must be an image surface. The reference
// held here is separate from the one cairo_create takes.
CairoDrawContext::CairoDrawContext(cairo_surface_t* s)
    : CDrawContext(surfaceBounds(s)), surface(cairo_surface_reference(s)), cr(cairo_create(s))
{
}

CairoDrawContext::~CairoDrawContext()
{
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void CairoDrawContext::endDraw()
{
    cairo_surface_flush(surface);
}

void CairoDrawContext::prepare()
{
    cairo_save(cr);
    // The clip is set before the translation, so clipRect counts in surface coordinates, while the
    // shapes drawn afterwards are moved by offset.
    cairo_rectangle(cr, clipRect.left, clipRect.top, clipRect.getWidth(), clipRect.getHeight());
    cairo_clip(cr);
    cairo_translate(cr, offset.x, offset.y);
}

void CairoDrawContext::setSource(const CColor& c)
{
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0 * globalAlpha);
}

void CairoDrawContext::drawRect(const CRect& rect, CDrawStyle style)
{
    prepare();
    if (style != kDrawStroked)
    {
        setSource(fillColor);
        cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
        cairo_fill(cr);
    }
    if (style != kDrawFilled)
    {
        // Stroke inside the rectangle on pixel centres, as the toolkit's frames sit.
        setSource(frameColor);
        cairo_set_line_width(cr, lineWidth);
        // Moves the path in by half the line: for a rectangle from 0 to 10 and a width of 1 the
        // path runs from 0.5 to 9.5, and the stroke covers exactly 0 to 10.
        double h = lineWidth / 2;
        cairo_rectangle(cr, rect.left + h, rect.top + h, rect.getWidth() - lineWidth,
                        rect.getHeight() - lineWidth);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void CairoDrawContext::drawLine(const CPoint& from, const CPoint& to)
{
    prepare();
    setSource(frameColor);
    cairo_set_line_width(cr, lineWidth);
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void CairoDrawContext::drawEllipse(const CRect& rect, CDrawStyle style)
{
    prepare();
    // The unit circle is stretched to rect under an inner save. Restoring before the stroke keeps
    // the path but drops the scale, so the line has the same width all round instead of being
    // stretched with the ellipse.
    cairo_save(cr);
    cairo_translate(cr, rect.left + rect.getWidth() / 2, rect.top + rect.getHeight() / 2);
    cairo_scale(cr, rect.getWidth() / 2, rect.getHeight() / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    if (style != kDrawStroked)
    {
        setSource(fillColor);
        // Keeps the path for the stroke that may follow.
        cairo_fill_preserve(cr);
    }
    if (style != kDrawFilled)
    {
        setSource(frameColor);
        cairo_set_line_width(cr, lineWidth);
        cairo_stroke_preserve(cr);
    }
    // cairo_restore does not bring back the path, so the preserved one is dropped here; otherwise
    // it would join the next shape.
    cairo_new_path(cr);
    cairo_restore(cr);
}

void CairoDrawContext::selectFont(bool antialias)
{
    CFontRef f = font ? font : kSystemFont;
    cairo_select_font_face(cr, f->getName(),
                           (f->getStyle() & kItalicFace) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           (f->getStyle() & kBoldFace) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, f->getSize());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    // Without hinting, glyph advances are not snapped to whole pixels, and measured widths grow
    // evenly with the font size.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

void CairoDrawContext::drawValidString(const std::string& text, const CRect& rect, CHoriTxtAlign align,
                                       bool antialias)
{
    // cairo takes only UTF-8: anything else puts the context in an error state that ends every
    // later drawing of the paint. The base class hands over valid text alone.
    prepare();
    selectFont(antialias);
    cairo_text_extents_t te;
    cairo_text_extents(cr, text.c_str(), &te);
    // Ascent and descent place the baseline: in a rect 20 high, with ascent 12 and descent 4, it
    // lies 14 below the top, so the box spans 2 to 18.
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    double x = rect.left;
    if (align == kCenterText)
        x = rect.left + (rect.getWidth() - te.x_advance) / 2;
    else if (align == kRightText)
        x = rect.right - te.x_advance;
    // Centre the font's ascent-descent box vertically in rect.
    double y = rect.top + (rect.getHeight() + fe.ascent - fe.descent) / 2;
    cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
    cairo_clip(cr);
    setSource(fontColor);
    cairo_move_to(cr, std::round(x), std::round(y));
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
}

CCoord CairoDrawContext::validStringWidth(const std::string& text)
{
    // Selecting the font changes the context, so the measurement is wrapped in its own save and
    // restore. It needs neither clip nor offset.
    cairo_save(cr);
    selectFont(true);
    cairo_text_extents_t te;
    cairo_text_extents(cr, text.c_str(), &te);
    cairo_restore(cr);
    return te.x_advance;
}

void CairoDrawContext::drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& srcOffset, float alpha)
{
    auto* pb = bitmap ? dynamic_cast<CairoBitmap*>(bitmap->getPlatformBitmap()) : nullptr;
    if (!pb) return;
    prepare();
    cairo_rectangle(cr, dest.left, dest.top, dest.getWidth(), dest.getHeight());
    cairo_clip(cr);
    // Places the bitmap's origin so that its pixel srcOffset falls on dest's corner: with
    // dest.left 100 and srcOffset.x 30 the origin is at 70. Parts of dest beyond the bitmap stay
    // untouched, as the pattern is transparent there.
    cairo_set_source_surface(cr, pb->getSurface(), dest.left - srcOffset.x, dest.top - srcOffset.y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(cr, alpha * globalAlpha);
    cairo_restore(cr);
}

} // namespace VSTGUI
