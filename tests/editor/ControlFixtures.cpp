/*
 * Paints film frames in colours that encode their index and decodes the index from a rendered
 * pixel, so frameColour and frameOf must change together.
 */
#include "tests/editor/ControlFixtures.h"

using namespace VSTGUI;

namespace control_test
{

CColor frameColour(int i)
{
    return CColor(static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 100, 255);
}

int frameOf(const CColor& c)
{
    // Red and green must add up to 255: frame 3 is (3, 252, 100) and gives 3, while kBackdrop
    // fails on its blue.
    if (c.alpha != 255 || c.blue != 100 || c.red + c.green != 255) return -1;
    return c.red;
}

CBitmap* indexedFilm(int width, int frameHeight, int frames)
{
    std::vector<CColor> colours;
    for (int i = 0; i < frames; ++i)
        colours.push_back(frameColour(i));
    return toolkit_test::filmStripBitmap(width, frameHeight, colours);
}

CBitmap* solidBitmap(int width, int height, const CColor& colour)
{
    return toolkit_test::filmStripBitmap(width, height, {colour});
}

ControlFixture::ControlFixture(const CRect& size) : OffscreenFixture(size)
{
    frame->setBackgroundColor(kBackdrop);
}

CColor ControlFixture::pixelAfterRender(int x, int y)
{
    window->renderAll();
    return window->getPixel(x, y);
}

} // namespace control_test
