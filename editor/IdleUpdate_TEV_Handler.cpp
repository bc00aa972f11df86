#include "editor/IdleUpdate_TEV_Handler.h"
#include "base/source/updatehandler.h"
#include "platform/vstgui/CView.h"

#include <mutex>

namespace
{
// Registered with the SDK's singletons, which release the handler and null this at unload.
Steinberg::FObject* gIdleUpdateHandler = nullptr;
} // namespace

IdleUpdate_TEV_Handler::IdleUpdate_TEV_Handler()
{
    Steinberg::UpdateHandler::instance();
    timer = tev::PlatformTimer::create(this, kPeriodMs);
    VSTGUI::CView::kDirtyCallAlwaysOnMainThread = true;
}

IdleUpdate_TEV_Handler::~IdleUpdate_TEV_Handler()
{
    delete timer;
}

IdleUpdate_TEV_Handler* IdleUpdate_TEV_Handler::ensureInstance()
{
    // Hosts may make editors on two threads at once: one handler all the same.
    static std::mutex creation;
    std::lock_guard<std::mutex> guard(creation);
    if (!gIdleUpdateHandler && !Steinberg::Singleton::isTerminated())
    {
        gIdleUpdateHandler = new IdleUpdate_TEV_Handler;
        Steinberg::Singleton::registerInstance(&gIdleUpdateHandler);
    }
    return current();
}

IdleUpdate_TEV_Handler* IdleUpdate_TEV_Handler::current()
{
    return static_cast<IdleUpdate_TEV_Handler*>(gIdleUpdateHandler);
}

void IdleUpdate_TEV_Handler::onTimer(tev::PlatformTimer*)
{
    if (Steinberg::UpdateHandler* handler = Steinberg::UpdateHandler::instance())
        handler->triggerDeferedUpdates(nullptr);
}
