/*
 * Drives a knob of two coaxial parts: an inner disc that sets the control's value and an outer
 * ring that sets a second one. A press picks the part by its distance from the centre, and a drag
 * keeps that part even if the pointer leaves it. Moves work from the value at the press plus the
 * total distance since, so clamping and rounding do not build up. A drag opens its edit gesture at
 * the press, while resets and wheel turns wrap theirs around a single change.
 */
#include "editor/CAnimCoaxOroKnob.h"
#include "platform/vstgui/CBitmap.h"
#include <cmath>

using namespace VSTGUI;

namespace
{
constexpr CCoord kDefaultMargin = 15;
constexpr int32 kCustomInnerFrames = 129;

float clamp(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}
} // namespace

CAnimCoaxOroKnob::CAnimCoaxOroKnob(const CRect& size, IControlListener* listener, int32 tag, int32 frames,
                                   int32 frameHeight, CBitmap* background, const CPoint& offset)
    : CKnob(size, listener, tag, background, nullptr, offset),
      spriteRect(size.left + kDefaultMargin, size.top + kDefaultMargin, size.right - kDefaultMargin,
                 size.bottom - kDefaultMargin),
      center(size.getCenter()), radius(static_cast<float>(size.getWidth() / 2)), innerFrames(frames),
      innerFrameHeight(frameHeight)
{
}

CAnimCoaxOroKnob::CAnimCoaxOroKnob(const CRect& size, IControlListener* listener, int32 tag,
                                   int32 frameHeight, CBitmap* background, const CPoint& offset,
                                   CCoord leftMargin, CCoord topMargin, CCoord rightMargin,
                                   CCoord bottomMargin)
    : CKnob(size, listener, tag, background, nullptr, offset),
      spriteRect(size.left + leftMargin, size.top + topMargin, size.right - rightMargin,
                 size.bottom - bottomMargin),
      innerFrames(kCustomInnerFrames), innerFrameHeight(frameHeight)
{
    // The disc fills the sprite rectangle, so the margins around it act as the ring. The other
    // constructor takes half the full width instead, which leaves just the corners until setCenter
    // is called.
    center = spriteRect.getCenter();
    radius = static_cast<float>(spriteRect.getWidth() / 2);
}

CAnimCoaxOroKnob::~CAnimCoaxOroKnob()
{
    setOuterBitmap(nullptr, 0);
}

int CAnimCoaxOroKnob::roundedIndex(double x)
{
    // Written as a negated range test so that NaN also gives 0; converting it or a huge value to
    // int would be undefined. Adding 0.5 and truncating rounds properly from 0 up, but -2.0 gives
    // -1.
    if (!(x > -1e9 && x < 1e9)) return 0;
    return static_cast<int>(x + 0.5);
}

void CAnimCoaxOroKnob::setCenter(const CPoint& point, float r)
{
    center = point;
    radius = r;
}

void CAnimCoaxOroKnob::bounceOuterValue()
{
    outerValue = clamp(outerValue, outerMin, outerMax);
}

void CAnimCoaxOroKnob::setOuterBitmap(CBitmap* bitmap, int32 frames)
{
    // The new bitmap is retained before the old one is released, so passing the one already held
    // cannot drop its last reference. Null just releases, as the destructor does.
    if (bitmap) bitmap->remember();
    if (outerBitmap) outerBitmap->forget();
    outerBitmap = bitmap;
    outerFrames = frames;
}

bool CAnimCoaxOroKnob::isOnRing(const CPoint& where) const
{
    const float dx = static_cast<float>(where.x - center.x);
    const float dy = static_cast<float>(where.y - center.y);
    // There is no outer limit: a point beyond the radius counts as ring, one exactly on it as
    // disc.
    return std::sqrt(dx * dx + dy * dy) > radius;
}

CButtonState CAnimCoaxOroKnob::takeControlKey(const CButtonState& buttons)
{
    controlClick = (buttons & kControl) != 0;
    return CButtonState(buttons & ~kControl);
}

float CAnimCoaxOroKnob::dragScaleFor(bool ring, const CButtonState& buttons) const
{
    const bool fine = (buttons & kShift) != 0;
    if (ring) return (outerMax - outerMin) * outerSensitivity * (fine ? outerFineFactor : 1.f);
    return (getMax() - getMin()) * innerSensitivity * (fine ? innerFineFactor : 1.f);
}

CMouseEventResult CAnimCoaxOroKnob::beginDrag(CPoint& where, const CButtonState& buttons, bool ring)
{
    outerActive = ring;
    dragStartValue = ring ? outerValue : value;
    dragButtons = buttons;
    dragScale = dragScaleFor(ring, buttons);
    dragStart = where;
    lastPoint = where;
    dragAccumulator = where.x;
    // Must precede the move below, which ignores events while no edit is open.
    beginEdit();
    // The press counts as the first move; Ctrl goes back in so that the move keeps the press's mark.
    return onMouseMoved(where, controlClick ? CButtonState(buttons | kControl) : buttons);
}

