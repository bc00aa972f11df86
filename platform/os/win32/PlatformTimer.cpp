#include "platform/os/PlatformTimer.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>
#include <windows.h>

namespace tev
{

namespace
{
struct Registry
{
    std::vector<PlatformTimer*> timers;
    std::vector<std::pair<PlatformTimer*, UINT_PTR>> threadTimers;
    std::function<uint64_t()> clock;
    uint64_t nextId = 1;
};

// Never destroyed: timers owned by singletons are deleted during static destruction.
Registry& registry()
{
    static Registry* r = new Registry;
    return *r;
}

// A thread timer of the creating (user-interface) thread: its message loop, the host's, calls this
// without any idle, and fireDue then fires whatever is due.
void CALLBACK threadTimerTick(HWND, UINT, UINT_PTR, DWORD)
{
    PlatformTimer::fireDue();
}
} // namespace

PlatformTimer* PlatformTimer::create(ITimerCallback* callback, uint32_t periodMs)
{
    if (!callback)
        return nullptr;
    return new PlatformTimer(callback, periodMs);
}

PlatformTimer::PlatformTimer(ITimerCallback* cb, uint32_t periodMs)
    : callback(cb), period(std::max<uint32_t>(1, periodMs)), due(now() + period), id(registry().nextId++)
{
    registry().timers.push_back(this);
    // With a test clock, only fireDue drives the timers: no thread timer would see that time.
    if (!registry().clock)
        if (const UINT_PTR timer = SetTimer(nullptr, 0, period, threadTimerTick))
            registry().threadTimers.emplace_back(this, timer);
}

PlatformTimer::~PlatformTimer()
{
    auto& t = registry().timers;
    t.erase(std::remove(t.begin(), t.end(), this), t.end());
    auto& threadTimers = registry().threadTimers;
    for (auto it = threadTimers.begin(); it != threadTimers.end();)
    {
        if (it->first == this)
        {
            KillTimer(nullptr, it->second);
            it = threadTimers.erase(it);
        }
        else
            ++it;
    }
}

int PlatformTimer::fireDue()
{
    // Work from ids so that a callback may destroy any timer, itself included.
    std::vector<std::pair<uint64_t, PlatformTimer*>> snapshot;
    for (PlatformTimer* t : registry().timers)
        snapshot.emplace_back(t->id, t);
    int fired = 0;
    for (auto& [timerId, timer] : snapshot)
    {
        auto& live = registry().timers;
        auto it = std::find(live.begin(), live.end(), timer);
        if (it == live.end() || (*it)->id != timerId)
            continue;
        const uint64_t t = now();
        if (timer->due > t)
            continue;
        // A late pump fires once and starts the next period from now: no burst of catch-up ticks.
        timer->due = t + timer->period;
        ++fired;
        timer->callback->onTimer(timer);
    }
    return fired;
}

uint64_t PlatformTimer::now()
{
    if (registry().clock)
        return registry().clock();
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void PlatformTimer::setClock(std::function<uint64_t()> clock)
{
    registry().clock = std::move(clock);
}

int PlatformTimer::count()
{
    return static_cast<int>(registry().timers.size());
}

} // namespace tev
