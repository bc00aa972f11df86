/*
 * Paints the rotary knobs as films and their surrounding legends as plate printing or lit
 * overlays. Pointer angles of the stepped knobs are computed from the label rectangles in
 * EditorLayout, so a pointer aims at its printed legend and the films must be rendered again when
 * a label moves. The continuous gain knobs instead spread their frames evenly over a sweep through
 * sweepAngle(). skirt(), knurls() and goldCap() build a knob from the outside in, and the pointer
 * is drawn after them so that it stays on top.
 */
#include "tools/imagegen/KnobArt.h"

#include "tools/imagegen/Palette.h"

#include <cmath>

using EditorLayout::Rect;

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Indexed by knob position in step with EqStrip::kBandLabels, so the three band lists need an
// entry for each of the kBandPositions positions. A change in order here changes what a position
// is labelled.
const char* const kHighLegends[] = {"OFF", "28k", "24k", "20k", "17.5k", "14k", "12k", "10k", "8.2k", "6.8k"};
const char* const kMidLegends[] = {"OFF", "5.6k", "4.6k", "3.8k", "3k", "2.5k", "1.8k", "1.2k", "800", "680"};
const char* const kLowLegends[] = {"OFF", "550", "430", "370", "300", "200", "120", "82", "63", "33"};
// The same pairing for DriveStrip::kHighPassLabels: one entry for each of the kHighPassPositions
// positions.
const char* const kHighPassLegends[] = {"OFF", "20",  "30",  "50",  "70",  "100",
                                        "140", "200", "280", "400", "560", "800"};

constexpr double kLegendSize = 9.0;
// Lies beyond the ring sprite, whose half width is 35.5, so the ring does not cover the dots at
// its sides.
constexpr double kBandTickRadius = 37.5;

// Angle from a centre towards a point, clockwise from straight up, in [0, 360).
double angleTowards(const EditorLayout::Point& centre, const EditorLayout::Point& to)
{
    // Passing the horizontal distance first, and the vertical one measured upwards, makes zero
    // point up and angles grow clockwise. A point directly to the right gives 90; one directly to
    // the left gives -90, which becomes 270 below.
    double a = std::atan2(to.x - centre.x, centre.y - to.y) * 180.0 / kPi;
    return a < 0 ? a + 360.0 : a;
}

// Centre of a band knob's sprite in knob coordinates.
EditorLayout::Point bandCentre()
{
    // The rectangle is moved to the origin because the label rectangles are relative to the knob's
    // corner as well. The high knob stands for all three bands, so they must share its size.
    const Rect knob{0, 0, EditorLayout::EqStrip::kHighKnob.width(),
                    EditorLayout::EqStrip::kHighKnob.height()};
    return EditorLayout::EqStrip::spriteRect(knob).centre();
}

EditorLayout::Point highPassCentre()
{
    const Rect knob{0, 0, EditorLayout::DriveStrip::kHighPassKnob.width(),
                    EditorLayout::DriveStrip::kHighPassKnob.height()};
    return EditorLayout::DriveStrip::spriteRect(knob).centre();
}

// Knurled edge of a rotating skirt: ridges between radii r0 and r1, turned with the knob.
void knurls(Painter& p, double c, double r0, double r1, int count, double turn)
{
    for (int i = 0; i < count; ++i)
    {
        // Light and dark lines alternate: with a count of 40 the light ones are 9 degrees apart,
        // and a dark one follows 4.5 degrees after each. Adding `turn` makes the ridges rotate
        // with the pointer.
        const double a = turn + 360.0 * i / count;
        p.strokeLine(polarX(c, r0, a), polarY(c, r0, a), polarX(c, r1, a), polarY(c, r1, a), 1.0,
                     Colour{1, 1, 1, 0.10});
        const double b = a + 180.0 / count;
        p.strokeLine(polarX(c, r0, b), polarY(c, r0, b), polarX(c, r1, b), polarY(c, r1, b), 1.0,
                     Colour{0, 0, 0, 0.45});
    }
}

// A dark skirt with a soft top-left sheen and a drop shadow.
void skirt(Painter& p, double c, double r)
{
    p.fillCircle(c + 0.3, c + 1.3, r + 0.8, Colour{0, 0, 0, 0.45});
    p.fillShadedCircle(c, c, r, Palette::kKnobEdge, Palette::kKnobBlack);
}

