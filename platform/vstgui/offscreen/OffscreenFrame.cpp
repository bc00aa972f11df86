/*
 * Stands in for a window by painting into an ARGB32 cairo surface in memory. Input methods record
 * the mouse state and pass the event straight to the frame callback, and invalidRect gathers what
 * has to be repainted. Nothing is painted until render runs, directly or through updateWindow or
 * renderAll, so call it before reading pixels or writing a PNG.
 */
#include "platform/vstgui/offscreen/OffscreenFrame.h"
#include "platform/os/PlatformTimer.h"
#include "platform/vstgui/linux/CairoDrawContext.h"
#include "platform/vstgui/GenericTextEdit.h"
#include "platform/vstgui/IPlatformFrameCallback.h"
#include <cairo.h>
#include <cstring>

namespace VSTGUI
{

OffscreenFrame::OffscreenFrame(IPlatformFrameCallback* cb, const CRect& size) : IPlatformFrame(cb)
{
    setSize(size);
}

OffscreenFrame::~OffscreenFrame()
{
    if (surface) cairo_surface_destroy(surface);
}

bool OffscreenFrame::setSize(const CRect& rect)
{
    int w = static_cast<int>(rect.getWidth()), h = static_cast<int>(rect.getHeight());
    // An empty size is refused before the old surface is released, so the frame keeps its picture
    // and size.
    if (w <= 0 || h <= 0) return false;
    if (surface) cairo_surface_destroy(surface);
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    frameSize = CRect(0, 0, w, h);
    // The new surface starts out transparent and the old picture is not copied, so the whole frame
    // has to be painted again.
    invalid = frameSize;
    return true;
}

bool OffscreenFrame::getSize(CRect& rect) const
{
    rect = frameSize;
    return true;
}

bool OffscreenFrame::getCurrentMousePosition(CPoint& where) const
{
    where = mouse;
    return true;
}

bool OffscreenFrame::getCurrentMouseButtons(CButtonState& b) const
{
    b = buttons;
    return true;
}

bool OffscreenFrame::invalidRect(const CRect& rect)
{
    CRect r(rect);
    r.makeIntegral().bound(frameSize);
    // One rectangle holds all pending areas, so two distant ones also cause the space between them
    // to be repainted.
    invalid.unite(r);
    return true;
}

bool OffscreenFrame::setKeyboardFocus()
{
    ++focusRequests;
    return true;
}

IPlatformTextEdit* OffscreenFrame::createPlatformTextEdit(IPlatformTextEditCallback* textEdit)
{
    return new GenericTextEdit(textEdit, this);
}

CMouseEventResult OffscreenFrame::mouseDown(const CPoint& where, const CButtonState& b)
{
    mouse = where;
    // The detector may mark this press as a double-click. The marked state is both remembered and
    // delivered, so a later query agrees with the event.
    CButtonState withDouble = doubleClicks.onMouseDown(where, b, tev::PlatformTimer::now());
    buttons = withDouble;
    CPoint p(where);
    return frame->platformOnMouseDown(p, withDouble);
}

CMouseEventResult OffscreenFrame::mouseUp(const CPoint& where, const CButtonState& b)
{
    mouse = where;
    // After the release only the modifiers remain held, while the callback still receives b, which
    // names the button that was let go.
    buttons = CButtonState(b.getModifierState());
    CPoint p(where);
    return frame->platformOnMouseUp(p, b);
}

CMouseEventResult OffscreenFrame::mouseMoved(const CPoint& where, const CButtonState& b)
{
    mouse = where;
    buttons = b;
    CPoint p(where);
    return frame->platformOnMouseMoved(p, b);
}

CMouseEventResult OffscreenFrame::mouseExited()
{
    // Leaving has no position of its own, so the last recorded one is reported.
    CPoint p(mouse);
    return frame->platformOnMouseExited(p, buttons);
}

void OffscreenFrame::click(const CPoint& where, const CButtonState& b)
{
    mouseDown(where, b);
    mouseUp(where, b);
}

bool OffscreenFrame::wheel(const CPoint& where, float distance, const CButtonState& modifiers,
                           CMouseWheelAxis axis)
{
    mouse = where;
    return frame->platformOnMouseWheel(where, axis, distance, modifiers);
}

bool OffscreenFrame::keyDown(VstKeyCode key)
{
    return frame->platformOnKeyDown(key);
}

bool OffscreenFrame::keyUp(VstKeyCode key)
{
    return frame->platformOnKeyUp(key);
}

bool OffscreenFrame::render()
{
    if (invalid.isEmpty() || !surface) return false;
    CRect area(invalid);
    // Emptied before painting, so that an area invalidated while the frame draws is kept for the
    // next render.
    invalid = CRect();
    CairoDrawContext context(surface);
    context.beginDraw();
    context.setClipRect(area);
    // Clear first so that transparent areas read back as transparent, not as the previous picture.
    context.setFillColor(CColor(0, 0, 0, 0));
    // Filling with a transparent colour under cairo's default operator would change nothing, so a
    // second context on the same surface erases with CLEAR. It has no offset or clip, and area is
    // already in surface coordinates.
    cairo_t* cr = cairo_create(surface);
    cairo_rectangle(cr, area.left, area.top, area.getWidth(), area.getHeight());
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_destroy(cr);
    frame->platformDrawRect(&context, area);
    context.endDraw();
    return true;
}

void OffscreenFrame::renderAll()
{
    invalid = frameSize;
    render();
}

CColor OffscreenFrame::getPixel(int x, int y) const
{
    if (!surface || x < 0 || y < 0 || x >= frameSize.getWidth() || y >= frameSize.getHeight())
        return CColor(0, 0, 0, 0);
    cairo_surface_flush(surface);
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    uint32_t px;
    std::memcpy(&px, row + 4 * x, 4);
    uint8_t a = static_cast<uint8_t>(px >> 24);
    // Undoes the premultiplication with rounding: c = 50 at a = 100 gives (12750 + 50) / 100 =
    // 128.
    auto un = [a](uint32_t c) -> uint8_t { return a == 0 ? 0 : static_cast<uint8_t>((c * 255 + a / 2) / a); };
    return CColor(un((px >> 16) & 0xff), un((px >> 8) & 0xff), un(px & 0xff), a);
}

bool OffscreenFrame::writePNG(const std::string& path) const
{
    return surface && cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace VSTGUI
