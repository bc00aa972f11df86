#include "platform/os/PlatformTimer.h"

#include <windows.h>

namespace tev
{

namespace
{
// A thread timer of the creating (user-interface) thread: its message loop, the host's, calls this
// without any idle, and fireDue then fires whatever is due.
void CALLBACK threadTimerTick(HWND, UINT, UINT_PTR, DWORD)
{
    // Called by the system: nothing may unwind into it.
    try
    {
        PlatformTimer::fireDue();
    }
    catch (...)
    {
    }
}
} // namespace

void PlatformTimer::attachSystemTimer()
{
    // With a test clock, only fireDue drives the timers: no thread timer would see that time.
    if (!hasTestClock())
        systemTimer = SetTimer(nullptr, 0, period, threadTimerTick);
}

void PlatformTimer::detachSystemTimer()
{
    if (systemTimer != 0)
        KillTimer(nullptr, systemTimer);
    systemTimer = 0;
}

} // namespace tev
