#include "editor/CTEVBitmap.h"

#include "editor/ImageResources.h"
#include "platform/vstgui/IPlatformBitmap.h"

#include <cstdint>

namespace
{
constexpr double kBlankWidth = 400;
constexpr double kBlankHeight = 350;
} // namespace

CTEVBitmap::CTEVBitmap(int id) : CBitmap(VSTGUI::CResourceDescription(id))
{
    // The library carries no bitmap resources: whatever the base found for the id is dropped.
    setPlatformBitmap(nullptr);
    std::size_t length = 0;
    const unsigned char* data = imageResourceData(id, &length);
    // A compiled-in image that does not decode leaves the bitmap empty (its views draw nothing).
    VSTGUI::IPlatformBitmap* bitmap =
        data ? VSTGUI::IPlatformBitmap::createFromMemory(data, static_cast<std::uint32_t>(length))
             : VSTGUI::IPlatformBitmap::create(VSTGUI::CPoint(kBlankWidth, kBlankHeight));
    if (bitmap)
    {
        setPlatformBitmap(bitmap);
        bitmap->forget(); // setPlatformBitmap took its own reference
    }
}
