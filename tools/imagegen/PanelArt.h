#pragma once

#include "tools/imagegen/Painter.h"
#include "tools/imagegen/RgbaImage.h"

// Plates and backgrounds: the strips, the separator, the main panel, the editor background with the
// program bar, the channel label and the spare pictures.
class PanelArt
{
  public:
    // A strip plate without markings (125 x 448).
    static RgbaImage blankStrip();
    // The equaliser strip (125 x 448, opaque).
    static RgbaImage eqStrip();
    // The drive strip (125 x 448).
    static RgbaImage driveStrip();
    // The separator between the channels (13 x 448).
    static RgbaImage separator();
    // The main panel's plate (89 x 487) with every legend; the channel-mode selector drawn unlit.
    static RgbaImage mainPanel();
    // The whole editor's background (940 x 505) with the side lettering and the program bar.
    static RgbaImage editorBackground();
    // The program bar strip alone (394 x 16).
    static RgbaImage programBarStrip();
    // The channel label: six rows of 771 x 32 (layout classes, then the same in mid/side).
    static RgbaImage channelLabel();
    // Spare pictures: an editor background with the main panel's LEDs and switch drawn in (394 x 480),
    // a main-panel plate with its LED and switch (89 x 462), and the side lettering (19 x 297).
    static RgbaImage spareEditorBackground();
    static RgbaImage spareMainPanel();
    static RgbaImage lettering();
};
