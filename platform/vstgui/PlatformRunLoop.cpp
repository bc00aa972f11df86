#include "platform/vstgui/PlatformRunLoop.h"
#include "platform/os/PlatformTimer.h"
#include "platform/vstgui/X11Frame.h"

namespace VSTGUI {

int PlatformRunLoop::pump()
{
    int handled = X11Frame::pumpAll();
    handled += tev::PlatformTimer::fireDue();
    // Timers may have changed views: show that now rather than at the next idle.
    X11Frame::pumpAll();
    return handled;
}

} // namespace VSTGUI
