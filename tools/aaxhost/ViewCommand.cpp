// aaxhost view: opens the bridge's view in a window that stands for the host's view container (X11,
// or Win32 on Windows), wakes it from a GUI timer as a host does, follows its size requests and
// writes a screenshot.
#include "platform/aax/host/AAXHostView.h"
#include "tools/aaxhost/Commands.h"
#include "tools/hostwindow/HostWindow.h"
#include "tools/plughost/CommandLine.h"

#include <chrono>
#include <cstdio>

namespace aaxhost
{

namespace
{

// Shows a bridge's view in a real window for a set time, passes it clicks and timer wake-ups, and
// reports what came back. runView loads the bridge, inserts a stereo instance and creates its view
// before it touches the window system, so a bridge without a view fails without needing a display.
// The container object links the two sides: the view asks it for a new size, and its callback
// resizes the window and updates the width and height that the screenshot uses later. Edits made
// through the view are read from the instance's automation list after the timer loop. The view
// must be taken out of its container before either is destroyed.
const char* const viewUsage = "usage: aaxhost view <bridge> [options]\n"
                              "  --seconds S            how long to keep the view open (default 2)\n"
                              "  --screenshot FILE.png  write what the window shows just before closing\n"
                              "  --click X,Y            press and release the left button there once the view is\n"
                              "                         up (repeatable; a third of the way through, in order)\n"
#ifndef _WIN32
                              "Needs an X display (DISPLAY); under CI run it through xvfb-run.\n"
#endif
    ;

} // namespace

int runView(const std::vector<std::string>& args)
{
    ViewLine line;
    const int status = readViewLine(args, viewUsage, line);
    // readViewLine returns a negative status when the command should go on; 0 or more is already
    // the exit code.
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

    hostwindow::HostWindow host;
    std::string problem;
    if (!host.connect(problem))
    {
        complain(problem);
        return exitFailed;
    }
    AAX_Point size;
    const AAX_Result sized = view->GetViewSize(&size);
    // Each side falls back on its own: a view that reports success with 600 x 0 gets a window of
    // 600 x 300.
    int width = sized == AAX_SUCCESS && size.horz > 0 ? static_cast<int>(size.horz) : 400;
    int height = sized == AAX_SUCCESS && size.vert > 0 ? static_cast<int>(size.vert) : 300;
    std::printf("view size: %s%d x %d\n", sized == AAX_SUCCESS ? "" : "(none; the window keeps) ", width, height);
    if (!host.create(plugIn->effect().names.empty() ? "aaxhost" : plugIn->effect().names[0], width, height))
    {
        complain("could not create the host window");
        return exitFailed;
    }
    // Captures width and height by reference, so they must outlive the container. A size that is
    // not positive is printed and stored but does not resize the window.
    tev::AAXHostView container(AAX_eViewContainer_Type_HWND, host.parent(), [&](const AAX_Point& requested) {
        width = static_cast<int>(requested.horz);
        height = static_cast<int>(requested.vert);
        std::printf("view asked for %d x %d\n", width, height);
        if (width > 0 && height > 0) host.resize(width, height);
    });
    view->SetViewContainer(&container);

    // The host's GUI timer: about 30 wake-ups a second, on this thread, between its messages; the
    // clicks a third of the way through.
    const auto clickAt = std::chrono::steady_clock::now() + std::chrono::duration<double>(line.seconds / 3.0);
    bool clicked = false;
    // Drops the events recorded so far, including those from attaching the view, so that the list
    // printed below covers the timer loop.
    instance->clearAutomation();
    host.runTimer(line.seconds, 33,
                  [&]
                  {
                      // The first tick at or after the due time sends all the clicks in one go,
                      // before that tick's TimerWakeup. The flag keeps later ticks from sending
                      // them again.
                      if (!clicked && std::chrono::steady_clock::now() >= clickAt)
                      {
                          for (const auto& point : line.clicks)
                          {
                              host.click(point.first, point.second);
                              std::printf("clicked at %d, %d\n", point.first, point.second);
                          }
                          clicked = true;
                      }
                      view->TimerWakeup();
                      return true;
                  });
    // What the view's editor told the host: the edits that reached its parameters.
    for (const tev::AAXAutomationEvent& event : instance->automation())
        if (event.kind == tev::AAXAutomationEvent::set)
            std::printf("host parameter %s <- %g\n", event.id.c_str(), event.value);
    int result = exitOk;
    if (!line.screenshot.empty())
    {
        const std::string& path = line.screenshot;
        // Taken while the view is still attached. A failure only changes the result, so the
        // detaching below still happens.
        if (host.screenshot(width, height, path))
            std::printf("wrote %s (%d x %d)\n", path.c_str(), width, height);
        else
        {
            complain("cannot write the screenshot " + path);
            result = exitFailed;
        }
    }
    // Locals are destroyed in reverse order, so the container would go before the view if this
    // were left to the end of the function. Detaching and resetting the view here means it never
    // holds a container that is gone, and the window still exists to handle the messages left
    // over.
    view->SetViewContainer(nullptr);
    view.reset();
    host.handleMessages();
    return result;
}

} // namespace aaxhost
