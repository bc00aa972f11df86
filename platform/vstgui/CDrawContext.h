// Where views draw. Coordinates are local to the current offset (a container's origin); the clip
// rectangle is local too. Backends implement the drawing primitives; state is kept here.
#pragma once

#include "platform/vstgui/CBaseObject.h"
#include "platform/vstgui/CColor.h"
#include "platform/vstgui/CFontDesc.h"
#include "platform/vstgui/CRect.h"

namespace VSTGUI
{

class CBitmap;

class CDrawContext : public CBaseObject
{
  public:
    explicit CDrawContext(const CRect& surfaceRect);
    ~CDrawContext() override;

    // Called around a batch of drawing (a repaint).
    virtual void beginDraw() {}
    virtual void endDraw() {}

    // Fills and/or frames rect with the fill and frame colours.
    virtual void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked) = 0;
    // A line of the frame colour and line width.
    virtual void drawLine(const CPoint& from, const CPoint& to) = 0;
    // A filled and/or framed ellipse inside rect.
    virtual void drawEllipse(const CRect& rect, CDrawStyle style = kDrawStroked) = 0;
    // UTF-8 text in the current font and font colour, aligned horizontally and centred vertically in rect.
    virtual void drawString(UTF8StringPtr text, const CRect& rect, CHoriTxtAlign align = kCenterText,
                            bool antialias = true) = 0;
    // The advance width of text in the current font.
    virtual CCoord getStringWidth(UTF8StringPtr text) = 0;
    // The bitmap's part that starts at offset, drawn into dest with opacity alpha (times the global alpha).
    virtual void drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset = CPoint(0, 0),
                            float alpha = 1.f) = 0;

    void setFillColor(const CColor& c) { fillColor = c; }
    void setFrameColor(const CColor& c) { frameColor = c; }
    CColor getFrameColor() const { return frameColor; }
    void setFontColor(const CColor& c) { fontColor = c; }
    CColor getFontColor() const { return fontColor; }
    // Takes a reference on the font.
    void setFont(CFontRef font);
    CFontRef getFont() const { return font; }
    void setLineWidth(CCoord w) { lineWidth = w; }
    void setGlobalAlpha(float a) { globalAlpha = a; }

    // The translation from local to surface coordinates.
    void setOffset(const CPoint& o) { offset = o; }
    const CPoint& getOffset() const { return offset; }
    // Limits drawing to rect (local coordinates) within the surface.
    void setClipRect(const CRect& rect);
    // The clip rectangle in local coordinates.
    CRect& getClipRect(CRect& rect) const;
    void resetClipRect() { clipRect = surfaceRect; }

  protected:
    CRect surfaceRect;
    CRect clipRect; // surface coordinates
    CPoint offset;
    CColor fillColor = kWhiteCColor;
    CColor frameColor = kBlackCColor;
    CColor fontColor = kWhiteCColor;
    CFontRef font = nullptr;
    CCoord lineWidth = 1;
    float globalAlpha = 1.f;
};

} // namespace VSTGUI
