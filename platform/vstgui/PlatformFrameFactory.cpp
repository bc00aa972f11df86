// Picks the window backend for CFrame::open; the clipboard of backends without one of their own.
#include "platform/vstgui/IPlatformFrame.h"
#include <cstdint>
#ifdef _WIN32
#include "platform/vstgui/win32/Win32Frame.h"
#else
#include "platform/vstgui/offscreen/OffscreenFrame.h"
#include "platform/vstgui/x11/X11Frame.h"
#endif

namespace VSTGUI
{

namespace
{
std::string& processClipboard()
{
    static std::string text;
    return text;
}
} // namespace

bool IPlatformFrame::setClipboardText(const std::string& text)
{
    processClipboard() = text;
    return true;
}

bool IPlatformFrame::getClipboardText(std::string& text)
{
    if (processClipboard().empty()) return false;
    text = processClipboard();
    return true;
}

IPlatformFrame* IPlatformFrame::create(IPlatformFrameCallback* frame, const CRect& size, void* parent,
                                       PlatformType type)
{
#ifdef _WIN32
    // Windows has its window backend only: no offscreen or X11 frames there.
    if (type != kHWND && type != kDefaultNative) return nullptr;
    auto* f = new Win32Frame(frame, size, static_cast<HWND>(parent));
    if (f->isValid()) return f;
    f->forget();
    return nullptr;
#else
    switch (type)
    {
    case kOffscreen:
        return new OffscreenFrame(frame, size);
    case kX11EmbedWindowID:
    case kDefaultNative:
    {
        auto* f = new X11Frame(frame, size, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(parent)));
        if (f->isValid()) return f;
        f->forget();
        return nullptr;
    }
    case kHWND:
        return nullptr;
    }
    return nullptr;
#endif
}

} // namespace VSTGUI
