#pragma once

#include "tools/imagegen/Painter.h"
#include "tools/imagegen/RgbaImage.h"

#include <string>

// Buttons, lamps, LEDs and switches. Frame meanings follow the controls that draw them: strip buttons
// off / on / on while the effect is off; two-state buttons off / on; kick buttons normal / under the
// pointer / pressed; the rocker normal / pointer left / pointer right / left pressed / right pressed.
class ControlArt
{
  public:
    // Where the lamp of a main-panel button sits inside its 44 x 36 tile (the bypass buttons show
    // only the top 22 rows of a tile, so the lamp stays within them).
    static constexpr double kTileLampLeft = 4, kTileLampTop = 3, kTileLampWidth = 36, kTileLampHeight = 16;

    // A channel-strip push button with a lamp and a one- or two-line legend; `capWidth` is the width
    // of the control that shows it (at most the image width).
    static RgbaImage stripButton(int width, int frameHeight, int capWidth, const std::string& line1,
                                 const std::string& line2);
    // The main panel's illuminated button (two frames of 44 x 36).
    static RgbaImage panelLamp();
    // A round LED, off and on (two frames of 21 x 22).
    static RgbaImage led();
    // The power rocker, off and on (two frames of 49 x 76).
    static RgbaImage powerRocker();
    // The channel-mode selector: five frames of 47 x 92, one per position.
    static RgbaImage channelModeSwitch();
    // Draws the channel-mode selector with position `lit` lit (-1: none, as on the plate when unpowered).
    static void drawChannelModes(Painter& p, double x, double y, int lit);
    // The main panel's info button: three frames of 46 x 19.
    static RgbaImage infoButton();

    enum class Glyph
    {
        Manual,
        Load,
        Save
    };
    // A small program-bar button: three frames of w x h with a glyph or a legend.
    static RgbaImage barGlyphButton(int w, int h, Glyph glyph);
    static RgbaImage barTextButton(int w, int h, const std::string& legend);
    // The program rocker: five frames of 31 x 14.
    static RgbaImage programRocker();
};