int CAnimCoaxOroKnob::dragSteps(const CPoint& where, const CButtonState& buttons, bool ring)
{
    // Upward travel counts double and rightward travel once, and the total is halved below: 10
    // pixels up adds 20 and makes 10 steps, 10 pixels right makes 5. Truncating the running total
    // rather than each move keeps slow drags from losing half steps.
    dragAccumulator += static_cast<float>(2 * (lastPoint.y - where.y) + (where.x - lastPoint.x));
    lastPoint = where;
    const int steps = static_cast<int>(0.5 * (dragAccumulator - dragStart.x));
    if (static_cast<int32>(buttons) != dragButtons)
    {
        // Shift pressed or released: the value stays where it is and moves on at the new rate.
        const float newScale = dragScaleFor(ring, buttons);
        // Shifts the start so that start + steps * scale is unchanged. From 0.5 after 10 steps at
        // 0.005 the value is 0.55; at a new scale of 0.0005 the start becomes 0.545, and 0.545 +
        // 10 * 0.0005 is again 0.55.
        dragStartValue += (dragScale - newScale) * static_cast<float>(steps);
        dragScale = newScale;
        dragButtons = buttons;
    }
    return steps;
}

CMouseEventResult CAnimCoaxOroKnob::reportClick()
{
    setDirty(true);
    if (isDirty() && listener)
    {
        beginEdit();
        valueChanged();
        endEdit();
    }
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CMouseEventResult CAnimCoaxOroKnob::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    const bool ring = isOnRing(where);
    if (buttons.isDoubleClick() || (buttons & kControl))
    {
        if (ring)
        {
            // outerActive is left as it was, and no drag begins, so moves after a reset are
            // ignored.
            outerValue = getOuterDefault();
            bounceOuterValue();
        }
        else
            value = getDefaultValue();
        return reportClick();
    }
    return beginDrag(where, buttons, ring);
}

CMouseEventResult CAnimCoaxOroKnob::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    // Only the knob's own drag moves it: a button held over it since a press elsewhere, a label click
    // or a reset does not.
    if (!buttons.isLeftButton() || !isEditing()) return kMouseEventNotHandled;
    // A listener hears a move twice: here with the value from before it, and again below with the
    // new one.
    if (listener) valueChanged();
    const int steps = dragSteps(where, buttons, outerActive);
    const float target = dragStartValue + static_cast<float>(steps) * dragScale;
    bool outerChanged = false;
    if (outerActive)
    {
        const float before = outerValue;
        outerValue = clamp(target, outerMin, outerMax);
        outerChanged = outerValue != before;
    }
    else
        value = clamp(target, getMin(), getMax());
    setDirty(true);
    if ((isDirty() || outerChanged) && listener)
    {
        invalid();
        valueChanged();
    }
    return kMouseEventHandled;
}

CMouseEventResult CAnimCoaxOroKnob::onMouseCancel()
{
    // Closes the open gesture but keeps the value reached so far; the start value is not restored.
    if (isEditing()) endEdit();
    return kMouseEventHandled;
}

bool CAnimCoaxOroKnob::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons)
{
    // Turns beyond 0.1 count as one full notch however large they are; smaller ones pass through
    // in proportion, so a distance of 0.05 moves a twentieth of a notch.
    const float d = distance > 0.1f ? 1.f : (distance < -0.1f ? -1.f : distance);
    const bool fine = (buttons & kShift) != 0;
    if (isOnRing(where))
    {
        outerActive = true;
        outerValue += d * outerWheelStep * (fine ? outerWheelFineFactor : 1.f);
        bounceOuterValue();
    }
    else
    {
        outerActive = false;
        value += d * innerWheelStep * (fine ? innerWheelFineFactor : 1.f);
        bounceValue();
    }
    setDirty(true);
    if (isDirty() && listener)
    {
        invalid();
        beginEdit();
        valueChanged();
        endEdit();
    }
    return true;
}

void CAnimCoaxOroKnob::setValue(float v)
{
    // Has to come before the write, or the old value would equal the new one.
    setOldValue(value);
    value = v;
    setDirty(true);
}

void CAnimCoaxOroKnob::drawInnerFrame(CDrawContext* context, float position)
{
    if (!background) return;
    // A negative value shows the first frame whatever position says. Otherwise 129 frames at
    // position 0.5 give frame 64, and the limits below keep a position outside 0 to 1 on the film.
    int frame = value < 0.f ? 0 : roundedIndex(static_cast<double>(innerFrames - 1) * position);
    if (frame < 0) frame = 0;
    if (frame > innerFrames - 1) frame = innerFrames - 1;
    background->draw(context, spriteRect, CPoint(offset.x, offset.y + frame * innerFrameHeight));
}

CPoint CAnimCoaxOroKnob::toKnob(const CPoint& where) const
{
    return CPoint(where.x - size.left, where.y - size.top);
}

void CAnimCoaxOroKnob::useGainSettings()
{
    setDefaultValue(0.5f);
    outerDefault = 0.f;
    innerSensitivity = 0.005f;
    // A full sweep of the ring takes 96 drag steps, or 96 pixels straight up; the disc's 0.005
    // needs 200. The ring's wheel step of 1/9 is one of its ten positions, and its fine factors of
    // 1 make Shift change nothing there.
    outerSensitivity = 1.f / 96;
    innerFineFactor = 0.1f;
    outerFineFactor = 1.f;
    innerWheelStep = 0.03125f;
    innerWheelFineFactor = 0.1f;
    outerWheelStep = 1.f / 9;
    outerWheelFineFactor = 1.f;
    displayPosition = 0.5f;
}

void CAnimCoaxOroKnob::draw(CDrawContext* context)
{
    if (outerBitmap && outerFrames > 0)
    {
        const int frame = roundedIndex(static_cast<double>(outerFrames - 1) * outerValue);
        const CCoord frameHeight = static_cast<int>(outerBitmap->getHeight() / outerFrames);
        outerBitmap->draw(context, spriteRect, CPoint(0, frame * frameHeight));
    }
    drawInnerFrame(context, value);
    setDirty(false);
}
