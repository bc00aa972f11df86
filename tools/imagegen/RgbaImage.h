#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A picture in straight (not premultiplied) 8-bit RGBA, rows top to bottom. `alpha` false means the
// picture is opaque and is stored without an alpha channel.
struct RgbaImage
{
    int width = 0;
    int height = 0;
    bool alpha = true;
    std::vector<std::uint8_t> pixels; // width * height * 4 bytes

    // Pointer to the four bytes of pixel (x, y).
    const std::uint8_t* at(int x, int y) const
    {
        return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};
