#pragma once

#include "editor/EditorLayout.h"
#include "tools/imagegen/Painter.h"
#include "tools/imagegen/RgbaImage.h"

// The knob films and the frequency legends around the knobs. Angles are in degrees clockwise from
// straight up; film frame n shows position n.
class KnobArt
{
  public:
    enum class Band
    {
        High,
        Mid,
        Low
    };

    // Frequency ring of the band knobs: 24 frames of 71 x 71; frame 2k points at label k.
    static RgbaImage bandRing();
    // Gain cap of the band knobs: 129 frames of 71 x 71 from -16 dB to +16 dB.
    static RgbaImage bandGain();
    // Drive and output knob: 101 frames of 82 x 82 from -16 dB to +16 dB.
    static RgbaImage gainKnob();
    // High-pass selector: 12 frames of 82 x 82; frame n points at label n.
    static RgbaImage highPassKnob();
    // Lit legends of a band knob, as large as the knob's control rectangle.
    static RgbaImage bandLabels(Band band);
    // Lit legends of the high-pass knob, as large as its control rectangle.
    static RgbaImage highPassLabels();

    // Draws a band knob's legends and ring ticks, lit or unlit, for a knob whose control rectangle has
    // its top-left corner at (x, y).
    static void drawBandLegends(Painter& p, double x, double y, Band band, bool lit);
    // The same for the high-pass knob.
    static void drawHighPassLegends(Painter& p, double x, double y, bool lit);
    // Draws the dB scale around a drive or output knob whose control rectangle is `knob`.
    static void drawGainScale(Painter& p, const EditorLayout::Rect& knob);

    // Angle of ring position k of a band knob (towards the centre of label k).
    static double bandAngle(int position);
    // Angle of ring film frame f (even frames at the label angles).
    static double ringFrameAngle(int frame);
    // Angle of high-pass position n.
    static double highPassAngle(int position);
    // Angle of a continuous knob at position t from 0 to 1 (a 300-degree sweep, 0 dB at the top).
    static double sweepAngle(double t) { return -150.0 + 300.0 * t; }
};
