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
    int handled = X11Frame::pumpEvents();
    handled += tev::PlatformTimer::fireDue();
    // One repaint for what the events and the timers changed.
    X11Frame::pumpAll();
    return handled;
#endif
}

} // namespace VSTGUI
