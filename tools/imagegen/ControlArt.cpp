/*
 * Paints push buttons, lamps, an LED and rockers as vertical films, one frame per visual state.
 * Each public function that returns an image hands a lambda to frames(), which turns the frame
 * index into flags such as pressed, lit or under the pointer and then draws that state from
 * scratch. Shapes go down from back to front: shadow or well, body, tint or glow, then lamp and
 * legend, so reordering calls changes what covers what. lampWindow() is shared by the strip and
 * main-panel buttons, barCap() and barInk() by the small program-bar buttons. Raw cairo calls are
 * used where a path is needed, and they depend on the colour set on the context beforehand.
 */
#include "tools/imagegen/ControlArt.h"

#include "tools/imagegen/Palette.h"

#include <cmath>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Dim is the lamp of a strip button that is switched on while its effect is off; it uses the unlit
// drawing with a different base colour.
enum class Lamp
{
    Off,
    Dim,
    On
};

// A lamp window: smoked glass when off, amber when lit, with a glow that spills over the bezel.
void lampWindow(Painter& p, double x, double y, double w, double h, double radius, Lamp state)
{
    // The bezel reaches one pixel beyond the given rectangle on all sides, so callers must leave
    // that margin free.
    p.fillRoundRect(x - 1, y - 1, w + 2, h + 2, radius + 1, Colour::hex(0x0b0a09));
    if (state == Lamp::On)
    {
        p.fillRoundRectGradient(x, y, w, h, radius, Colour::hex(0xffe3a0), Colour::hex(0xff9a18));
        // A pale reflection over the top 40 percent of the glass: 2 pixels on a lamp 5 high.
        p.fillRoundRect(x + 1, y + 0.5, w - 2, h * 0.4, radius, Colour{1, 1, 1, 0.28});
    }
    else
    {
        const Colour base = state == Lamp::Dim ? Palette::kLampDim : Palette::kLampOff;
        p.fillRoundRectGradient(x, y, w, h, radius, base.mix(Colour{1, 1, 1, 1}, 0.10),
                                base.mix(Colour{0, 0, 0, 1}, 0.35));
        p.fillRoundRect(x + 1, y + 0.5, w - 2, h * 0.4, radius, Colour{1, 1, 1, 0.07});
    }
}

// Stacks frames drawn by `draw` (frame index) into one film.
template <class Draw> RgbaImage frames(int w, int h, int count, Draw draw)
{
    // The callbacks draw from the frame's own top-left corner whatever the index is, so they must
    // not add an offset for the frame's place in the film.
    return filmstrip(w, h, count, draw);
}
} // namespace

