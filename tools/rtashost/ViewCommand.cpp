// rtashost view: the bridge's editor in the hosts' window (tools/hostwindow), idled as a host does,
// with a screenshot of the host window and the editor's rectangle.
#include "tools/plughost/CommandLine.h"
#include "tools/hostwindow/HostWindow.h"
#include "tools/rtashost/Session.h"

#include <cstdio>
#include <iostream>

namespace rtashost
{

// Sizes a host window from the options or the editor's own rectangle, attaches the editor, runs it
// for the requested seconds, then takes the optional screenshot and detaches.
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
    // The flag wins over any --type value.
    if (line.has("audiosuite")) type = TypeChoice::audioSuiteStereo;
    double seconds = 1.0;
    long width = 0;
    long height = 0;
    plughost::CommandLine::toDouble(line.value("seconds", "1"), seconds);
    plughost::CommandLine::toInt(line.value("width", "0"), width);
    plughost::CommandLine::toInt(line.value("height", "0"), height);
    // Declared before session, so it is destroyed after it and the process is released while the
    // window object still exists.
    hostwindow::HostWindow host;
    std::string problem;
    if (!host.connect(problem))
    {
        complain(problem);
        return exitFailed;
    }
    Session session;
    if (!session.open(line.positional()[0], type, 44100, 1024)) return exitFailed;
    IRtasProcess& process = session.process();
    // Zeroed so that a rectangle the process leaves unfilled falls through to the 320 by 200
    // defaults below.
    Rect16 rect{};
    process.viewRect(&rect);
    std::printf("view rectangle: %d x %d\n", rect.right, rect.bottom);
    // The host's window: as large as asked, else the editor's rectangle with a 32-pixel margin below.
    if (width <= 0) width = rect.right > 0 ? rect.right : 320;
    // Only a derived height gets the margin: a bottom of 400 gives 432 and an empty rectangle 232,
    // while --height 300 stays 300.
    if (height <= 0) height = (rect.bottom > 0 ? rect.bottom : 200) + 32;
    if (!host.create("rtashost", static_cast<int>(width), static_cast<int>(height)))
    {
        complain("could not create the host window");
        return exitFailed;
    }
    // The process receives a pointer to this local, so it has to stay in scope until the view is
    // detached at the end.
    RtasViewPort port{host.parent()};
    process.viewPort(&port);
    host.runTimer(seconds, 30,
                  [&]
                  {
                      process.idle();
                      process.viewDraw();
                      return true;
                  });
    int status = exitOk;
    // Taken while the editor is still attached, since detaching first could leave nothing of it to
    // capture.
    if (line.has("screenshot"))
    {
        if (host.screenshot(static_cast<int>(width), static_cast<int>(height), line.value("screenshot")))
            std::printf("wrote %s (%ld x %ld)\n", line.value("screenshot").c_str(), width, height);
        else
        {
            complain("cannot take the screenshot");
            // Records the failure instead of returning, so the detach below still runs.
            status = exitFailed;
        }
    }
    // Detaches the editor before port, session and host go out of scope, then lets the window
    // handle its messages. The earlier returns need no such step because no port had been set.
    process.viewPort(nullptr);
    host.handleMessages();
    return status;
}

} // namespace rtashost
