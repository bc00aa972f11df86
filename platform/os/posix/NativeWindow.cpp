#include "platform/os/NativeWindow.h"
#include "platform/os/posix/XErrorTrap.h"
#include <X11/Xlib.h>
#include <cstdint>

namespace tev
{

bool NativeWindow::resize(void* window, int width, int height)
{
    if (!window || width < 1 || height < 1) return false;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    // A window id the host no longer owns must not end the process through Xlib's default handler.
    const bool resized = XErrorTrap::run(d,
                                         [&]
                                         {
                                             XResizeWindow(d, static_cast<Window>(reinterpret_cast<uintptr_t>(window)),
                                                           static_cast<unsigned>(width),
                                                           static_cast<unsigned>(height));
                                         });
    XCloseDisplay(d);
    return resized;
}

} // namespace tev
