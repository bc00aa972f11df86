#pragma once

#include "tools/imagegen/RgbaImage.h"

#include <map>
#include <string>

// Contact sheets of the art for looking at it: each film with its frames side by side, and the whole
// editor assembled from the images at the positions the panels use, in each of the four layouts.
class ArtPreview
{
  public:
    // Writes <dir>/<id>.png for every image and <dir>/editor-layout<N>.png; false when a file cannot
    // be written. `images` maps ids to rendered images.
    static bool write(const std::map<int, RgbaImage>& images, const std::string& dir);

    // The editor in layout `layout` (0 to 3) with a set of sample values, powered or not.
    static RgbaImage editor(const std::map<int, RgbaImage>& images, int layout, bool powered);
    // Part of an image enlarged `scale` times without smoothing.
    static RgbaImage zoom(const RgbaImage& image, int x, int y, int w, int h, int scale);
    // One film laid out as a grid of frames, enlarged when small.
    static RgbaImage sheet(const RgbaImage& image, int frames);
};
