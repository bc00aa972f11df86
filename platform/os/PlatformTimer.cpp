// The timers' registry, clock and firing, the same on every system; posix/ and win32/ add the
// system's own timer, where there is one.
#include "platform/os/PlatformTimer.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

namespace tev
{

namespace
{
struct Registry
{
    std::mutex lock; // for the list only: never held while a callback runs
    std::vector<PlatformTimer*> timers;
    std::function<uint64_t()> clock;
    uint64_t nextId = 1;
};

// Never destroyed: timers owned by singletons are deleted during static destruction.
Registry& registry()
{
    static Registry* r = new Registry;
    return *r;
}
} // namespace

PlatformTimer* PlatformTimer::create(ITimerCallback* callback, uint32_t periodMs)
{
    if (!callback) return nullptr;
    return new PlatformTimer(callback, periodMs);
}

PlatformTimer::PlatformTimer(ITimerCallback* cb, uint32_t periodMs)
    : callback(cb), period(std::max<uint32_t>(1, periodMs)), due(now() + period),
      owner(std::this_thread::get_id())
{
    {
        std::lock_guard<std::mutex> guard(registry().lock);
        id = registry().nextId++;
        registry().timers.push_back(this);
    }
    attachSystemTimer();
}

PlatformTimer::~PlatformTimer()
{
    detachSystemTimer();
    std::lock_guard<std::mutex> guard(registry().lock);
    auto& t = registry().timers;
    t.erase(std::remove(t.begin(), t.end(), this), t.end());
}

int PlatformTimer::fireDue()
{
    // Only the calling thread's timers: each fires on the thread that made it. Work from ids so that
    // a callback may destroy any timer, itself included.
    const std::thread::id self = std::this_thread::get_id();
    std::vector<std::pair<uint64_t, PlatformTimer*>> snapshot;
    {
        std::lock_guard<std::mutex> guard(registry().lock);
        for (PlatformTimer* t : registry().timers)
            if (t->owner == self) snapshot.emplace_back(t->id, t);
    }
    int fired = 0;
    for (auto& [timerId, timer] : snapshot)
    {
        {
            std::lock_guard<std::mutex> guard(registry().lock);
            auto& live = registry().timers;
            auto it = std::find(live.begin(), live.end(), timer);
            if (it == live.end() || (*it)->id != timerId) continue;
        }
        // Timers of this thread are destroyed on this thread only, so timer stays valid here.
        uint64_t t = now();
        if (timer->due > t) continue;
        // A late pump fires once and starts the next period from now: no burst of catch-up ticks.
        timer->due = t + timer->period;
        ++fired;
        timer->callback->onTimer(timer);
    }
    return fired;
}

uint64_t PlatformTimer::now()
{
    if (registry().clock) return registry().clock();
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool PlatformTimer::hasTestClock()
{
    return static_cast<bool>(registry().clock);
}

void PlatformTimer::setClock(std::function<uint64_t()> clock)
{
    registry().clock = std::move(clock);
}

int PlatformTimer::count()
{
    std::lock_guard<std::mutex> guard(registry().lock);
    return static_cast<int>(registry().timers.size());
}

} // namespace tev
