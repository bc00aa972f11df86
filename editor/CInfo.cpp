/*
 * Paints a translucent panel and a fixed table of text lines over it, one of which is replaced by
 * the latency text. setLatency builds that text in advance and marks the control dirty, so draw
 * only has to print it. A click is handed to the shared toggle code.
 */
#include "editor/CInfo.h"
#include "editor/ButtonToggle.h"
#include "platform/vstgui/CDrawContext.h"
#include <cstdio>
#include <cstring>

using namespace VSTGUI;

// TEV_MAKER_NAME and TEV_VENDOR_STRING come from the build's settings.

namespace
{
struct Line
{
    // Distance in pixels from the panel's top edge.
    CCoord offset;
    // Moves the centred text to the right, which lets the version share the first line with the
    // product name.
    CCoord shift;
    bool smaller;
    const char* text; // null: the latency
};

const Line kLines[] = {
    {0, 0, false, "TEV Oro"},
    {1, 43, true, "v.1.5.0"},
    {20, 0, false, "by"},
    {40, 0, false, TEV_MAKER_NAME},
    {60, 0, false, TEV_VENDOR_STRING},
    {90, 0, false, "VST PlugIn Technology by Steinberg"},
    {170, 0, false, nullptr},
};
} // namespace

CInfo::CInfo(const CRect& size, IControlListener* listener) : CControl(size, listener, kTag) {}

CInfo::~CInfo() = default;

bool CInfo::isTypeOf(IdStringPtr s) const
{
    return (s && std::strcmp(s, "CInfo") == 0) || CControl::isTypeOf(s);
}

CBaseObject* CInfo::newCopy() const
{
    // The defaulted copy constructor carries the latency text over to the copy.
    return new CInfo(*this);
}

void CInfo::setLatency(float seconds)
{
    const float ms = seconds * 1000.f;
    // The count follows from the time before it is rounded for display.
    const char* samples = ms < 0.75f ? "0" : (ms >= 1.875f ? "120" : "96");
    char text[96];
    std::snprintf(text, sizeof text, "Latency: %.2f ms, %s samples", static_cast<double>(ms), samples);
    latencyText = text;
    setDirty(true);
}

void CInfo::draw(CDrawContext* context)
{
    context->setFillColor(CColor(10, 10, 10, 180));
    context->drawRect(size, kDrawFilled);
    context->setFontColor(CColor(223, 222, 223, 255));
    for (const Line& line : kLines)
    {
        context->setFont(line.smaller ? kNormalFontSmaller : kNormalFont);
        const CRect r(size.left + line.shift, size.top + line.offset, size.right + size.left + line.shift,
                      size.top + line.offset + 240);
        context->drawString(line.text ? line.text : latencyText.c_str(), r, kCenterText, true);
    }
    setDirty(false);
}

CMouseEventResult CInfo::onMouseDown(CPoint&, const CButtonState& buttons)
{
    return ButtonToggle::press(*this, buttons);
}