// A gold cap with machined rings and a highlight.
void goldCap(Painter& p, double c, double r)
{
    p.fillCircle(c + 0.2, c + 1.0, r + 0.6, Colour{0, 0, 0, 0.55});
    p.fillShadedCircle(c, c, r, Palette::kGoldLight, Palette::kGoldDark);
    // Rings begin at 30 percent of the radius and stop short of the rim. A cap of 18.6 gets six of
    // them, from 5.58 to 16.58.
    for (double rr = r * 0.3; rr < r - 1; rr += 2.2)
    {
        cairo_new_sub_path(p.cr());
        cairo_arc(p.cr(), c, c, rr, 0, 2 * kPi);
        p.setColour(Colour{1, 1, 1, 0.06});
        cairo_set_line_width(p.cr(), 0.8);
        cairo_stroke(p.cr());
    }
    cairo_new_sub_path(p.cr());
    // A stroke 0.8 wide, centred 0.4 inside the edge, ends exactly at the cap's radius.
    cairo_arc(p.cr(), c, c, r - 0.4, 0, 2 * kPi);
    p.setColour(Colour::hex(0x5a4410, 0.9));
    cairo_set_line_width(p.cr(), 0.8);
    cairo_stroke(p.cr());
}

const char* const* legendsOf(KnobArt::Band band)
{
    switch (band)
    {
    case KnobArt::Band::High:
        return kHighLegends;
    case KnobArt::Band::Mid:
        return kMidLegends;
    default:
        return kLowLegends;
    }
}

// One legend centred in its label rectangle; lit legends glow and sit on a faint backlight.
void legend(Painter& p, const Rect& r, const char* text, bool lit)
{
    const auto c = r.centre();
    if (!lit)
    {
        p.text(text, c.x, c.y, kLegendSize, Font::NarrowBold, Palette::kLegend);
        return;
    }
    p.fillRoundRect(r.left + 1, r.top + 1, r.width() - 2, r.height() - 2, 3,
                    Palette::kLitGlow.withAlpha(0.16));
    // Eight faint copies, 0.8 pixels apart around the centre, add up to a halo. The sharp text has
    // to come last to stay readable on top of them.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0)
                p.text(text, c.x + dx * 0.8, c.y + dy * 0.8, kLegendSize, Font::NarrowBold,
                       Palette::kLitGlow.withAlpha(0.22));
    p.text(text, c.x, c.y, kLegendSize, Font::NarrowBold, Palette::kLit);
}

// A position dot printed on the plate.
void tick(Painter& p, double cx, double cy, double r, double angle)
{
    p.fillCircle(polarX(cx, r, angle), polarY(cy, r, angle), 1.2, Palette::kLegendDim);
}
} // namespace

// `position` indexes the label table without a check, so it must lie between 0 and kBandPositions
// - 1.
double KnobArt::bandAngle(int position)
{
    return angleTowards(bandCentre(), EditorLayout::EqStrip::kBandLabels[position].centre());
}

double KnobArt::ringFrameAngle(int frame)
{
    const int last = EditorLayout::EqStrip::kBandPositions - 1;
    // Frames beyond the last position continue in steps of 15 degrees. With ten positions, frame
    // 18 is the last legend and frame 20 is 30 degrees past it. This test must come first, since
    // frame 19 would otherwise read a label beyond the end of the table.
    if (frame >= 2 * last) return bandAngle(last) + 15.0 * (frame - 2 * last);
    // Even frames rest on a legend (frame 6 is position 3) and odd ones lie halfway to the next,
    // giving the turning knob a step in between.
    if (frame % 2 == 0) return bandAngle(frame / 2);
    // A plain average is right only while neighbouring angles do not straddle straight up: 350 and
    // 10 would give 180 instead of 0.
    return (bandAngle(frame / 2) + bandAngle(frame / 2 + 1)) / 2;
}

// Used directly as the frame angle: the high-pass film has one frame per position and none in
// between.
double KnobArt::highPassAngle(int position)
{
    return angleTowards(highPassCentre(), EditorLayout::DriveStrip::kHighPassLabels[position].centre());
}

