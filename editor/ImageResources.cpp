/*
 * Maps an image id to its PNG bytes by a front-to-back scan of the generated table, returning the
 * table's own pointer, not a copy.
 */
#include "editor/ImageResources.h"

#include "editor/ImageResourceTable.h"

const unsigned char* imageResourceData(int id, std::size_t* length)
{
    for (std::size_t i = 0; i < kEmbeddedImageCount; ++i)
    {
        if (kEmbeddedImages[i].id == id)
        {
            if (length) *length = kEmbeddedImages[i].size;
            return kEmbeddedImages[i].data;
        }
    }
    if (length) *length = 0;
    return nullptr;
}
