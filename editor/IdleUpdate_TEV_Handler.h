// The process-wide idle updater: every 33 ms it delivers the updates that VST 3 SDK objects deferred
// (UpdateHandler::triggerDeferedUpdates), and from its creation on, views redraw as soon as they ask
// (CView::kDirtyCallAlwaysOnMainThread). One exists per process, created by the first editor and
// released with the SDK's singletons when the library unloads. UI thread only.
#pragma once

#include "base/source/fobject.h"
#include "platform/os/PlatformTimer.h"

class IdleUpdate_TEV_Handler : public Steinberg::FObject, public tev::ITimerCallback
{
  public:
    static constexpr uint32_t kPeriodMs = 33;

    IdleUpdate_TEV_Handler();
    ~IdleUpdate_TEV_Handler() override;

    // The process's handler: created and registered as an SDK singleton when there is none yet and the
    // singletons are not being torn down; null after that.
    static IdleUpdate_TEV_Handler* ensureInstance();
    // The process's handler, or null.
    static IdleUpdate_TEV_Handler* current();
    // Whether the platform granted the 33 ms timer.
    bool hasTimer() const { return timer != nullptr; }

    // Delivers the deferred updates.
    void onTimer(tev::PlatformTimer* timer) override;

    OBJ_METHODS(IdleUpdate_TEV_Handler, FObject)

  private:
    tev::PlatformTimer* timer = nullptr;
};