RgbaImage ControlArt::stripButton(int width, int frameHeight, int capWidth, const std::string& line1,
                                  const std::string& line2)
{
    return frames(width, frameHeight, 3,
                  [&](Painter& p, int frame)
                  {
                      // Frames 1 and 2 both show the button down, because both mean it is switched
                      // on; only the lamp tells them apart.
                      const bool pressed = frame != 0;
                      const Lamp lamp = frame == 1 ? Lamp::On : (frame == 2 ? Lamp::Dim : Lamp::Off);
                      const double h = frameHeight, w = capWidth;
                      // Recessed well, then the cap; a pressed cap sits one pixel lower and darker.
                      p.fillRoundRect(1, 1, w - 2, h - 2, 4, Palette::kWell);
                      p.fillRoundRect(1.5, h - 3, w - 3, 1.5, 1, Colour{1, 1, 1, 0.08});
                      const double press = pressed ? 1.0 : 0.0;
                      // The raised cap has 3 pixels of the frame above it and 4 below. Pressing
                      // moves it down by one, to 4 above and 3 below, so it stays inside the well,
                      // whose edge is one pixel in from the frame.
                      const double cx = 3.5, cy = 3.0 + press, cw = w - 7, ch = h - 7;
                      // Only a raised cap casts a shadow; its absence helps the pressed frames
                      // look sunk.
                      if (!pressed) p.fillRoundRect(cx, cy + 1.5, cw, ch, 3, Colour{0, 0, 0, 0.6});
                      p.fillRoundRectGradient(cx, cy, cw, ch, 3,
                                              pressed ? Colour::hex(0x4e4c47) : Colour::hex(0x66635c),
                                              pressed ? Colour::hex(0x34322f) : Colour::hex(0x3e3c38));
                      p.fillRect(cx + 2, cy + 0.5, cw - 4, 1, Colour{1, 1, 1, pressed ? 0.08 : 0.18});
                      // The limit of 40 separates the two button sizes in the catalogue: frames 54
                      // high get the 5-pixel lamp and wider line spacing, frames 34 high the
                      // compact version.
                      const double lampH = frameHeight > 40 ? 5 : 4;
                      lampWindow(p, cx + 3, cy + 3, cw - 6, lampH, 1.5, lamp);
                      // The legend is centred in what the lamp leaves free. For a raised cap in a
                      // frame of 54, the space runs from 11 to 49, so the middle is 30 and two
                      // lines sit at 24.5 and 35.5. Both bounds derive from cy, so the text moves
                      // down with a pressed cap.
                      const double textTop = cy + 3 + lampH, textBottom = cy + ch - 1;
                      const Colour ink = Palette::kLegend;
                      if (line2.empty())
                      {
                          p.text(line1, cx + cw / 2, (textTop + textBottom) / 2, 9, Font::NarrowBold, ink);
                      }
                      else
                      {
                          const double mid = (textTop + textBottom) / 2, gap = frameHeight > 40 ? 5.5 : 4.6;
                          p.text(line1, cx + cw / 2, mid - gap, 8.5, Font::NarrowBold, ink);
                          p.text(line2, cx + cw / 2, mid + gap, 8.5, Font::NarrowBold, ink);
                      }
                  });
}

RgbaImage ControlArt::panelLamp()
{
    return frames(44, 36, 2,
                  [&](Painter& p, int frame)
                  {
                      // The lamp sits in the upper part of the tile. With its surround and shadow
                      // it ends at row 21.5, inside the 22 rows that the bypass buttons show.
                      const double x = kTileLampLeft, y = kTileLampTop, w = kTileLampWidth,
                                   h = kTileLampHeight;
                      p.fillRoundRect(x - 2.5, y - 2.0, w + 5, h + 4.5, 4, Colour{0, 0, 0, 0.5});
                      p.fillRoundRectGradient(x - 2, y - 2, w + 4, h + 4, 3.5, Colour::hex(0x77746c),
                                              Colour::hex(0x2e2c29));
                      // The glow goes on before the lamp window, so it lights the surround while
                      // the window keeps its own colours.
                      if (frame == 1)
                          p.glow(x + w / 2, y + h / 2, w * 0.75, Palette::kLitGlow.withAlpha(0.25));
                      lampWindow(p, x, y, w, h, 2.5, frame == 1 ? Lamp::On : Lamp::Off);
                  });
}

RgbaImage ControlArt::led()
{
    return frames(21, 22, 2,
                  [&](Painter& p, int frame)
                  {
                      // Half of the 21 x 22 frame, so the LED is centred. The circles shrink from
                      // the metal ring (8.2) through the dark recess (6.2) to the lens (5.4), and
                      // each leaves a rim of the one before.
                      const double cx = 10.5, cy = 11;
                      p.fillCircle(cx, cy + 0.8, 8.6, Colour{0, 0, 0, 0.5});
                      p.fillShadedCircle(cx, cy, 8.2, Colour::hex(0xd8d4ca), Colour::hex(0x4a4843));
                      p.fillCircle(cx, cy, 6.2, Colour::hex(0x0e0d0c));
                      if (frame == 1)
                      {
                          // The radius of 10.5 just reaches the left and right edges of the frame.
                          // Painted over ring and recess but under the lens, the glow makes the
                          // metal pick up the light.
                          p.glow(cx, cy, 10.5, Colour::hex(0xff6a20, 0.55));
                          p.fillShadedCircle(cx, cy, 5.4, Colour::hex(0xfff0c0), Colour::hex(0xff4a10));
                      }
                      else
                      {
                          p.fillShadedCircle(cx, cy, 5.4, Colour::hex(0x7a3020), Colour::hex(0x2a0c06));
                      }
                      // The reflection sits up and to the left of the centre and is stronger when
                      // lit.
                      p.fillCircle(cx - 1.8, cy - 2.0, 1.5, Colour{1, 1, 1, frame == 1 ? 0.75 : 0.35});
                  });
}

