/*
 * Runs a platform timer and passes each tick to a target object or, without one, to a callback.
 * platformTimer is set while the timer runs: start creates it, and stop, which the destructor also
 * calls, deletes it.
 */
#include "platform/vstgui/CVSTGUITimer.h"

namespace VSTGUI
{

CVSTGUITimer::CVSTGUITimer(CBaseObject* notificationObject, uint32 time, bool doStart)
    : fireTime(time), target(notificationObject)
{
    if (doStart) start();
}

CVSTGUITimer::CVSTGUITimer(std::function<void(CVSTGUITimer*)> callback, uint32 time, bool doStart)
    : fireTime(time), callbackFunc(std::move(callback))
{
    if (doStart) start();
}

CVSTGUITimer::~CVSTGUITimer()
{
    stop();
}

bool CVSTGUITimer::start()
{
    if (!platformTimer) platformTimer = tev::PlatformTimer::create(this, fireTime);
    return platformTimer != nullptr;
}

bool CVSTGUITimer::stop()
{
    if (!platformTimer) return false;
    delete platformTimer;
    platformTimer = nullptr;
    return true;
}

bool CVSTGUITimer::setFireTime(uint32 newFireTime)
{
    fireTime = newFireTime;
    if (platformTimer)
    {
        // The interval is given at creation, so a running timer is rebuilt; a stopped one uses the
        // new time at its next start.
        stop();
        return start();
    }
    return true;
}

void CVSTGUITimer::onTimer(tev::PlatformTimer*)
{
    // The receiver may release this timer, so the guard holds it until the call returns.
    CBaseObjectGuard guard(this);
    if (target)
        target->notify(this, kMsgTimer);
    else if (callbackFunc)
        callbackFunc(this);
}

} // namespace VSTGUI
