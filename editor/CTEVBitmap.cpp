#include "editor/CTEVBitmap.h"

#include "editor/ImageResourceTable.h"
#include "editor/ImageResources.h"
#include "platform/vstgui/IPlatformBitmap.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace
{
constexpr double kBlankWidth = 400;
constexpr double kBlankHeight = 350;

// The images decoded on each thread, shared by the bitmaps made there: a layout change builds the
// strips' controls anew, and decoding their filmstrips each time made it slow enough to stall the
// host. Per thread, as the toolkit's reference counts are not atomic and an editor keeps to one
// thread. Never destroyed (no thread_local either, which would pin the library in memory on
// Windows): an editor's close empties its thread's entry.
using DecodedImages = std::unordered_map<int, VSTGUI::IPlatformBitmap*>;
struct DecodedByThread
{
    std::mutex lock; // the map of threads; each thread's images are its own
    std::map<std::thread::id, DecodedImages> threads;
};
DecodedByThread& decodedByThread()
{
    static auto* d = new DecodedByThread;
    return *d;
}
DecodedImages& decodedHere()
{
    std::lock_guard<std::mutex> guard(decodedByThread().lock);
    return decodedByThread().threads[std::this_thread::get_id()];
}

// Image id's pixels with one reference for the caller, or null when they do not decode.
VSTGUI::IPlatformBitmap* decodedImage(int id, const unsigned char* data, std::size_t length)
{
    DecodedImages& decoded = decodedHere();
    auto found = decoded.find(id);
    if (found == decoded.end())
    {
        VSTGUI::IPlatformBitmap* bitmap =
            VSTGUI::IPlatformBitmap::createFromMemory(data, static_cast<std::uint32_t>(length));
        if (!bitmap) return nullptr;
        found = decoded.emplace(id, bitmap).first;
    }
    found->second->remember();
    return found->second;
}
} // namespace

void CTEVBitmap::decodeAllImages()
{
    for (std::size_t i = 0; i < kEmbeddedImageCount; ++i)
        if (VSTGUI::IPlatformBitmap* bitmap =
                decodedImage(kEmbeddedImages[i].id, kEmbeddedImages[i].data, kEmbeddedImages[i].size))
            bitmap->forget();
}

void CTEVBitmap::forgetDecodedImages()
{
    DecodedImages images;
    {
        std::lock_guard<std::mutex> guard(decodedByThread().lock);
        auto& threads = decodedByThread().threads;
        auto found = threads.find(std::this_thread::get_id());
        if (found == threads.end()) return;
        images.swap(found->second);
        threads.erase(found);
    }
    for (auto& entry : images)
        entry.second->forget();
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