RgbaImage ControlArt::powerRocker()
{
    return frames(49, 76, 2,
                  [&](Painter& p, int frame)
                  {
                      const bool on = frame == 1;
                      // Bezel.
                      p.fillRoundRect(5.5, 4.5, 39, 69, 6, Colour{0, 0, 0, 0.55});
                      p.fillRoundRectGradient(5, 3, 39, 69, 6, Colour::hex(0x5c5a55), Colour::hex(0x1e1d1b));
                      p.fillRoundRect(8, 6, 33, 63, 4, Colour::hex(0x0a0a09));
                      // Rocker body: the pressed half is lower (darker), the raised half catches the light.
                      const Colour bodyTop = on ? Colour::hex(0xc02a10) : Colour::hex(0x4a1a10);
                      const Colour bodyBottom = on ? Colour::hex(0x701406) : Colour::hex(0x26100a);
                      // The body spans 9.5 to 39.5 across and 7.5 to 67.5 down, so its centre is
                      // (24.5, 37.5); the glow, the seam and both marks are placed from that
                      // point.
                      p.fillRoundRectGradient(9.5, 7.5, 30, 60, 3, bodyTop, bodyBottom);
                      if (on)
                      {
                          // Painted before the shading, so the pressed half also darkens the glow
                          // that falls on it.
                          p.glow(24.5, 37.5, 30, Colour::hex(0xff5a20, 0.35));
                          // Top (I) pressed in: shade it; bottom raised: highlight.
                          p.fillRoundRect(9.5, 7.5, 30, 29, 3, Colour{0, 0, 0, 0.28});
                          p.fillRoundRect(10.5, 38.5, 28, 3, 1.5, Colour{1, 1, 1, 0.25});
                      }
                      else
                      {
                          // When off, the lower half is the pressed one: it is shaded here, and
                          // the highlight moves to the top edge.
                          p.fillRoundRect(9.5, 38, 30, 29.5, 3, Colour{0, 0, 0, 0.30});
                          p.fillRoundRect(10.5, 8.5, 28, 3, 1.5, Colour{1, 1, 1, 0.16});
                      }
                      // The seam covers the joint between the halves and comes after the shading
                      // so that it has the same strength in both frames.
                      p.fillRect(9.5, 37, 30, 1, Colour{0, 0, 0, 0.6});
                      const Colour ink = on ? Colour::hex(0xffe6c8) : Colour::hex(0xb89888);
                      p.strokeLine(24.5, 15, 24.5, 29, 2.6, ink);
                      // Starts a fresh path; otherwise cairo would draw a line from any current
                      // point to the start of the circle.
                      cairo_new_sub_path(p.cr());
                      cairo_arc(p.cr(), 24.5, 52.5, 6, 0, 2 * kPi);
                      p.setColour(ink);
                      cairo_set_line_width(p.cr(), 2.2);
                      cairo_stroke(p.cr());
                  });
}

// Everything is placed relative to x and y, so the same drawing serves as a film frame and as part
// of a larger picture. A `lit` outside 0 to 4 matches no row and leaves the selector dark.
void ControlArt::drawChannelModes(Painter& p, double x, double y, int lit)
{
    static const char* const kModes[] = {"MID", "LEFT", "STEREO", "RIGHT", "SIDE"};
    // Must agree with the 47 x 92 frames of channelModeSwitch(). Five rows share the height at
    // 18.4 pixels each, which puts their centres at 9.2, 27.6, 46, 64.4 and 82.8.
    const double w = 47, h = 92, row = h / 5;
    p.fillRoundRect(x + 1, y + 1, w - 2, h - 2, 4, Palette::kWell);
    p.fillRoundRect(x + 1.5, y + h - 2.5, w - 3, 1.2, 1, Colour{1, 1, 1, 0.08});
    for (int i = 0; i < 5; ++i)
    {
        const double cy = y + row * i + row / 2;
        const bool on = i == lit;
        const double lx = x + 8.5;
        if (on) p.glow(lx, cy, 7, Palette::kLitGlow.withAlpha(0.5));
        p.fillCircle(lx, cy, 3.2, Colour::hex(0x050505));
        p.fillShadedCircle(lx, cy, 2.5, on ? Colour::hex(0xffe8b0) : Colour::hex(0x5a4628),
                           on ? Colour::hex(0xff9a18) : Colour::hex(0x2a2012));
        // The backlight goes under the legend and starts at x + 14, clear of the small lamp.
        if (on) p.fillRoundRect(x + 14, cy - 6.5, w - 17, 13, 2, Palette::kLitGlow.withAlpha(0.14));
        p.textLeft(kModes[i], x + 15.5, cy, 8.5, Font::NarrowBold, on ? Palette::kLit : Palette::kLegendDim);
    }
}

