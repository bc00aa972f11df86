/*
 * Draws the toolkit's shapes, text and bitmaps into a GdiplusBitmap through a Graphics object made
 * for it. The drawing methods save the graphics state, set clip and offset through prepare, draw
 * with the base class's current colours, line width and font, and restore the state at the end.
 * Without a target or Graphics they do nothing. Call endDraw before the pixels are read directly.
 */
#include "platform/vstgui/win32/GdiplusDrawContext.h"
#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/win32/GdiplusBitmap.h"
#include "platform/vstgui/win32/WideDisplayText.h"
#include "platform/os/win32/WideText.h"
#include <cmath>
#include <memory>

namespace VSTGUI
{

namespace
{
CRect targetBounds(GdiplusBitmap* b)
{
    return b ? CRect(CPoint(0, 0), b->getSize()) : CRect();
}

Gdiplus::RectF rectF(const CRect& r)
{
    return Gdiplus::RectF(static_cast<Gdiplus::REAL>(r.left), static_cast<Gdiplus::REAL>(r.top),
                          static_cast<Gdiplus::REAL>(r.getWidth()),
                          static_cast<Gdiplus::REAL>(r.getHeight()));
}
} // namespace

// Takes a reference on the target, which the destructor gives back. A null target or one without a
// GDI+ bitmap leaves graphics null, and the drawing methods test for that.
GdiplusDrawContext::GdiplusDrawContext(GdiplusBitmap* t) : CDrawContext(targetBounds(t)), target(t)
{
    if (!target) return;
    target->remember();
    if (target->getBitmap()) graphics = Gdiplus::Graphics::FromImage(target->getBitmap());
    if (graphics)
    {
        // Pixel edges at integer coordinates, as the cairo backend has them.
        graphics->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        // Bitmaps are drawn pixel for pixel, so no blending between neighbouring pixels is wanted.
        graphics->SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
        graphics->SetCompositingQuality(Gdiplus::CompositingQualityHighSpeed);
    }
}

GdiplusDrawContext::~GdiplusDrawContext()
{
    // The Graphics draws into the target's bitmap, so it must go before the reference that keeps
    // the target alive.
    delete graphics;
    if (target) target->forget();
}

void GdiplusDrawContext::endDraw()
{
    // The synchronous flush returns only when the drawing is done, so the pixels can be read
    // afterwards.
    if (graphics) graphics->Flush(Gdiplus::FlushIntentionSync);
}

// Needs a non-null graphics. The caller must hand the returned state to Restore, which also undoes
// the smoothing mode, text hint and further clipping it set in between.
Gdiplus::GraphicsState GdiplusDrawContext::prepare()
{
    Gdiplus::GraphicsState state = graphics->Save();
    // Set before the translation, so clipRect counts in target coordinates and is not moved by
    // offset.
    graphics->SetClip(rectF(clipRect));
    graphics->TranslateTransform(static_cast<Gdiplus::REAL>(offset.x), static_cast<Gdiplus::REAL>(offset.y));
    return state;
}

Gdiplus::Color GdiplusDrawContext::colour(const CColor& c) const
{
    // Only alpha is scaled: 200 at a global alpha of 0.5 gives 100. The product is held within 0
    // to 255 before the cast to BYTE, which would otherwise wrap.
    const double a = c.alpha * static_cast<double>(globalAlpha);
    return Gdiplus::Color(static_cast<BYTE>(std::lround(a < 0     ? 0
                                                        : a > 255 ? 255
                                                                  : a)),
                          c.red, c.green, c.blue);
}

// Replaces the pixels in rect, alpha included, where normal drawing would blend and a transparent
// colour would change nothing. It does not call prepare, so rect is in target coordinates and
// offset, clipRect and globalAlpha play no part.
void GdiplusDrawContext::clear(const CRect& rect, const CColor& c)
{
    if (!graphics) return;
    Gdiplus::GraphicsState state = graphics->Save();
    graphics->SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    Gdiplus::SolidBrush brush(Gdiplus::Color(c.alpha, c.red, c.green, c.blue));
    graphics->FillRectangle(&brush, rectF(rect));
    graphics->Restore(state);
}

void GdiplusDrawContext::drawRect(const CRect& rect, CDrawStyle style)
{
    if (!graphics) return;
    Gdiplus::GraphicsState state = prepare();
    if (style != kDrawStroked)
    {
        // The fill comes before anti-aliasing is switched on, so its edges stay hard.
        Gdiplus::SolidBrush brush(colour(fillColor));
        graphics->FillRectangle(&brush, rectF(rect));
    }
    if (style != kDrawFilled)
    {
        // Stroke inside the rectangle, as the toolkit's frames sit.
        graphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        Gdiplus::Pen pen(colour(frameColor), static_cast<Gdiplus::REAL>(lineWidth));
        // The path moves in by half the line: for a rectangle from 0 to 10 and a width of 2 it
        // runs from 1 to 9, and the stroke covers 0 to 10.
        const CCoord h = lineWidth / 2;
        graphics->DrawRectangle(&pen,
                                rectF(CRect(rect.left + h, rect.top + h, rect.right - h, rect.bottom - h)));
    }
    graphics->Restore(state);
}

void GdiplusDrawContext::drawLine(const CPoint& from, const CPoint& to)
{
    if (!graphics) return;
    Gdiplus::GraphicsState state = prepare();
    graphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::Pen pen(colour(frameColor), static_cast<Gdiplus::REAL>(lineWidth));
    graphics->DrawLine(&pen, static_cast<Gdiplus::REAL>(from.x), static_cast<Gdiplus::REAL>(from.y),
                       static_cast<Gdiplus::REAL>(to.x), static_cast<Gdiplus::REAL>(to.y));
    graphics->Restore(state);
}

void GdiplusDrawContext::drawEllipse(const CRect& rect, CDrawStyle style)
{
    if (!graphics) return;
    Gdiplus::GraphicsState state = prepare();
    graphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    if (style != kDrawStroked)
    {
        Gdiplus::SolidBrush brush(colour(fillColor));
        graphics->FillEllipse(&brush, rectF(rect));
    }
    if (style != kDrawFilled)
    {
        Gdiplus::Pen pen(colour(frameColor), static_cast<Gdiplus::REAL>(lineWidth));
        // The outline is centred on the ellipse that fills rect, so half the line width lies
        // outside it, unlike in drawRect.
        graphics->DrawEllipse(&pen, rectF(rect));
    }
    graphics->Restore(state);
}

// Builds a new font from the current one, or from kSystemFont when none is set. The caller owns
// the result and must expect null when the fallback fails as well. Sizes are in pixels, so they do
// not depend on the screen's resolution.
Gdiplus::Font* GdiplusDrawContext::makeFont() const
{
    CFontRef f = font ? font : kSystemFont;
    INT style = Gdiplus::FontStyleRegular;
    if (f->getStyle() & kBoldFace) style |= Gdiplus::FontStyleBold;
    if (f->getStyle() & kItalicFace) style |= Gdiplus::FontStyleItalic;
    const std::wstring name = tev::WideText::fromUtf8(f->getName());
    auto* result =
        new Gdiplus::Font(name.c_str(), static_cast<Gdiplus::REAL>(f->getSize()), style, Gdiplus::UnitPixel);
    if (result->GetLastStatus() == Gdiplus::Ok) return result;
    delete result;
    // A font the system lacks: its generic sans serif in place.
    Gdiplus::FontFamily family(L"Arial");
    // The generic family serves only when Arial is missing too. The fallback keeps the requested
    // size and the bold and italic bits.
    const Gdiplus::FontFamily* fallback =
        family.GetLastStatus() == Gdiplus::Ok ? &family : Gdiplus::FontFamily::GenericSansSerif();
    result = new Gdiplus::Font(fallback, static_cast<Gdiplus::REAL>(f->getSize()), style, Gdiplus::UnitPixel);
    if (result->GetLastStatus() == Gdiplus::Ok) return result;
    delete result;
    return nullptr;
}

// Goes through the wide form and back, so what comes out is the UTF-8 of exactly the text
// WideDisplayText makes of the bytes.
std::string GdiplusDrawContext::displayText(UTF8StringPtr text) const
{
    return tev::WideText::toUtf8(WideDisplayText::fromBytes(text).c_str());
}

void GdiplusDrawContext::drawValidString(const std::string& text, const CRect& rect, CHoriTxtAlign align,
                                         bool antialias)
{
    if (!graphics) return;
    std::unique_ptr<Gdiplus::Font> f(makeFont());
    if (!f) return;
    const std::wstring wide = tev::WideText::fromUtf8(text);
    Gdiplus::GraphicsState state = prepare();
    graphics->SetTextRenderingHint(antialias ? Gdiplus::TextRenderingHintAntiAlias
                                             : Gdiplus::TextRenderingHintSingleBitPerPixel);
    // Narrows the clip set by prepare instead of replacing it, so text stays inside both rect and
    // clipRect.
    graphics->IntersectClip(rectF(rect));
    // The typographic format leaves out the padding GDI+ otherwise adds around text. Counting
    // trailing spaces keeps them in the width, so right-aligned text that ends in a space is not
    // shifted.
    Gdiplus::StringFormat format(Gdiplus::StringFormat::GenericTypographic());
    format.SetFormatFlags(format.GetFormatFlags() | Gdiplus::StringFormatFlagsMeasureTrailingSpaces |
                          Gdiplus::StringFormatFlagsNoWrap);
    Gdiplus::RectF extent;
    graphics->MeasureString(wide.c_str(), static_cast<INT>(wide.size()), f.get(), Gdiplus::PointF(0, 0),
                            &format, &extent);
    Gdiplus::FontFamily family;
    f->GetFamily(&family);
    const INT fontStyle = f->GetStyle();
    // The family's metrics are in design units and are scaled by size / em: at size 20, an ascent
    // of 1800 with an em height of 2000 gives 18 pixels. An em height of 0 falls back to the font
    // size as ascent and no descent.
    const double em = family.GetEmHeight(fontStyle);
    const double ascent = em > 0 ? f->GetSize() * family.GetCellAscent(fontStyle) / em : f->GetSize();
    const double descent = em > 0 ? f->GetSize() * family.GetCellDescent(fontStyle) / em : 0;
    double x = rect.left;
    if (align == kCenterText)
        x = rect.left + (rect.getWidth() - extent.Width) / 2;
    else if (align == kRightText)
        x = rect.right - extent.Width;
    // The font's ascent-descent box centred vertically in rect, the baseline on a whole pixel.
    const double baseline = std::round(rect.top + (rect.getHeight() + ascent - descent) / 2);
    Gdiplus::SolidBrush brush(colour(fontColor));
    // DrawString wants the top of the text cell, not the baseline, so the ascent is taken off
    // again. Only the baseline was rounded; the top may be fractional.
    graphics->DrawString(wide.c_str(), static_cast<INT>(wide.size()), f.get(),
                         Gdiplus::PointF(static_cast<Gdiplus::REAL>(std::round(x)),
                                         static_cast<Gdiplus::REAL>(baseline - ascent)),
                         &format, &brush);
    graphics->Restore(state);
}

// Measures with the font and typographic format that drawValidString uses, trailing spaces
// included, so that the width fits the drawn text. Without graphics or a font the width is 0.
CCoord GdiplusDrawContext::validStringWidth(const std::string& text)
{
    if (!graphics) return 0;
    std::unique_ptr<Gdiplus::Font> f(makeFont());
    if (!f) return 0;
    const std::wstring wide = tev::WideText::fromUtf8(text);
    Gdiplus::StringFormat format(Gdiplus::StringFormat::GenericTypographic());
    format.SetFormatFlags(format.GetFormatFlags() | Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    Gdiplus::RectF extent;
    graphics->MeasureString(wide.c_str(), static_cast<INT>(wide.size()), f.get(), Gdiplus::PointF(0, 0),
                            &format, &extent);
    return extent.Width;
}

void GdiplusDrawContext::drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& srcOffset, float alpha)
{
    // A bitmap with no platform side, or with one of another backend, gives null here and is not
    // drawn.
    auto* pb = bitmap ? dynamic_cast<GdiplusBitmap*>(bitmap->getPlatformBitmap()) : nullptr;
    if (!graphics || !pb || !pb->getBitmap()) return;
    const float a = alpha * globalAlpha;
    if (a <= 0.f) return;
    // Only the part of dest that the bitmap covers from srcOffset on.
    const CPoint size = pb->getSize();
    // Finds the source part, cuts it to the bitmap, then moves it to dest. With dest from 100 to
    // 150, srcOffset.x 30 and a bitmap 60 wide, 30 to 80 is cut to 30 to 60 and lands on 100 to
    // 130. Source and target sizes stay equal, so nothing is scaled.
    CRect src(srcOffset.x, srcOffset.y, srcOffset.x + dest.getWidth(), srcOffset.y + dest.getHeight());
    src.bound(CRect(0, 0, size.x, size.y));
    if (src.isEmpty()) return;
    CRect to(src);
    to.offset(dest.left - srcOffset.x, dest.top - srcOffset.y);
    Gdiplus::GraphicsState state = prepare();
    graphics->IntersectClip(rectF(dest));
    Gdiplus::ImageAttributes attributes;
    if (a < 1.f)
    {
        // An identity matrix except for a in the alpha place: colours stay as they are and the
        // opacity is multiplied by a.
        Gdiplus::ColorMatrix m = {
            {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, a, 0}, {0, 0, 0, 0, 1}}};
        attributes.SetColorMatrix(&m);
    }
    // At full opacity no attributes are passed, which spares the colour matrix step.
    graphics->DrawImage(pb->getBitmap(), rectF(to), static_cast<Gdiplus::REAL>(src.left),
                        static_cast<Gdiplus::REAL>(src.top), static_cast<Gdiplus::REAL>(src.getWidth()),
                        static_cast<Gdiplus::REAL>(src.getHeight()), Gdiplus::UnitPixel,
                        a < 1.f ? &attributes : nullptr);
    graphics->Restore(state);
}

} // namespace VSTGUI
