// Runs X requests with their errors counted instead of ending the process (Xlib's default handler
// exits). Xlib's error handler is one for the whole process, shared with the host's own connections
// and with other threads: one trap is in place at a time, and errors of any other display go on to
// the handler that was there before. Any thread.
#pragma once

#include <functional>

typedef struct _XDisplay Display;

namespace tev
{

class XErrorTrap
{
  public:
    // Syncs display, runs requests, syncs again; true when none of them failed. A trap run from
    // inside another on the same thread counts into the outer one.
    static bool run(Display* display, const std::function<void()>& requests);
};

} // namespace tev
