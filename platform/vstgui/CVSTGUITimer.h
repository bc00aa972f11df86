// A repeating timer that sends kMsgTimer to an object (or calls a function) every fireTime
// milliseconds on the UI thread. It holds no reference on its target.
#pragma once

#include "platform/os/PlatformTimer.h"
#include "platform/vstgui/CBaseObject.h"
#include <functional>

namespace VSTGUI
{

class CVSTGUITimer : public CBaseObject, private tev::ITimerCallback
{
  public:
    static constexpr IdStringPtr kMsgTimer = "timer fired";

    CVSTGUITimer(CBaseObject* notificationObject, uint32 fireTime = 100, bool doStart = false);
    CVSTGUITimer(std::function<void(CVSTGUITimer*)> callback, uint32 fireTime = 100, bool doStart = true);
    ~CVSTGUITimer() override;

    // Starts ticking; false when the platform refuses a timer.
    bool start();
    bool stop();
    bool isRunning() const { return platformTimer != nullptr; }
    // Changes the period (restarts a running timer).
    bool setFireTime(uint32 newFireTime);

  private:
    void onTimer(tev::PlatformTimer* timer) override;

    uint32 fireTime;
    CBaseObject* target = nullptr;
    std::function<void(CVSTGUITimer*)> callbackFunc;
    tev::PlatformTimer* platformTimer = nullptr;
};

} // namespace VSTGUI
