#include "platform/vstgui/PlatformRunLoop.h"
#include "platform/os/PlatformTimer.h"
#ifndef _WIN32
#include "platform/vstgui/x11/X11Frame.h"
#endif

namespace VSTGUI
{

int PlatformRunLoop::pump()
{
#ifdef _WIN32
    // Windows delivers window messages and timers through the host's own message loop.
    return tev::PlatformTimer::fireDue();
#else
    int handled = X11Frame::pumpAll();
    handled += tev::PlatformTimer::fireDue();
    // Timers may have changed views: show that now rather than at the next idle.
    X11Frame::pumpAll();
    return handled;
#endif
}

} // namespace VSTGUI
