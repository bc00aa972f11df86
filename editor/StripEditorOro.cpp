/*
 * Builds one channel's equaliser strip, whose three band knobs each show two parameters: the gain
 * as the knob's own value and the frequency as its outer value. setParameter turns an id into an
 * offset from baseId and passes the value to show or showOuter accordingly. There is no test of
 * attached there: dropControls nulls the control pointers on detach, and both helpers skip null,
 * so values for a detached strip are dropped.
 */
#include "editor/StripEditorOro.h"
#include "editor/CAnimCoaxOroCustomKnob.h"
#include "editor/CPowerLED.h"
#include "editor/CPoweredButton.h"
#include "editor/CTEVBitmap.h"
#include "editor/EditorLayout.h"
#include "params/ParameterTable.h"
#include "editor/ImageIds.h"
#include "editor/ViewHelpers.h"
#include "platform/vstgui/CViewContainer.h"

using namespace VSTGUI;
using ViewHelpers::toCRect;
namespace E = EditorLayout::EqStrip;
namespace P = ParameterTable;

namespace
{
// Offsets of the strip's ids from its module-on id.
constexpr int kLowShelf = P::kLShelfL - P::kProcL;
constexpr int kLowFreq = P::kLFreqL - P::kProcL;
constexpr int kLowGain = P::kLGainL - P::kProcL;
constexpr int kMidFreq = P::kMFreqL - P::kProcL;
constexpr int kMidGain = P::kMGainL - P::kProcL;
constexpr int kHighShelf = P::kHShelfL - P::kProcL;
constexpr int kHighFreq = P::kHFreqL - P::kProcL;
constexpr int kHighGain = P::kHGainL - P::kProcL;

// The counterpart of show for a band knob's second value; show would overwrite the gain instead.
void showOuter(CAnimCoaxOroCustomKnob* knob, double value)
{
    if (!knob) return;
    knob->setOuterValue(static_cast<float>(value));
    knob->setDirty(true);
}
} // namespace

StripEditorOro::StripEditorOro(IControlListener* l, int base) : StripEditor(l), baseId(base) {}

StripEditorOro::~StripEditorOro()
{
    detach();
}

bool StripEditorOro::attach(CFrame* f, const CPoint& origin)
{
    if (!StripEditor::attach(f, origin)) return false;
    setBackgroundImage(ImageId::kEqStrip);

    auto* gain = new CTEVBitmap(ImageId::kBandGain);
    auto* ring = new CTEVBitmap(ImageId::kBandRing);
    const int gainHeight = static_cast<int>(gain->getHeight() / E::kGainFrames);
    // One row per band, so that the loop builds the three knobs alike; slot points at the member
    // that receives the finished knob.
    struct Knob
    {
        CAnimCoaxOroCustomKnob** slot;
        int gainOffset;
        int labelImage;
        const EditorLayout::Rect& rect;
    } knobs[] = {{&highKnob, kHighGain, ImageId::kHighBandLabels, E::kHighKnob},
                 {&midKnob, kMidGain, ImageId::kMidBandLabels, E::kMidKnob},
                 {&lowKnob, kLowGain, ImageId::kLowBandLabels, E::kLowKnob}};
    for (const Knob& k : knobs)
    {
        // The tag given to the knob is the band's gain id; the frequency id appears only in
        // setParameter.
        auto* knob = add(new CAnimCoaxOroCustomKnob(
            toCRect(k.rect), listener, baseId + k.gainOffset, gainHeight, gain, CPoint(0, 0),
            E::kKnobMarginLeft, E::kKnobMarginTop, E::kKnobMarginRight, E::kKnobMarginBottom));
        knob->setOuterBitmap(ring, E::kRingFrames);
        // The label picture differs per band and is released inside the loop, while gain and ring
        // are shared by the three knobs and released after it.
        auto* labels = new CTEVBitmap(k.labelImage);
        knob->setLabelBitmap(labels);
        labels->forget();
        knob->setRadius(static_cast<float>(E::kKnobRadius));
        // The outer value starts at 0 and shows the band's frequency once setParameter delivers
        // it.
        knob->setOuterValue(0.f);
        *k.slot = knob;
    }
    gain->forget();
    ring->forget();

    lowShelfButton = addStripButton(E::kLowShelfButton, baseId + kLowShelf, ImageId::kLowShelfButton);
    highShelfButton = addStripButton(E::kHighShelfButton, baseId + kHighShelf, ImageId::kHighShelfButton);
    moduleButton = addStripButton(E::kModuleButton, baseId, ImageId::kEqModuleButton);

    auto* led = new CTEVBitmap(ImageId::kLed);
    // With a null listener and tag 0 the LED only displays: its value comes from setParameter,
    // together with the module button's, and its power from setPower.
    moduleLed = add(new CPowerLED(toCRect(E::kModuleLed), nullptr, 0, 2, led->getHeight() / 2, led));
    led->forget();
    return true;
}

void StripEditorOro::dropControls()
{
    highKnob = midKnob = lowKnob = nullptr;
    lowShelfButton = highShelfButton = moduleButton = nullptr;
    moduleLed = nullptr;
}

void StripEditorOro::detach()
{
    dropControls();
    StripEditor::detach();
}

void StripEditorOro::setParameter(int id, double value)
{
    const int offset = id - baseId;
    // The strip's own ids lie at even offsets from baseId, so an id at offset 1 is ignored.
    // kHighGain + 1 passes the range test but fails the parity test, which makes kHighGain the
    // last offset shown.
    if (offset < 0 || offset > kHighGain + 1 || offset % 2 != 0) return;
    switch (offset)
    {
    case 0:
        // One value sets both, so the button and its LED stay in step.
        show(moduleButton, value);
        show(moduleLed, value);
        break;
    case kLowShelf:
        show(lowShelfButton, value);
        break;
    case kLowFreq:
        showOuter(lowKnob, value);
        break;
    case kLowGain:
        show(lowKnob, value);
        break;
    case kMidFreq:
        showOuter(midKnob, value);
        break;
    case kMidGain:
        show(midKnob, value);
        break;
    case kHighShelf:
        show(highShelfButton, value);
        break;
    case kHighFreq:
        showOuter(highKnob, value);
        break;
    case kHighGain:
        show(highKnob, value);
        break;
    default:
        break;
    }
}

void StripEditorOro::setPower(int p)
{
    powerControls({moduleLed, highShelfButton, lowShelfButton, moduleButton}, p);
}
