#include "platform/os/posix/XErrorTrap.h"

#include <X11/Xlib.h>
#include <atomic>
#include <mutex>

namespace tev
{

namespace
{
std::recursive_mutex trapLock; // recursive: a request inside a trap may run a trap of its own
std::atomic<Display*> trapped{nullptr};
std::atomic<int> trappedErrors{0};
std::atomic<XErrorHandler> previous{nullptr};

int onError(Display* d, XErrorEvent* event)
{
    if (d == trapped.load())
    {
        trappedErrors.fetch_add(1);
        return 0;
    }
    // The host's own connection (or another of ours, used outside a trap): its handler decides.
    const XErrorHandler next = previous.load();
    return next ? next(d, event) : 0;
}
} // namespace

bool XErrorTrap::run(Display* d, const std::function<void()>& requests)
{
    if (!d) return false;
    std::lock_guard<std::recursive_mutex> guard(trapLock);
    // Errors of earlier requests belong to whoever made them (no round trip when all were answered).
    if (XNextRequest(d) - 1 != LastKnownRequestProcessed(d)) XSync(d, False);
    Display* const outer = trapped.exchange(d);
    const int outerErrors = trappedErrors.exchange(0);
    if (!outer) previous.store(XSetErrorHandler(onError));
    requests();
    XSync(d, False);
    const int errors = trappedErrors.exchange(outerErrors);
    trapped.store(outer);
    if (!outer) XSetErrorHandler(previous.load());
    return errors == 0;
}

} // namespace tev