RgbaImage ControlArt::channelModeSwitch()
{
    // The frame index is the switch position, so the order of the names in kModes fixes the order
    // of the frames.
    return frames(47, 92, 5, [&](Painter& p, int frame) { drawChannelModes(p, 0, 0, frame); });
}

RgbaImage ControlArt::infoButton()
{
    return frames(46, 19, 3,
                  [&](Painter& p, int frame)
                  {
                      // The pressed frame counts as hovered too, so it keeps the tint and lit
                      // legend while the cap and text drop by one pixel.
                      const bool hover = frame >= 1, pressed = frame == 2;
                      const double press = pressed ? 1 : 0;
                      p.fillRoundRect(1, 1, 44, 17, 8, Palette::kWell);
                      p.fillRoundRectGradient(2.5, 2.5 + press, 41, 13, 6.5,
                                              pressed ? Colour::hex(0x3e3c38) : Colour::hex(0x5e5b55),
                                              pressed ? Colour::hex(0x2c2a27) : Colour::hex(0x393734));
                      if (hover)
                          p.fillRoundRect(2.5, 2.5 + press, 41, 13, 6.5, Palette::kLitGlow.withAlpha(0.12));
                      p.text("INFO", 23, 9 + press, 8.5, Font::Bold,
                             hover ? Palette::kLit : Palette::kLegend);
                  });
}

namespace
{
// The cap of a small program-bar button in one of its three states.
void barCap(Painter& p, double w, double h, int frame)
{
    // Frame 0 is normal, 1 is under the pointer and 2 is pressed. Only frame 1 gets the tint, and
    // the pressed cap is darker, half a pixel lower and without its top highlight.
    const bool pressed = frame == 2;
    p.fillRoundRect(0, 0, w, h, 2.5, Colour::hex(0x0d0c0b));
    p.fillRoundRectGradient(1, 1 + (pressed ? 0.5 : 0), w - 2, h - 2, 2,
                            pressed ? Colour::hex(0x2c2a27) : Colour::hex(0x55524c),
                            pressed ? Colour::hex(0x1f1e1c) : Colour::hex(0x35332f));
    if (frame == 1) p.fillRoundRect(1, 1, w - 2, h - 2, 2, Palette::kLitGlow.withAlpha(0.14));
    if (!pressed) p.fillRect(2, 1.5, w - 4, 0.8, Colour{1, 1, 1, 0.16});
}

// The legend stays lit when pressed, although barCap() drops the tint in that frame.
Colour barInk(int frame)
{
    return frame == 0 ? Palette::kLegend : Palette::kLit;
}
} // namespace

