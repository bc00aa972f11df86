// A font by name, size in pixels and style. "Arial" resolves to Liberation Sans, which has its metrics.
#pragma once

#include "platform/vstgui/CBaseObject.h"
#include <string>

namespace VSTGUI
{

enum CTxtFace
{
    kNormalFace = 0,
    kBoldFace = 1 << 1,
    kItalicFace = 1 << 2,
};

class CFontDesc : public CBaseObject
{
  public:
    CFontDesc(UTF8StringPtr name = "Arial", CCoord size = 12, int32 style = kNormalFace)
        : fontName(name ? name : ""), fontSize(size), fontStyle(style)
    {
    }

    UTF8StringPtr getName() const { return fontName.c_str(); }
    CCoord getSize() const { return fontSize; }
    int32 getStyle() const { return fontStyle; }
    void setName(UTF8StringPtr name) { fontName = name ? name : ""; }
    void setSize(CCoord size) { fontSize = size; }
    void setStyle(int32 style) { fontStyle = style; }

  private:
    std::string fontName;
    CCoord fontSize;
    int32 fontStyle;
};

using CFontRef = CFontDesc*;

// The toolkit's standard fonts (process-wide, never released).
extern const CFontRef kSystemFont;
extern const CFontRef kNormalFontVeryBig;   // Arial 18
extern const CFontRef kNormalFontBig;       // Arial 14
extern const CFontRef kNormalFont;          // Arial 12
extern const CFontRef kNormalFontSmall;     // Arial 11
extern const CFontRef kNormalFontSmaller;   // Arial 10
extern const CFontRef kNormalFontVerySmall; // Arial 9

} // namespace VSTGUI
