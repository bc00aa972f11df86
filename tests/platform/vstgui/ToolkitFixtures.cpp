/*
 * Draws test images with cairo and sets up the clock and the offscreen frame that the toolkit
 * tests run on. A strip of solid colours is painted on an image surface, which then goes either
 * through PNG bytes and the decoder or straight into a bitmap. Both bitmap builders return a
 * reference that the caller must forget. The clock and the frame are installed by constructors and
 * taken down by the matching destructors.
 */
#include "tests/platform/vstgui/ToolkitFixtures.h"
#include "platform/vstgui/linux/CairoBitmap.h"
#include <cairo.h>

namespace toolkit_test
{

namespace
{
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    // Cairo delivers the PNG in several pieces, so each call appends to the vector passed as
    // closure.
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
} // namespace

namespace
{
cairo_surface_t* filmStripSurface(int width, int frameHeight, const std::vector<VSTGUI::CColor>& frames,
                                  bool withAlpha)
{
    const int h = frameHeight * static_cast<int>(frames.size());
    cairo_surface_t* s =
        cairo_image_surface_create(withAlpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, h);
    cairo_t* cr = cairo_create(s);
    // SOURCE stores the colour together with its alpha instead of blending it with what the
    // surface already holds.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const auto& c = frames[i];
        cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
        // Frame i starts at row i * frameHeight: with frames 10 high, the third covers rows 20 to
        // 29.
        cairo_rectangle(cr, 0, static_cast<double>(i) * frameHeight, width, frameHeight);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}
} // namespace

std::vector<unsigned char> filmStripPng(int width, int frameHeight, const std::vector<VSTGUI::CColor>& frames,
                                        bool withAlpha)
{
    cairo_surface_t* s = filmStripSurface(width, frameHeight, frames, withAlpha);
    std::vector<unsigned char> png;
    cairo_surface_write_to_png_stream(s, appendBytes, &png);
    cairo_surface_destroy(s);
    return png;
}

VSTGUI::CBitmap* bitmapFromPng(const std::vector<unsigned char>& png)
{
    auto* bitmap = new VSTGUI::CBitmap(VSTGUI::CResourceDescription(0));
    // Bytes that cannot be decoded still give a CBitmap, just one without a platform bitmap.
    if (auto* pb = VSTGUI::IPlatformBitmap::createFromMemory(png.data(), static_cast<uint32_t>(png.size())))
    {
        bitmap->setPlatformBitmap(pb);
        pb->forget();
    }
    return bitmap;
}

VSTGUI::CBitmap* filmStripBitmap(int width, int frameHeight, const std::vector<VSTGUI::CColor>& frames)
{
    auto* bitmap = new VSTGUI::CBitmap(VSTGUI::CResourceDescription(0));
    // The surface passes to the CairoBitmap, so it is not destroyed here as it is in filmStripPng.
    auto* pb = new VSTGUI::CairoBitmap(filmStripSurface(width, frameHeight, frames, true));
    bitmap->setPlatformBitmap(pb);
    pb->forget();
    return bitmap;
}

ManualClock::ManualClock()
{
    // The lambda reads now through this, so advance() takes effect at once.
    tev::PlatformTimer::setClock([this] { return now; });
}

ManualClock::~ManualClock()
{
    tev::PlatformTimer::setClock({});
}

OffscreenFixture::OffscreenFixture(const VSTGUI::CRect& size, VSTGUI::CFrame* f)
    : frame(f ? f : new VSTGUI::CFrame(size, nullptr))
{
    frame->open(nullptr, VSTGUI::kOffscreen);
    // The cast relies on the frame having been opened with kOffscreen just before.
    window = static_cast<VSTGUI::OffscreenFrame*>(frame->getPlatformFrame());
}

OffscreenFixture::~OffscreenFixture()
{
    frame->close();
}

std::string RecordingListener::sequence() const
{
    std::string s;
    for (const auto& r : reports)
        s += (s.empty() ? "" : " ") + r.what;
    return s;
}

} // namespace toolkit_test
