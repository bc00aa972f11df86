#include "platform/vstgui/CFontDesc.h"

namespace VSTGUI
{

namespace
{
// Static fonts hold an extra reference so that no view can release them.
CFontDesc* standardFont(UTF8StringPtr name, CCoord size)
{
    static_assert(sizeof(CCoord) == 8, "");
    auto* f = new CFontDesc(name, size);
    f->remember();
    return f;
}
} // namespace

const CFontRef kSystemFont = standardFont("Arial", 12);
const CFontRef kNormalFontVeryBig = standardFont("Arial", 18);
const CFontRef kNormalFontBig = standardFont("Arial", 14);
const CFontRef kNormalFont = standardFont("Arial", 12);
const CFontRef kNormalFontSmall = standardFont("Arial", 11);
const CFontRef kNormalFontSmaller = standardFont("Arial", 10);
const CFontRef kNormalFontVerySmall = standardFont("Arial", 9);

} // namespace VSTGUI
