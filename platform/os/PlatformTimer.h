// Timers without a window, firing on the user-interface thread. On Linux they fire when the host's
// idle pumps them (PlatformTimer::fireDue, called from the editor's idle); there are no threads of
// our own. Tests replace the clock to step time by hand. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <thread>

namespace tev
{

class PlatformTimer;

// Receives the ticks of a PlatformTimer.
class ITimerCallback
{
  public:
    virtual ~ITimerCallback() = default;
    virtual void onTimer(PlatformTimer* timer) = 0;
};

class PlatformTimer
{
  public:
    // A timer that calls callback every periodMs milliseconds (at least 1); null when refused.
    static PlatformTimer* create(ITimerCallback* callback, uint32_t periodMs);
    ~PlatformTimer();
    PlatformTimer(const PlatformTimer&) = delete;
    PlatformTimer& operator=(const PlatformTimer&) = delete;

    uint32_t getPeriod() const { return period; }

    // Fires every timer of the calling thread whose time has come, once each; returns how many fired.
    // A timer created or destroyed by a callback is handled safely. Timers fire on the thread that
    // created them and are destroyed there.
    static int fireDue();
    // Milliseconds on the timers' clock.
    static uint64_t now();
    // Replaces the clock (tests); an empty function restores the steady clock.
    static void setClock(std::function<uint64_t()> clock);
    // Live timers (tests and diagnostics).
    static int count();

  private:
    PlatformTimer(ITimerCallback* callback, uint32_t periodMs);

    // The system's own timer behind this one, where the system has one (Windows thread timers);
    // implemented per system.
    void attachSystemTimer();
    void detachSystemTimer();
    // Whether tests have replaced the clock: then only fireDue drives the timers.
    static bool hasTestClock();

    ITimerCallback* callback;
    uint32_t period;
    uint64_t due;
    uint64_t id = 0;
    std::thread::id owner;
    uintptr_t systemTimer = 0;
};

} // namespace tev
