/*
 * Sends each open() to the installed launcher or, without one, to the system's handler. One mutex
 * guards the launcher and the opener program's name, and readers take copies of them.
 */
#include "platform/os/DocumentOpener.h"

#include <mutex>
#include <utility>

namespace tev
{

namespace
{
std::mutex seamLock;
DocumentOpener::Launcher& launcherSlot()
{
    static DocumentOpener::Launcher launcher;
    return launcher;
}
std::string& programSlot()
{
    static std::string program = "xdg-open";
    return program;
}
} // namespace

DocumentOpener::Result DocumentOpener::open(void* owner, const std::string& path)
{
    // Copied so that it runs outside the lock: a launcher may then call setLauncher() without
    // deadlocking or destroying itself mid-call.
    Launcher launcher;
    {
        std::lock_guard<std::mutex> guard(seamLock);
        launcher = launcherSlot();
    }
    return launcher ? launcher(owner, path) : openNative(owner, path);
}

void DocumentOpener::setLauncher(Launcher launcher)
{
    std::lock_guard<std::mutex> guard(seamLock);
    launcherSlot() = std::move(launcher);
}

void DocumentOpener::setOpenerProgram(const std::string& program)
{
    std::lock_guard<std::mutex> guard(seamLock);
    programSlot() = program;
}

std::string DocumentOpener::openerProgram()
{
    std::lock_guard<std::mutex> guard(seamLock);
    return programSlot();
}

} // namespace tev
