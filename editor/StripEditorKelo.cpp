/*
 * Builds one channel's drive strip and routes parameter values to it. An id is baseId plus an
 * offset computed from the left channel's ids, which serves the right channel too because the two
 * channels' ids alternate. The same sum is a control's tag and the key setParameter decodes, so a
 * control reports and shows its value under one id. Values are shown only between attach and
 * detach.
 */
#include "editor/StripEditorKelo.h"
#include "editor/CAnimDriveKnob.h"
#include "editor/CAnimFreqKnob.h"
#include "editor/CPoweredButton.h"
#include "editor/CTEVBitmap.h"
#include "editor/EditorLayout.h"
#include "params/ParameterTable.h"
#include "editor/ImageIds.h"
#include "editor/ViewHelpers.h"
#include "platform/vstgui/CViewContainer.h"

using namespace VSTGUI;
using ViewHelpers::toCRect;
namespace D = EditorLayout::DriveStrip;
namespace P = ParameterTable;

namespace
{
// Offsets of the strip's ids from its drive id.
constexpr int kHighPass = P::kHpfL - P::kDriveL;
constexpr int kOutput = P::kOutputL - P::kDriveL;
constexpr int kAir = P::k28kL - P::kDriveL;
constexpr int kPolarity = P::kPhaseL - P::kDriveL;
constexpr int kTransformer = P::kTrfoDsL - P::kDriveL;
constexpr int kAmplifier = P::kAmpDsbL - P::kDriveL;

// Numbers of frames stacked in the knob pictures. attach divides the image height by them, so they
// must change together with the images.
constexpr int kGainFrames = 101;
constexpr int kHighPassFrames = 12;

// The drive and output knobs: their construction gives the gain knobs' drag and wheel settings.
void configureGainKnob(CAnimCoaxOroKnob* knob)
{
    knob->setRadius(static_cast<float>(D::kGainKnobRadius));
    knob->setOuterValue(0.f);
    knob->controlClick = false;
}
} // namespace

StripEditorKelo::StripEditorKelo(IControlListener* l, int base) : StripEditor(l), baseId(base) {}

StripEditorKelo::~StripEditorKelo()
{
    detach();
}

bool StripEditorKelo::attach(CFrame* f, const CPoint& origin)
{
    // A strip that is already attached is refused here, before its control pointers could be
    // overwritten.
    if (!StripEditor::attach(f, origin)) return false;
    setBackgroundImage(ImageId::kDriveStrip);

    auto* gain = new CTEVBitmap(ImageId::kGainKnob);
    // Height of one frame: a picture 5050 pixels high would give 50, and a remainder is cut off.
    const int gainHeight = static_cast<int>(gain->getHeight() / kGainFrames);
    driveKnob =
        add(new CAnimDriveKnob(toCRect(D::kDriveKnob), listener, baseId, kGainFrames, gainHeight, gain));
    configureGainKnob(driveKnob);

    auto* hp = new CTEVBitmap(ImageId::kHighPassKnob);
    auto* hpLabels = new CTEVBitmap(ImageId::kHighPassLabels);
    highPassKnob =
        add(new CAnimFreqKnob(toCRect(D::kHighPassKnob), listener, baseId + kHighPass, kHighPassFrames,
                              static_cast<int>(hp->getHeight() / kHighPassFrames), hp));
    highPassKnob->setLabelBitmap(hpLabels);
    highPassKnob->setRadius(static_cast<float>(D::kHighPassKnobRadius));
    hp->forget();
    hpLabels->forget();

    outputKnob = add(new CAnimGainKnob(toCRect(D::kOutputKnob), listener, baseId + kOutput, kGainFrames,
                                       gainHeight, gain));
    configureGainKnob(outputKnob);
    // The drive and output knobs share this picture, so the reference from new is released only
    // after both are built.
    gain->forget();

    airButton = addStripButton(D::kAirButton, baseId + kAir, ImageId::kAirButton);
    transformerButton =
        addStripButton(D::kTransformerButton, baseId + kTransformer, ImageId::kTransformerButton);
    amplifierButton = addStripButton(D::kAmplifierButton, baseId + kAmplifier, ImageId::kAmplifierButton);
    polarityButton = addStripButton(D::kPolarityButton, baseId + kPolarity, ImageId::kPolarityButton);
    return true;
}

void StripEditorKelo::dropControls()
{
    driveKnob = nullptr;
    highPassKnob = nullptr;
    outputKnob = nullptr;
    airButton = transformerButton = amplifierButton = polarityButton = nullptr;
}

void StripEditorKelo::detach()
{
    // Cleared before the base class removes the controls they point to.
    dropControls();
    StripEditor::detach();
}

void StripEditorKelo::setParameter(int id, double value)
{
    if (!attached) return;
    const int offset = id - baseId;
    // For the left strip, base 8, id 9 gives offset 1 and is dropped as odd: it is the right
    // channel's drive. For the right strip, base 9, id 8 gives -1 and id 10 gives 1, so both are
    // dropped. kAmplifier + 1 passes the range test but fails the parity test, which makes
    // kAmplifier the last offset shown.
    if (offset < 0 || offset > kAmplifier + 1 || offset % 2 != 0) return;
    switch (offset)
    {
    case 0:
        show(driveKnob, value);
        break;
    case kHighPass:
        show(highPassKnob, value);
        break;
    case kOutput:
        show(outputKnob, value);
        break;
    case kAir:
        show(airButton, value);
        break;
    case kPolarity:
        show(polarityButton, value);
        break;
    case kTransformer:
        show(transformerButton, value);
        break;
    case kAmplifier:
        show(amplifierButton, value);
        break;
    default:
        break;
    }
}

void StripEditorKelo::setPower(int p)
{
    // While the strip is detached these pointers are null, and powerControls skips them.
    powerControls({polarityButton, transformerButton, amplifierButton, airButton}, p);
}
