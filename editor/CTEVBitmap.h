#pragma once

#include "platform/vstgui/CBitmap.h"

// A toolkit bitmap made from one of the PNG images compiled into the library, named by its image id.
// Its size is the image's pixel size; an id without an image gives a blank (transparent) bitmap of
// 400 x 350. It starts with one reference, held by its creator; drawing and destruction are the
// toolkit's. UI thread only: bitmaps made on one thread share that thread's decoded images.
class CTEVBitmap : public VSTGUI::CBitmap
{
  public:
    // Decodes image `id` (or makes the blank bitmap when the library holds no image of that id).
    explicit CTEVBitmap(int id);

    // Decodes every compiled-in image for this thread (an editor opens), so that a layout change that
    // shows a module for the first time decodes nothing.
    static void decodeAllImages();
    // Drops this thread's decoded images (an editor closes); bitmaps still alive keep theirs.
    static void forgetDecodedImages();
};
