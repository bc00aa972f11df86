// aaxhost view: opens the bridge's view in an X11 window that stands for the host's view container,
// wakes it from a GUI timer as a host does, follows its size requests and writes a screenshot.
#include "platform/aax/host/AAXHostView.h"
#include "tools/aaxhost/Commands.h"
#include "tools/plughost/CommandLine.h"
#include "tools/plughost/X11Screenshot.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

namespace aaxhost
{

namespace
{

const char* const viewUsage = "usage: aaxhost view <bridge> [options]\n"
                              "  --seconds S            how long to keep the view open (default 2)\n"
                              "  --screenshot FILE.png  write what the window shows just before closing\n"
                              "  --click X,Y            press and release the left button there once the view is\n"
                              "                         up (repeatable; a third of the way through, in order)\n"
                              "Needs an X display (DISPLAY); under CI run it through xvfb-run.\n";

// A left click at a point of the window, through the X server as a user's would come.
void click(Display* display, Window window, int x, int y)
{
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

} // namespace

int runView(const std::vector<std::string>& args)
{
    ViewLine line;
    const int status = readViewLine(args, viewUsage, line);
    if (status >= 0) return status;
    auto plugIn = openBridge(line.bridge);
    if (plugIn == nullptr) return exitFailed;
    auto instance = insertInstance(*plugIn, configStereo, 44100.0f);
    if (instance == nullptr) return exitFailed;
    auto view = instance->createView();
    if (view == nullptr)
    {
        complain("the bridge registered no view");
        return exitFailed;
    }

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        complain("no X display (set DISPLAY, or run under xvfb-run)");
        return exitFailed;
    }
    AAX_Point size;
    const AAX_Result sized = view->GetViewSize(&size);
    int width = sized == AAX_SUCCESS && size.horz > 0 ? static_cast<int>(size.horz) : 400;
    int height = sized == AAX_SUCCESS && size.vert > 0 ? static_cast<int>(size.vert) : 300;
    std::printf("view size: %s%d x %d\n", sized == AAX_SUCCESS ? "" : "(none; the window keeps) ", width, height);
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                                              static_cast<unsigned>(height), 0, 0, 0);
    XStoreName(display, window, plugIn->effect().names.empty() ? "aaxhost" : plugIn->effect().names[0].c_str());
    XMapWindow(display, window);
    XSync(display, False);

    tev::AAXHostView container(AAX_eViewContainer_Type_HWND, reinterpret_cast<void*>(window),
                               [&](const AAX_Point& requested) {
                                   width = static_cast<int>(requested.horz);
                                   height = static_cast<int>(requested.vert);
                                   std::printf("view asked for %d x %d\n", width, height);
                                   if (width > 0 && height > 0)
                                       XResizeWindow(display, window, static_cast<unsigned>(width),
                                                     static_cast<unsigned>(height));
                               });
    view->SetViewContainer(&container);

    // The host's GUI timer: about 30 wake-ups a second, on this thread.
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration<double>(line.seconds);
    const auto clickAt = start + std::chrono::duration<double>(line.seconds / 3.0);
    bool clicked = false;
    instance->clearAutomation();
    while (std::chrono::steady_clock::now() < end)
    {
        if (!clicked && std::chrono::steady_clock::now() >= clickAt)
        {
            for (const auto& point : line.clicks)
            {
                click(display, window, point.first, point.second);
                std::printf("clicked at %d, %d\n", point.first, point.second);
            }
            clicked = true;
        }
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
        }
        view->TimerWakeup();
        std::this_thread::sleep_for(std::chrono::milliseconds(33));
    }
    // What the view's editor told the host: the edits that reached its parameters.
    for (const tev::AAXAutomationEvent& event : instance->automation())
        if (event.kind == tev::AAXAutomationEvent::set)
            std::printf("host parameter %s <- %g\n", event.id.c_str(), event.value);
    int result = exitOk;
    if (!line.screenshot.empty())
    {
        const std::string& path = line.screenshot;
        if (plughost::writeScreenshot(display, window, width, height, path))
            std::printf("wrote %s (%d x %d)\n", path.c_str(), width, height);
        else
        {
            complain("cannot write the screenshot " + path);
            result = exitFailed;
        }
    }
    view->SetViewContainer(nullptr);
    view.reset();
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return result;
}

} // namespace aaxhost
