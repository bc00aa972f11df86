#include "platform/os/PlatformTimer.h"

namespace tev
{

// Linux has no timer that runs without our own thread: the editor's idle pumps fireDue.
void PlatformTimer::attachSystemTimer() {}

void PlatformTimer::detachSystemTimer() {}

} // namespace tev
