#include "platform/os/NativeWindow.h"
#include <X11/Xlib.h>
#include <cstdint>

namespace tev
{

namespace
{
int errors = 0;
int countError(Display*, XErrorEvent*)
{
    ++errors;
    return 0;
}
} // namespace

bool NativeWindow::resize(void* window, int width, int height)
{
    if (!window || width < 1 || height < 1) return false;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return false;
    // A window id the host no longer owns must not end the process through Xlib's default handler.
    XSync(d, False);
    errors = 0;
    auto old = XSetErrorHandler(countError);
    XResizeWindow(d, static_cast<Window>(reinterpret_cast<uintptr_t>(window)), static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
    XSync(d, False);
    XSetErrorHandler(old);
    XCloseDisplay(d);
    return errors == 0;
}

} // namespace tev
