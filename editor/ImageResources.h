#pragma once

#include <cstddef>

// The bytes of the PNG file compiled in for image `id`, with their count stored in *length; null and
// 0 for an id without an image. The bytes live as long as the library. length may be null.
const unsigned char* imageResourceData(int id, std::size_t* length);
