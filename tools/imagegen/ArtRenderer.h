#pragma once

#include "tools/imagegen/RgbaImage.h"

#include <vector>

// The catalogue of compiled-in images and the renderer that paints each of them.
class ArtRenderer
{
  public:
    struct Entry
    {
        int id;
        int width;
        int height;
        int frames; // stacked vertically, each height / frames pixels high
        bool alpha; // false: stored as RGB without alpha
        const char* what;
    };

    // Every image the editor uses, in id order.
    static const std::vector<Entry>& catalogue();
    // The entry of an id, or null.
    static const Entry* find(int id);
    // Paints image `id`; an empty image (width 0) for an unknown id.
    static RgbaImage render(int id);
};
