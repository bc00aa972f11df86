// A colour of four 8-bit channels; alpha 0 is fully transparent, 255 opaque.
#pragma once

#include <cstdint>

namespace VSTGUI
{

// Compares colours channel by channel, alpha included, with no special case for transparency:
// kTransparentCColor (white, alpha 0) differs from CColor(0, 0, 0, 0) although both are invisible.
// A default-constructed colour is opaque black and so equals kBlackCColor.
struct CColor
{
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;

    constexpr CColor() = default;
    constexpr CColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : red(r), green(g), blue(b), alpha(a)
    {
    }
    constexpr bool operator==(const CColor& o) const
    {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
    constexpr bool operator!=(const CColor& o) const { return !(*this == o); }
};

constexpr CColor kBlackCColor(0, 0, 0, 255);
constexpr CColor kWhiteCColor(255, 255, 255, 255);
constexpr CColor kGreyCColor(127, 127, 127, 255);
constexpr CColor kTransparentCColor(255, 255, 255, 0);

} // namespace VSTGUI