RgbaImage ControlArt::barGlyphButton(int w, int h, Glyph glyph)
{
    // `h` is the height of the whole film, so it should be a multiple of three: 45 gives frames of
    // 15, while the integer division would drop the remainder of any other height.
    return frames(w, h / 3, 3,
                  [&](Painter& p, int frame)
                  {
                      // Dividing before the conversion to double keeps fh equal to the frame
                      // height passed above. The half-pixel shift matches the movement of the cap
                      // in barCap().
                      const double fh = h / 3, cx = w / 2.0, cy = fh / 2.0 + (frame == 2 ? 0.5 : 0);
                      barCap(p, w, fh, frame);
                      const Colour ink = barInk(frame);
                      // Needed by the cairo_fill() calls below; text() and fillRect() are given
                      // the ink directly.
                      p.setColour(ink);
                      switch (glyph)
                      {
                      case Glyph::Manual:
                          p.text("?", cx, cy, 10, Font::Bold, ink);
                          break;
                      case Glyph::Load:
                          // Arrow up out of a tray.
                          cairo_move_to(p.cr(), cx, cy - 4);
                          cairo_line_to(p.cr(), cx + 3, cy - 0.8);
                          cairo_line_to(p.cr(), cx - 3, cy - 0.8);
                          cairo_close_path(p.cr());
                          cairo_fill(p.cr());
                          // The shaft starts 0.2 pixels above the base of the arrowhead, and this
                          // overlap avoids a visible seam. The save arrow does the same from the
                          // other side.
                          p.fillRect(cx - 0.8, cy - 1, 1.6, 3.2, ink);
                          p.fillRect(cx - 3.5, cy + 3, 7, 1.3, ink);
                          break;
                      case Glyph::Save:
                          // Arrow down into a tray.
                          cairo_move_to(p.cr(), cx, cy + 2.2);
                          cairo_line_to(p.cr(), cx + 3, cy - 1);
                          cairo_line_to(p.cr(), cx - 3, cy - 1);
                          cairo_close_path(p.cr());
                          cairo_fill(p.cr());
                          p.fillRect(cx - 0.8, cy - 4.2, 1.6, 3.4, ink);
                          p.fillRect(cx - 3.5, cy + 3, 7, 1.3, ink);
                          break;
                      }
                  });
}

RgbaImage ControlArt::barTextButton(int w, int h, const std::string& legend)
{
    return frames(w, h / 3, 3,
                  [&](Painter& p, int frame)
                  {
                      const double fh = h / 3;
                      barCap(p, w, fh, frame);
                      // Moves down by the same half pixel as the pressed cap.
                      p.text(legend, w / 2.0, fh / 2.0 + (frame == 2 ? 0.5 : 0), 8.5, Font::Bold,
                             barInk(frame));
                  });
}

RgbaImage ControlArt::programRocker()
{
    const int w = 31, h = 14;
    return frames(w, h, 5,
                  [&](Painter& p, int frame)
                  {
                      // -1 stands for the left half, 1 for the right and 0 for neither. A pressed
                      // half also counts as lit, so frames 3 and 4 name the same sides as 1 and 2.
                      const int litSide = frame == 1 || frame == 3 ? -1 : (frame == 2 || frame == 4 ? 1 : 0);
                      const int pressedSide = frame == 3 ? -1 : (frame == 4 ? 1 : 0);
                      p.fillRoundRect(0, 0, w, h, 2.5, Colour::hex(0x0d0c0b));
                      for (int side = -1; side <= 1; side += 2)
                      {
                          // With a width of 31 each half is 14 wide: the left runs from 1 to 15
                          // and the right from 16 to 30, with a one-pixel gap between them.
                          const double x = side < 0 ? 1 : w / 2.0 + 0.5, cw = w / 2.0 - 1.5;
                          const bool pressed = side == pressedSide;
                          p.fillRoundRectGradient(x, 1, cw, h - 2, 2,
                                                  pressed ? Colour::hex(0x2c2a27) : Colour::hex(0x55524c),
                                                  pressed ? Colour::hex(0x1f1e1c) : Colour::hex(0x35332f));
                          // A pressed half shows its state by the darker cap and takes only the
                          // lit ink, as in barCap().
                          if (side == litSide && !pressed)
                              p.fillRoundRect(x, 1, cw, h - 2, 2, Palette::kLitGlow.withAlpha(0.14));
                          const Colour ink = side == litSide ? Palette::kLit : Palette::kLegend;
                          const double cx = x + cw / 2, cy = h / 2.0 + (pressed ? 0.5 : 0);
                          p.setColour(ink);
                          // Multiplying by `side` mirrors the triangle so that it points outwards.
                          // On the left half the centre is 8, so the tip is at 5.4 and the base at
                          // 10.2.
                          cairo_move_to(p.cr(), cx + side * 2.6, cy);
                          cairo_line_to(p.cr(), cx - side * 2.2, cy - 3.4);
                          cairo_line_to(p.cr(), cx - side * 2.2, cy + 3.4);
                          cairo_close_path(p.cr());
                          cairo_fill(p.cr());
                      }
                  });
}
