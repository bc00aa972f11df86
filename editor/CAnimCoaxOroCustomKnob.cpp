#include "editor/CAnimCoaxOroCustomKnob.h"
#include "editor/EditorLayout.h"
#include "editor/KnobDisplayTaper.h"
#include "platform/vstgui/CBitmap.h"

using namespace VSTGUI;

namespace
{
constexpr float kStepValue = 0.1111111111f; // one of the nine steps of the ring
} // namespace

CAnimCoaxOroCustomKnob::CAnimCoaxOroCustomKnob(const CRect& size, IControlListener* listener, int32 tag,
                                               int32 innerFrameHeight, CBitmap* background, const CPoint& offset,
                                               CCoord leftMargin, CCoord topMargin, CCoord rightMargin,
                                               CCoord bottomMargin)
    : CAnimCoaxOroKnob(size, listener, tag, innerFrameHeight, background, offset, leftMargin, topMargin,
                       rightMargin, bottomMargin)
{
    setDefaultValue(0.5f);
    outerDefault = 0.f;
    outerSensitivity = 1.f / 96;
    outerFineFactor = 1.f;
    innerWheelStep = 0.03125f;
    outerWheelStep = 1.f / 9;
    outerWheelFineFactor = 1.f;
    displayPosition = 0.5f;
    for (int i = 0; i < kLabels; ++i)
    {
        const EditorLayout::Rect& r = EditorLayout::EqStrip::kBandLabels[i];
        labels[i] = CRect(r.left, r.top, r.right, r.bottom);
    }
}

CAnimCoaxOroCustomKnob::~CAnimCoaxOroCustomKnob()
{
    setLabelBitmap(nullptr);
}

void CAnimCoaxOroCustomKnob::setLabelBitmap(CBitmap* bitmap)
{
    if (bitmap) bitmap->remember();
    if (labelBitmap) labelBitmap->forget();
    labelBitmap = bitmap;
}

void CAnimCoaxOroCustomKnob::setLabelRect(int index, const CRect& rect)
{
    if (index >= 0 && index < kLabels) labels[index] = rect;
}

float CAnimCoaxOroCustomKnob::valueToDisplay(float v) const
{
    return knobDisplayTaper(v);
}

void CAnimCoaxOroCustomKnob::setValue(float v)
{
    displayPosition = valueToDisplay(v);
    CAnimCoaxOroKnob::setValue(v);
}

void CAnimCoaxOroCustomKnob::setOuterMax(float v)
{
    outerMax = static_cast<float>(roundedIndex(v * 10.0) * 0.1);
}

void CAnimCoaxOroCustomKnob::keepLastStep()
{
    const int step = roundedIndex(outerValue * 9.0);
    if (step > 0) lastStep = step;
}

CMouseEventResult CAnimCoaxOroCustomKnob::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    const CButtonState b = takeControlKey(buttons);
    if (b.isLeftButton())
    {
        int label = labelAt(where, labels, kLabels);
        if (label >= 0)
        {
            if (label > 0) lastStep = label;
            // The first label clicked while already there goes back to the last frequency.
            if (roundedIndex(outerValue * 9.0) == 0 && label == 0) label = lastStep;
            outerValue = static_cast<float>(label) * kStepValue;
            bounceOuterValue();
            outerActive = true;
            return reportClick();
        }
    }
    return CAnimCoaxOroKnob::onMouseDown(where, b);
}

CMouseEventResult CAnimCoaxOroCustomKnob::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    const CMouseEventResult result = CAnimCoaxOroKnob::onMouseMoved(where, takeControlKey(buttons));
    keepLastStep();
    return result;
}

bool CAnimCoaxOroCustomKnob::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons)
{
    const bool result = CAnimCoaxOroKnob::onWheel(where, distance, takeControlKey(buttons));
    keepLastStep();
    return result;
}

void CAnimCoaxOroCustomKnob::draw(CDrawContext* context)
{
    const int step = roundedIndex(outerValue * 9.0);
    if (outerBitmap && outerFrames > 0 && outerValue >= 0.f)
    {
        // Ten positions on a film of 24: every second frame.
        const CCoord frameHeight = static_cast<int>(outerBitmap->getHeight() / outerFrames);
        outerBitmap->draw(context, spriteRect, CPoint(0, 2 * step * frameHeight));
    }
    drawInnerFrame(context, displayPosition);
    drawLabelHighlight(context, labelBitmap, labels, kLabels, step);
    setDirty(false);
}
