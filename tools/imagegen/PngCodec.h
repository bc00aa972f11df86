#pragma once

#include "tools/imagegen/RgbaImage.h"

#include <cstdint>
#include <vector>

// PNG encoding and decoding with libpng. Encoding writes 8-bit RGBA (or 8-bit RGB for an opaque
// image) with fixed settings and no time or text chunks, so the same image gives the same bytes.
class PngCodec
{
  public:
    // The PNG file of an image.
    static std::vector<std::uint8_t> encode(const RgbaImage& image);

    // Decodes PNG bytes into straight RGBA; false when the bytes are no PNG. `image.alpha` tells
    // whether the file had an alpha channel.
    static bool decode(const std::vector<std::uint8_t>& bytes, RgbaImage& image);
};
