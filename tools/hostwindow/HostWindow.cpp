// The host window on X11: a plain window the plug-in opens its own into, clicks through the X server
// (XTest), screenshots read back from the server.
#include "tools/hostwindow/HostWindow.h"

#include "tools/hostwindow/X11Screenshot.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <chrono>
#include <thread>

namespace hostwindow
{

namespace
{

// The plug-in's X errors (it may share our display's process) must not end the host: counted only.
int xErrors = 0;
// Xlib ignores the returned value. What counts is that the function returns, since Xlib's default
// handler exits the process.
int countXError(Display*, XErrorEvent*)
{
    ++xErrors;
    return 0;
}

} // namespace

// A window of 0 means that create has not succeeded, and so that no error handler was installed.
struct HostWindow::System
{
    Display* display = nullptr;
    Window window = 0;
    XErrorHandler oldHandler = nullptr;
};

HostWindow::HostWindow() : system(new System) {}

HostWindow::~HostWindow()
{
    if (system->display == nullptr) return;
    if (system->window != 0)
    {
        XDestroyWindow(system->display, system->window);
        // Makes the server answer for the destroyed window while the counting handler is still in
        // place; a late error would otherwise reach the old one.
        XSync(system->display, False);
        XSetErrorHandler(system->oldHandler);
    }
    XCloseDisplay(system->display);
}

bool HostWindow::connect(std::string& problem)
{
    system->display = XOpenDisplay(nullptr);
    if (system->display == nullptr) problem = "no X display (set DISPLAY, or run under xvfb-run)";
    return system->display != nullptr;
}

// Needs a successful connect first, as the display is used unchecked.
bool HostWindow::create(const std::string& title, int width, int height)
{
    Display* display = system->display;
    system->window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                                         static_cast<unsigned>(height), 0, 0, BlackPixel(display, DefaultScreen(display)));
    if (system->window == 0) return false;
    XStoreName(display, system->window, title.c_str());
    XSelectInput(display, system->window, StructureNotifyMask | ExposureMask);
    XMapWindow(display, system->window);
    XSync(display, False);
    // Set after XSync, so errors from making the window itself still go to the previous handler.
    // The handler holds for the whole process, not just this display, which is why the destructor
    // puts the old one back.
    system->oldHandler = XSetErrorHandler(countXError);
    return true;
}

void* HostWindow::parent() const
{
    return reinterpret_cast<void*>(system->window);
}

void HostWindow::resize(int width, int height)
{
    XResizeWindow(system->display, system->window, static_cast<unsigned>(width), static_cast<unsigned>(height));
}

void HostWindow::click(int x, int y)
{
    Display* display = system->display;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    // XTest moves the pointer in root window coordinates: with the window at 100, 50 a click at
    // 10, 20 goes to 110, 70.
    XTranslateCoordinates(display, system->window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    // Without the flush the events could wait in Xlib's buffer while the timer sleeps.
    XFlush(display);
}

void HostWindow::handleMessages()
{
    // XNextEvent blocks on an empty queue, so XPending is asked before each call. The events are
    // taken out and dropped.
    while (XPending(system->display) > 0)
    {
        XEvent event;
        XNextEvent(system->display, &event);
    }
}

// The end is tested after the wait, so tick runs even for zero seconds. With 0.1 seconds and a
// period of 30 ms there are at most four ticks, near 0, 30, 60 and 90 ms. A tick that ends the
// loop skips the wait but not the last message handling.
void HostWindow::runTimer(double seconds, int periodMs, const std::function<bool()>& tick)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do
    {
        handleMessages();
        if (!tick()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(periodMs));
    } while (std::chrono::steady_clock::now() < end);
    handleMessages();
}

bool HostWindow::screenshot(int width, int height, const std::string& path)
{
    return writeScreenshot(system->display, system->window, width, height, path);
}

} // namespace hostwindow
