/*
 * Draws a button from a two-frame strip and flips its value between off and on. A press is handed
 * whole to ButtonToggle::press, while onWheel flips value itself and brackets its report with
 * beginEdit and endEdit. Both end in value, from which draw picks the frame.
 */
#include "editor/CTEVOnOffButton.h"
#include "editor/ButtonToggle.h"
#include "platform/vstgui/CBitmap.h"
#include <cmath>
#include <cstring>

using namespace VSTGUI;

CTEVOnOffButton::CTEVOnOffButton(const CRect& size, IControlListener* listener, int32 tag,
                                 CBitmap* background)
    : CControl(size, listener, tag, background)
{
}

CTEVOnOffButton::~CTEVOnOffButton() = default;

bool CTEVOnOffButton::isTypeOf(IdStringPtr s) const
{
    return (s && std::strcmp(s, "CTEVOnOffButton") == 0) || CControl::isTypeOf(s);
}

CBaseObject* CTEVOnOffButton::newCopy() const
{
    return new CTEVOnOffButton(*this);
}

void CTEVOnOffButton::draw(CDrawContext* context)
{
    // With a strip 60 pixels high, value 0.5 or more draws from y 30, anything less from y 0.
    if (background)
        background->draw(context, size, CPoint(0, value >= 0.5f ? background->getHeight() / 2 : 0));
    setDirty(false);
}

CMouseEventResult CTEVOnOffButton::onMouseDown(CPoint&, const CButtonState& buttons)
{
    return ButtonToggle::press(*this, buttons);
}

bool CTEVOnOffButton::onWheel(const CPoint&, const float& distance, const CButtonState&)
{
    if (std::fabs(distance) > 0.1f) value = ButtonToggle::toggled(value);
    if (isDirty() && listener)
    {
        invalid();
        beginEdit();
        valueChanged();
        endEdit();
    }
    setDirty(true);
    return true;
}
