#include "editor/CTEVBitmap.h"

#include "editor/ImageResources.h"
#include "platform/vstgui/IPlatformBitmap.h"

#include <cstdint>
#include <unordered_map>

namespace
{
constexpr double kBlankWidth = 400;
constexpr double kBlankHeight = 350;

// The images decoded on this thread, shared by the bitmaps made here: a layout change builds the
// strips' controls anew, and decoding their filmstrips each time made it slow enough to stall the
// host. Per thread, as the toolkit's reference counts are not atomic and an editor keeps to one thread.
struct DecodedImages
{
    std::unordered_map<int, VSTGUI::IPlatformBitmap*> byId;
    void clear()
    {
        for (auto& entry : byId)
            entry.second->forget();
        byId.clear();
    }
    ~DecodedImages() { clear(); }
};
thread_local DecodedImages decoded;

// Image id's pixels with one reference for the caller, or null when they do not decode.
VSTGUI::IPlatformBitmap* decodedImage(int id, const unsigned char* data, std::size_t length)
{
    auto found = decoded.byId.find(id);
    if (found == decoded.byId.end())
    {
        VSTGUI::IPlatformBitmap* bitmap =
            VSTGUI::IPlatformBitmap::createFromMemory(data, static_cast<std::uint32_t>(length));
        if (!bitmap) return nullptr;
        found = decoded.byId.emplace(id, bitmap).first;
    }
    found->second->remember();
    return found->second;
}
} // namespace

void CTEVBitmap::forgetDecodedImages()
{
    decoded.clear();
}

CTEVBitmap::CTEVBitmap(int id) : CBitmap(VSTGUI::CResourceDescription(id))
{
    // The library carries no bitmap resources: whatever the base found for the id is dropped.
    setPlatformBitmap(nullptr);
    std::size_t length = 0;
    const unsigned char* data = imageResourceData(id, &length);
    // A compiled-in image that does not decode leaves the bitmap empty (its views draw nothing).
    VSTGUI::IPlatformBitmap* bitmap =
        data ? decodedImage(id, data, length)
             : VSTGUI::IPlatformBitmap::create(VSTGUI::CPoint(kBlankWidth, kBlankHeight));
    if (bitmap)
    {
        setPlatformBitmap(bitmap);
        bitmap->forget(); // setPlatformBitmap took its own reference
    }
}
