#pragma once

#include "platform/vstgui/CKnob.h"

// A film-strip knob with two concentric zones: the inner disc carries the control's value, the ring
// around it (farther than `radius` from `center`) a second, outer value. A drag counts one step per
// pixel upward or two pixels to the right (Shift: the zone's fine factor); the wheel steps the zone
// under the pointer; a double-click resets that zone to its default. The listener reads
// `outerActive` (the last press, drag or turn was on the ring) and `controlClick` (Ctrl was held)
// while it handles a report. Coordinates are the parent's, like the control's rectangle.
// UI thread only.
class CAnimCoaxOroKnob : public VSTGUI::CKnob
{
  public:
    // Sprites 15 pixels inside the rectangle; zone centre and radius from the rectangle.
    CAnimCoaxOroKnob(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, VSTGUI::int32 tag,
                     VSTGUI::int32 innerFrames, VSTGUI::int32 innerFrameHeight, VSTGUI::CBitmap* background,
                     const VSTGUI::CPoint& offset);
    // Sprites inside the given margins, 129 inner frames; zone centre and radius from the sprite area.
    CAnimCoaxOroKnob(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, VSTGUI::int32 tag,
                     VSTGUI::int32 innerFrameHeight, VSTGUI::CBitmap* background, const VSTGUI::CPoint& offset,
                     VSTGUI::CCoord leftMargin, VSTGUI::CCoord topMargin, VSTGUI::CCoord rightMargin,
                     VSTGUI::CCoord bottomMargin);
    CAnimCoaxOroKnob(const CAnimCoaxOroKnob&) = delete;
    CAnimCoaxOroKnob& operator=(const CAnimCoaxOroKnob&) = delete;
    ~CAnimCoaxOroKnob() override;

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    bool onWheel(const VSTGUI::CPoint& where, const float& distance,
                 const VSTGUI::CButtonState& buttons) override;
    using VSTGUI::CKnob::onWheel;
    // A drag taken away (the view removed mid-drag) ends its gesture.
    VSTGUI::CMouseEventResult onMouseCancel() override;
    // Stores the value unclamped and asks for a redraw; no report.
    void setValue(float value) override;

    virtual void setCenter(const VSTGUI::CPoint& point, float radius);
    virtual void setRadius(float r) { radius = r; }
    // Clamps the outer value to [outerMin, outerMax].
    virtual void bounceOuterValue();
    // Stores only; the caller follows with setDirty(true).
    virtual void setOuterValue(float v) { outerValue = v; }
    virtual float getOuterValue() const { return outerValue; }
    virtual void setOuterMax(float v) { outerMax = v; }
    virtual float getOuterMax() const { return outerMax; }
    virtual float getOuterDefault() const { return outerDefault; }
    // The ring's film strip and its frame count; holds a reference on it (null for none).
    virtual void setOuterBitmap(VSTGUI::CBitmap* bitmap, VSTGUI::int32 frames);

    const VSTGUI::CRect& getSpriteRect() const { return spriteRect; }
    const VSTGUI::CPoint& getCenter() const { return center; }
    float getRadius() const { return radius; }
    // Whether a point (parent coordinates) lies on the ring rather than in the disc.
    bool isOnRing(const VSTGUI::CPoint& where) const;

    // Read by the listener during a report: the last press, drag or wheel turn was on the ring.
    bool outerActive = false;
    // Read by the listener during a report: Ctrl was held at the last mouse or wheel event.
    bool controlClick = false;

  protected:
    // The integer part of x + 0.5 (0 for values that are not numbers or out of range).
    static int roundedIndex(double x);
    // Records Ctrl in controlClick and returns the state without it, so that Ctrl never resets.
    VSTGUI::CButtonState takeControlKey(const VSTGUI::CButtonState& buttons);
    // Starts a drag of one zone from the press point (the press's step 3); returns the first move's result.
    VSTGUI::CMouseEventResult beginDrag(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, bool ring);
    // The zone's value change per step for a button state.
    float dragScaleFor(bool ring, const VSTGUI::CButtonState& buttons) const;
    // Adds the pointer's movement to the drag and returns the steps counted since the press; rescales
    // when Shift changed so that the value stays continuous.
    int dragSteps(const VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons, bool ring);
    // Draws the inner film at frame (innerFrames - 1) x position, rounded; frame 0 when value < 0.
    void drawInnerFrame(VSTGUI::CDrawContext* context, float position);
    // where (parent coordinates) relative to the control's top-left corner.
    VSTGUI::CPoint toKnob(const VSTGUI::CPoint& where) const;
    // The drive and equaliser gain knobs' drag and wheel settings.
    void useGainSettings();
    // Ends a label press or a reset: a redraw, and a whole gesture reported when the value changed.
    VSTGUI::CMouseEventResult reportClick();

    VSTGUI::CRect spriteRect;
    VSTGUI::CPoint center;
    float radius = 0.f;
    VSTGUI::CBitmap* outerBitmap = nullptr;
    VSTGUI::int32 outerFrames = 0;
    float outerValue = 0.f;
    float outerDefault = 0.25f;
    float outerMin = 0.f;
    float outerMax = 1.f;
    VSTGUI::int32 innerFrames = 0;
    VSTGUI::int32 innerFrameHeight = 0;
    float dragStartValue = 0.f;
    VSTGUI::int32 dragButtons = 0;
    VSTGUI::CPoint dragStart;
    VSTGUI::CPoint lastPoint;
    double dragAccumulator = 0;
    float dragScale = 0.f;
    float innerSensitivity = 0.005f;
    float outerSensitivity = 0.01f;
    float innerFineFactor = 0.1f;
    float outerFineFactor = 0.1f;
    float innerWheelStep = 0.01f;
    float innerWheelFineFactor = 0.1f;
    float outerWheelStep = 0.01f;
    float outerWheelFineFactor = 0.1f;
    float displayPosition = 0.f;
};
