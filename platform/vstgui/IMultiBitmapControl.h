// A control whose bitmap is a film strip: frames of heightOfOneImage pixels stacked top to bottom.
#pragma once

#include "platform/vstgui/VSTGUITypes.h"

namespace VSTGUI
{

class IMultiBitmapControl
{
  public:
    virtual ~IMultiBitmapControl() = default;
    virtual void setHeightOfOneImage(const CCoord& height) { heightOfOneImage = height; }
    virtual void setNumSubPixmaps(int32 n) { subPixmaps = n; }
    virtual int32 getNumSubPixmaps() const { return subPixmaps; }

  protected:
    CCoord heightOfOneImage = 0;
    int32 subPixmaps = 0;
};

} // namespace VSTGUI
