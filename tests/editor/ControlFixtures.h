// Film strips whose frames can be told apart by their colour, and a frame with a known background,
// so that a test reads which frame a control drew from one pixel.
#pragma once

#include "tests/platform/vstgui/ToolkitFixtures.h"

namespace control_test
{

// The solid colour of frame i (i < 256): red i, green 255 - i, blue 100.
VSTGUI::CColor frameColour(int i);
// The frame index a pixel shows, or -1 when it is no frame colour (the background, a blend).
int frameOf(const VSTGUI::CColor& c);
// A film strip of `frames` frames of width x frameHeight in the frame colours (the caller's reference).
VSTGUI::CBitmap* indexedFilm(int width, int frameHeight, int frames);
// A bitmap of one colour.
VSTGUI::CBitmap* solidBitmap(int width, int height, const VSTGUI::CColor& colour);

constexpr VSTGUI::CColor kBackdrop(0, 0, 255, 255);

// An offscreen frame painted kBackdrop where no view draws.
class ControlFixture : public toolkit_test::OffscreenFixture
{
  public:
    explicit ControlFixture(const VSTGUI::CRect& size = VSTGUI::CRect(0, 0, 200, 200));
    // Repaints everything and returns the pixel at (x, y).
    VSTGUI::CColor pixelAfterRender(int x, int y);
    // Repaints everything and returns the frame index shown at (x, y).
    int frameAt(int x, int y) { return frameOf(pixelAfterRender(x, y)); }
};

} // namespace control_test
