// Picks the window backend for CFrame::open.
#include "platform/vstgui/IPlatformFrame.h"
#include "platform/vstgui/OffscreenFrame.h"
#include "platform/vstgui/X11Frame.h"
#include <cstdint>

namespace VSTGUI {

IPlatformFrame* IPlatformFrame::create(IPlatformFrameCallback* frame, const CRect& size, void* parent, PlatformType type)
{
    switch (type)
    {
    case kOffscreen:
        return new OffscreenFrame(frame, size);
    case kX11EmbedWindowID:
    case kDefaultNative:
    {
        auto* f = new X11Frame(frame, size, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(parent)));
        if (f->isValid())
            return f;
        f->forget();
        return nullptr;
    }
    case kHWND:
        return nullptr; // the Windows backend is not part of this build
    }
    return nullptr;
}

} // namespace VSTGUI