RgbaImage KnobArt::bandRing()
{
    // The same size as in bandGain(), so the ring and the cap share a centre at 35.5 and line up
    // when laid over each other.
    const int size = 71;
    return filmstrip(size, size, EditorLayout::EqStrip::kRingFrames,
                     [&](Painter& p, int frame)
                     {
                         const double c = size / 2.0, angle = ringFrameAngle(frame);
                         skirt(p, c, 34);
                         knurls(p, c, 30.5, 34, 40, angle);
                         // A bevelled inner face between the knurls and the gain cap.
                         cairo_new_sub_path(p.cr());
                         cairo_arc(p.cr(), c, c, 29.5, 0, 2 * kPi);
                         p.setColour(Colour{1, 1, 1, 0.10});
                         cairo_set_line_width(p.cr(), 1.0);
                         cairo_stroke(p.cr());
                         // Pointer: a cream bar with a dark outline, reading against both the ring and the
                         // plate.
                         const double x0 = polarX(c, 23.5, angle), y0 = polarY(c, 23.5, angle);
                         const double x1 = polarX(c, 33.2, angle), y1 = polarY(c, 33.2, angle);
                         // The dark line is 1.8 wider than the cream one above it, which leaves an
                         // outline of 0.9 on either side.
                         p.strokeLine(x0, y0, x1, y1, 4.2, Colour{0, 0, 0, 0.7});
                         p.strokeLine(x0, y0, x1, y1, 2.4, Palette::kPointer);
                     });
}

RgbaImage KnobArt::bandGain()
{
    const int size = 71;
    const int frames = EditorLayout::EqStrip::kGainFrames;
    return filmstrip(size, size, frames,
                     [&](Painter& p, int frame)
                     {
                         // Dividing by frames - 1 makes the first frame 0 and the last 1. With 129
                         // frames, frame 64 is exactly 0.5, so the middle setting has a frame of
                         // its own. The cast prevents an integer division.
                         const double c = size / 2.0, angle = sweepAngle(frame / double(frames - 1));
                         // Groove between ring and cap, with the gain track and the lit arc from 0 dB.
                         p.fillCircle(c, c, 22.8, Palette::kWell);
                         p.strokeArc(c, c, 21.2, -150, 150, 1.6, Palette::kLitGlow.withAlpha(0.14));
                         // Near the centre the arc would be only a speck, so nothing is lit within
                         // half a degree of it. A negative angle lights the left side.
                         if (std::fabs(angle) > 0.5) p.strokeArc(c, c, 21.2, 0, angle, 2.0, Palette::kLit);
                         p.strokeLine(c, c - 22.6, c, c - 19.6, 1.0, Palette::kLegendDim);
                         goldCap(p, c, 18.6);
                         const double x0 = polarX(c, 5.0, angle), y0 = polarY(c, 5.0, angle);
                         const double x1 = polarX(c, 16.8, angle), y1 = polarY(c, 16.8, angle);
                         p.strokeLine(x0, y0, x1, y1, 2.4, Colour::hex(0x2b2008));
                     });
}

RgbaImage KnobArt::gainKnob()
{
    const int size = 82;
    // An odd count, so that frame 50 falls exactly on the middle of the range.
    const int frames = 101;
    return filmstrip(size, size, frames,
                     [&](Painter& p, int frame)
                     {
                         const double c = size / 2.0, t = frame / double(frames - 1), angle = sweepAngle(t);
                         p.strokeArc(c, c, 33.5, -150, 150, 2.0, Palette::kLitGlow.withAlpha(0.12));
                         // At radius 33.5 the arc lies outside the skirt and its shadow, so the
                         // knob painted next leaves it visible.
                         if (std::fabs(angle) > 0.5) p.strokeArc(c, c, 33.5, 0, angle, 2.4, Palette::kLit);
                         skirt(p, c, 30);
                         knurls(p, c, 26.5, 30, 48, angle);
                         goldCap(p, c, 20.5);
                         const double xs = polarX(c, 21.5, angle), ys = polarY(c, 21.5, angle);
                         const double xe = polarX(c, 29.2, angle), ye = polarY(c, 29.2, angle);
                         p.strokeLine(xs, ys, xe, ye, 4.4, Colour{0, 0, 0, 0.7});
                         p.strokeLine(xs, ys, xe, ye, 2.6, Palette::kPointer);
                         // A second mark on the gold cap continues the line of the skirt's pointer
                         // towards the centre.
                         p.strokeLine(polarX(c, 6, angle), polarY(c, 6, angle), polarX(c, 18.5, angle),
                                      polarY(c, 18.5, angle), 2.6, Colour::hex(0x2b2008));
                     });
}

