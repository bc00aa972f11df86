// The cairo drawing backend, used by the offscreen and the X11 frames.
#pragma once

#include "platform/vstgui/CDrawContext.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI
{

class CairoDrawContext : public CDrawContext
{
  public:
    // Draws on surface (takes its own reference on it).
    explicit CairoDrawContext(cairo_surface_t* surface);
    ~CairoDrawContext() override;

    void endDraw() override;
    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked) override;
    void drawLine(const CPoint& from, const CPoint& to) override;
    void drawEllipse(const CRect& rect, CDrawStyle style = kDrawStroked) override;
    void drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset = CPoint(0, 0),
                    float alpha = 1.f) override;

  protected:
    void drawValidString(const std::string& text, const CRect& rect, CHoriTxtAlign align,
                         bool antialias) override;
    CCoord validStringWidth(const std::string& text) override;

  private:
    // Saves the cairo state, applies offset and clip; restore with cairo_restore.
    void prepare();
    void setSource(const CColor& c);
    void selectFont(bool antialias);

    cairo_surface_t* surface;
    cairo_t* cr;
};

} // namespace VSTGUI
