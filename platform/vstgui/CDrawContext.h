// Where views draw. Coordinates are local to the current offset (a container's origin); the clip
// rectangle is local too. Backends implement the drawing primitives; state is kept here.
#pragma once

#include "platform/vstgui/CBaseObject.h"
#include "platform/vstgui/CColor.h"
#include "platform/vstgui/CFontDesc.h"
#include "platform/vstgui/CRect.h"
#include <string>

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
    // Text in the current font and font colour, aligned horizontally and centred vertically in rect.
    // Any bytes are taken: what is not UTF-8 is shown as displayText reads it, so no text can put
    // the drawing layer out of action for the rest of a paint.
    void drawString(UTF8StringPtr text, const CRect& rect, CHoriTxtAlign align = kCenterText,
                    bool antialias = true);
    // The advance width of text (read as drawString reads it) in the current font.
    CCoord getStringWidth(UTF8StringPtr text);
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
    // text as valid UTF-8: itself when it is UTF-8, else read in the Windows code page 1252.
    virtual std::string displayText(UTF8StringPtr text) const;
    // The backends' text primitives; text is valid UTF-8 and not empty.
    virtual void drawValidString(const std::string& text, const CRect& rect, CHoriTxtAlign align,
                                 bool antialias) = 0;
    virtual CCoord validStringWidth(const std::string& text) = 0;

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
