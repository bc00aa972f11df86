// Timers on the test clock: periods, stopping, and timers that end themselves or others in a tick.
#include "tests/platform/vstgui/ToolkitFixtures.h"
#include <gtest/gtest.h>
#include <memory>

using namespace VSTGUI;
using namespace toolkit_test;

namespace
{
class TickCounter : public CBaseObject
{
  public:
    // Counts timer messages and answers kMessageUnknown to others, so an unrelated notification
    // cannot raise the count.
    CMessageResult notify(CBaseObject*, IdStringPtr message) override
    {
        if (std::string(message) != CVSTGUITimer::kMsgTimer) return kMessageUnknown;
        ++ticks;
        return kMessageNotified;
    }
    int ticks = 0;
};
} // namespace

TEST(Timers, ATimerFiresOncePerPeriodOnTheClockAndNotAfterItStops)
{
    ManualClock clock;
    TickCounter target;
    auto* timer = new CVSTGUITimer(&target, 100, true);
    // Advancing 99 and then 1 hits the period exactly. The jump of 350 spans three periods yet
    // adds one tick, so missed periods are not made up, and the next tick comes 100 later.
    struct Step
    {
        uint64_t advance;
        int ticks;
    } steps[] = {{0, 0}, {99, 0}, {1, 1}, {0, 1}, {100, 2}, {350, 3}, {100, 4}};
    for (const auto& s : steps)
    {
        clock.advance(s.advance);
        tev::PlatformTimer::fireDue();
        EXPECT_EQ(target.ticks, s.ticks) << "at " << clock.time();
    }
    timer->stop();
    clock.advance(1000);
    tev::PlatformTimer::fireDue();
    EXPECT_EQ(target.ticks, 4);
    timer->setFireTime(10); // a stopped timer stays stopped
    EXPECT_FALSE(timer->isRunning());
    timer->forget();
    EXPECT_EQ(tev::PlatformTimer::count(), 0);
}

TEST(Timers, ATickMayDestroyItsOwnTimerOrAnotherOne)
{
    ManualClock clock;
    CVSTGUITimer* other = nullptr;
    int otherTicks = 0, selfTicks = 0;
    CVSTGUITimer* self = new CVSTGUITimer(
        [&](CVSTGUITimer* t)
        {
            ++selfTicks;
            // Both timers are due in the same pump. Clearing the pointer keeps a further tick from
            // releasing the other timer twice.
            if (other)
            {
                other->forget();
                other = nullptr;
            }
            // Comes last because it may destroy the timer whose callback is still running.
            t->forget();
        },
        50, true);
    other = new CVSTGUITimer([&](CVSTGUITimer*) { ++otherTicks; }, 50, true);
    (void)self;
    clock.advance(50);
    tev::PlatformTimer::fireDue();
    // A second period shows that neither timer is still registered.
    clock.advance(50);
    tev::PlatformTimer::fireDue();
    EXPECT_EQ(selfTicks, 1);
    EXPECT_EQ(otherTicks, 0) << "destroyed before its turn in the same pump";
    EXPECT_EQ(tev::PlatformTimer::count(), 0);
}
