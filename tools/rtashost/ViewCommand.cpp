// rtashost view: the bridge's editor in a host window of its own (X11), idled as a host does, with a
// screenshot of the host window and the editor's rectangle.
#include "tools/plughost/CommandLine.h"
#include "tools/hostwindow/X11Screenshot.h"
#include "tools/rtashost/Session.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

namespace rtashost
{

int runView(const std::vector<std::string>& args)
{
    plughost::CommandLine line({"type", "screenshot", "seconds", "width", "height"}, {"audiosuite", "help"});
    if (!line.parse(args) || line.has("help") || line.positional().size() != 1)
        return line.showUsage(
                   "usage: rtashost view <bridge> [--type mono|mono-stereo|stereo] [--audiosuite]\n"
                   "       [--width W --height H] [--seconds S] [--screenshot FILE.png]\n"
                   "Needs an X display (DISPLAY); under CI run it through xvfb-run.\n",
                   complain)
                   ? exitOk
                   : exitUsage;
    TypeChoice type = TypeChoice::stereo;
    parseRealTimeType(line.value("type", "stereo"), type);
    if (line.has("audiosuite")) type = TypeChoice::audioSuiteStereo;
    double seconds = 1.0;
    long width = 0;
    long height = 0;
    plughost::CommandLine::toDouble(line.value("seconds", "1"), seconds);
    plughost::CommandLine::toInt(line.value("width", "0"), width);
    plughost::CommandLine::toInt(line.value("height", "0"), height);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        complain("no X display (set DISPLAY, or run through xvfb-run)");
        return exitFailed;
    }
    Session session;
    if (!session.open(line.positional()[0], type, 44100, 1024))
    {
        XCloseDisplay(display);
        return exitFailed;
    }
    IRtasProcess& process = session.process();
    Rect16 rect{};
    process.viewRect(&rect);
    std::printf("view rectangle: %d x %d\n", rect.right, rect.bottom);
    // The host's window: as large as asked, else the editor's rectangle with a 32-pixel margin below.
    if (width <= 0) width = rect.right > 0 ? rect.right : 320;
    if (height <= 0) height = (rect.bottom > 0 ? rect.bottom : 200) + 32;
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, 0, WhitePixel(display, DefaultScreen(display)));
    XStoreName(display, window, "rtashost");
    XMapWindow(display, window);
    XSync(display, False);
    RtasViewPort port{reinterpret_cast<void*>(static_cast<uintptr_t>(window))};
    process.viewPort(&port);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end)
    {
        process.idle();
        process.viewDraw();
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    int status = exitOk;
    if (line.has("screenshot"))
    {
        if (hostwindow::writeScreenshot(display, window, static_cast<int>(width), static_cast<int>(height),
                                      line.value("screenshot")))
            std::printf("wrote %s (%ld x %ld)\n", line.value("screenshot").c_str(), width, height);
        else
        {
            complain("cannot take the screenshot");
            status = exitFailed;
        }
    }
    process.viewPort(nullptr);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return status;
}

} // namespace rtashost
