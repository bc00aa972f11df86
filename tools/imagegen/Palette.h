/*
 * Holds the colours shared by the drawing code as compile-time constants, opaque unless a second
 * argument gives an alpha.
 */
#pragma once

#include "tools/imagegen/Painter.h"

// The faceplate's colours: warm graphite plates, gold caps and accents, amber light.
namespace Palette
{
constexpr Colour kPlateTop = Colour::hex(0x4a4843);
constexpr Colour kPlateBottom = Colour::hex(0x383632);
constexpr Colour kFrameTop = Colour::hex(0x262523);
constexpr Colour kFrameBottom = Colour::hex(0x1c1b19);
// The two bevel colours are translucent because bevel() lays them over a finished plate, whose
// gradient and grain should show through.
constexpr Colour kBevelLight = Colour::hex(0xffffff, 0.16);
constexpr Colour kBevelDark = Colour::hex(0x000000, 0.55);
constexpr Colour kWell = Colour::hex(0x161513);
constexpr Colour kLegend = Colour::hex(0xe2dccb);
constexpr Colour kLegendDim = Colour::hex(0xa39d8f);
constexpr Colour kGold = Colour::hex(0xd6a640);
constexpr Colour kGoldLight = Colour::hex(0xf8df98);
constexpr Colour kGoldDark = Colour::hex(0x8a661c);
constexpr Colour kLit = Colour::hex(0xffc44a);
constexpr Colour kLitGlow = Colour::hex(0xff9c1c);
constexpr Colour kLampOff = Colour::hex(0x3a2e1c);
constexpr Colour kLampDim = Colour::hex(0x6e5424);
constexpr Colour kKnobBlack = Colour::hex(0x1c1c1e);
constexpr Colour kKnobEdge = Colour::hex(0x3c3c40);
constexpr Colour kPointer = Colour::hex(0xf4ecd6);
// PanelArt's name field lightens this towards its top edge and darkens it towards its bottom edge.
constexpr Colour kLcd = Colour::hex(0xd1e3ee);
constexpr Colour kLcdText = Colour::hex(0x242420);
} // namespace Palette
