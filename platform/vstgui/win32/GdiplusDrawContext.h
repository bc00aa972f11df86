// The GDI+ drawing backend of the Win32 frame: draws into a GdiplusBitmap (the window's back buffer,
// or an offscreen bitmap). Coordinates are pixel edges, as with the cairo backend.
#pragma once

#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/win32/GdiplusSession.h"

namespace VSTGUI
{

class GdiplusBitmap;

class GdiplusDrawContext : public CDrawContext
{
  public:
    // Draws on target (takes its own reference on it).
    explicit GdiplusDrawContext(GdiplusBitmap* target);
    ~GdiplusDrawContext() override;

    void endDraw() override;
    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked) override;
    void drawLine(const CPoint& from, const CPoint& to) override;
    void drawEllipse(const CRect& rect, CDrawStyle style = kDrawStroked) override;
    void drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset = CPoint(0, 0),
                    float alpha = 1.f) override;

    // Sets every pixel of rect (surface coordinates) to colour, without blending.
    void clear(const CRect& rect, const CColor& colour);

  protected:
    // Text that is not UTF-8 is read in the system's ANSI code page, as Windows programs wrote it.
    std::string displayText(UTF8StringPtr text) const override;
    void drawValidString(const std::string& text, const CRect& rect, CHoriTxtAlign align,
                         bool antialias) override;
    CCoord validStringWidth(const std::string& text) override;

  private:
    // Applies clip and offset for one primitive; GDI+ state is restored by the returned token.
    Gdiplus::GraphicsState prepare();
    Gdiplus::Color colour(const CColor& c) const;
    // The current font as GDI+ makes it; null when the system has none of that name.
    Gdiplus::Font* makeFont() const;

    GdiplusUse gdiplus;
    GdiplusBitmap* target;
    Gdiplus::Graphics* graphics = nullptr;
};

} // namespace VSTGUI
