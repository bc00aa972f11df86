#pragma once

#include <cstddef>

// One compiled-in PNG file: its image id and bytes. The table is generated at build time from
// editor/images/<id>.png, sorted by id.
struct EmbeddedImage
{
    int id;
    const unsigned char* data;
    std::size_t size;
};

extern const EmbeddedImage kEmbeddedImages[];
extern const std::size_t kEmbeddedImageCount;
