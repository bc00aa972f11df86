#include "platform/os/DocumentOpener.h"

#include "platform/os/posix/ChildProcess.h"

namespace tev
{

DocumentOpener::Result DocumentOpener::openNative(void*, const std::string& path)
{
    if (path.empty()) return Result::failed;
    // xdg-open hands the file to the desktop and usually returns at once; some handlers keep it
    // until the viewer closes, so the wait is bounded and a launcher still running counts as opened.
    // xdg-open takes any argument that begins with '-' as an option and knows no "--"; such a path
    // is relative, and "./" keeps it naming the same file.
    const std::string argument = path.front() == '-' ? "./" + path : path;
    const int status = ChildProcess::run(openerProgram(), {argument}, 2000);
    switch (status)
    {
    case 0:
    case ChildProcess::kStillRunning:
        return Result::opened;
    case 3: // xdg-open: a required tool could not be found
        return Result::noApplication;
    default:
        return Result::failed;
    }
}

} // namespace tev