RgbaImage KnobArt::highPassKnob()
{
    const int size = 82;
    return filmstrip(size, size, EditorLayout::DriveStrip::kHighPassPositions,
                     [&](Painter& p, int frame)
                     {
                         const double c = size / 2.0, angle = highPassAngle(frame);
                         // A smaller skirt than the gain knob's 30 in a tile of the same size; the
                         // position dots on the plate sit at radius 28.5, outside it.
                         skirt(p, c, 24);
                         knurls(p, c, 21, 24, 36, angle);
                         goldCap(p, c, 15);
                         const double xs = polarX(c, 15.5, angle), ys = polarY(c, 15.5, angle);
                         const double xe = polarX(c, 23.4, angle), ye = polarY(c, 23.4, angle);
                         p.strokeLine(xs, ys, xe, ye, 4.4, Colour{0, 0, 0, 0.7});
                         p.strokeLine(xs, ys, xe, ye, 2.6, Palette::kPointer);
                         p.strokeLine(polarX(c, 4, angle), polarY(c, 4, angle), polarX(c, 13.5, angle),
                                      polarY(c, 13.5, angle), 2.4, Colour::hex(0x2b2008));
                     });
}

// x and y are the knob's top-left corner in the target picture, which is why the label rectangles
// and the centre are both offset by them.
void KnobArt::drawBandLegends(Painter& p, double x, double y, Band band, bool lit)
{
    const char* const* texts = legendsOf(band);
    const auto centre = bandCentre();
    for (int k = 0; k < EditorLayout::EqStrip::kBandPositions; ++k)
    {
        // The dots belong to the unlit printing only, so a lit overlay holds just the glowing
        // legends.
        if (!lit) tick(p, x + centre.x, y + centre.y, kBandTickRadius, bandAngle(k));
        legend(p, EditorLayout::EqStrip::kBandLabels[k].offset(x, y), texts[k], lit);
    }
}

void KnobArt::drawHighPassLegends(Painter& p, double x, double y, bool lit)
{
    const auto centre = highPassCentre();
    for (int k = 0; k < EditorLayout::DriveStrip::kHighPassPositions; ++k)
    {
        if (!lit) tick(p, x + centre.x, y + centre.y, 28.5, highPassAngle(k));
        legend(p, EditorLayout::DriveStrip::kHighPassLabels[k].offset(x, y), kHighPassLegends[k], lit);
    }
}

// `knob` is given in the coordinates of the target picture, so no separate offset is needed here.
void KnobArt::drawGainScale(Painter& p, const Rect& knob)
{
    const auto c = EditorLayout::DriveStrip::spriteRect(knob).centre();
    for (int i = 0; i <= 8; ++i)
    {
        const double a = sweepAngle(i / 8.0);
        // Of the nine ticks, numbers 0, 4 and 8 are longer and brighter: the two ends and the
        // middle, where the three figures stand.
        const bool major = i % 4 == 0;
        const double r1 = major ? 40.5 : 39.0;
        p.strokeLine(polarX(c.x, 36.5, a), polarY(c.y, 36.5, a), polarX(c.x, r1, a), polarY(c.y, r1, a),
                     major ? 1.6 : 1.1, major ? Palette::kLegend : Palette::kLegendDim);
    }
    p.text("0", c.x, c.y - 46, 8.5, Font::NarrowBold, Palette::kLegend);
    // Placed at the angles where the gain knob's track ends, then moved 3 pixels outwards to clear
    // the ticks.
    p.text("-16", polarX(c.x, 47, -150) - 3, polarY(c.y, 47, -150), 8.5, Font::NarrowBold, Palette::kLegend);
    p.text("+16", polarX(c.x, 47, 150) + 3, polarY(c.y, 47, 150), 8.5, Font::NarrowBold, Palette::kLegend);
}

RgbaImage KnobArt::bandLabels(Band band)
{
    const auto& knob = EditorLayout::EqStrip::kHighKnob;
    // The overlay is as large as the knob control, not its sprite, because the legends lie around
    // the sprite. Drawing at 0, 0 keeps them in the control's own coordinates.
    Painter p(static_cast<int>(knob.width()), static_cast<int>(knob.height()));
    drawBandLegends(p, 0, 0, band, true);
    return p.image(true);
}

RgbaImage KnobArt::highPassLabels()
{
    const auto& knob = EditorLayout::DriveStrip::kHighPassKnob;
    // Sized from the control as in bandLabels(), so the overlay lines up with the legends printed
    // on the plate when placed at the knob's corner.
    Painter p(static_cast<int>(knob.width()), static_cast<int>(knob.height()));
    drawHighPassLegends(p, 0, 0, true);
    return p.image(true);
}
