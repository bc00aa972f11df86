// plughost editor: opens a plug-in's editor in an X11 window of its own, idles it as a host does,
// writes a screenshot and closes it again.
#include "tools/plughost/Commands.h"
#include "tools/plughost/EditorSetup.h"
#include "tools/plughost/X11Screenshot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstring>
#include <iostream>
#include <thread>

namespace plughost
{

namespace
{

const char* const editorUsageNote = "Needs an X display (DISPLAY); under CI run it through xvfb-run.\n";

int xErrors = 0;
// Xlib's default error handler ends the process; this one returns, so an X error during the editor
// run does not stop it.
int countXError(Display*, XErrorEvent*)
{
    ++xErrors;
    return 0;
}

} // namespace

int runEditor(const std::vector<std::string>& args)
{
    EditorRequest request;
    // A status of 0 or more means the run is already over, --help included; a negative one means
    // that request holds a plug-in ready to open.
    if (int status = prepareEditor(args, editorUsageNote, request); status >= 0) return status;
    // This is a reference into the request, so resetting it below destroys the request's instance.
    auto& plugin = request.plugin;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        complain("no X display (set DISPLAY, or run under xvfb-run)");
        return exitFailed;
    }
    int width = 0, height = 0;
    const bool sizeKnown = editorSizeBeforeOpen(*plugin, width, height);
    Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, 0, BlackPixel(display, DefaultScreen(display)));
    XStoreName(display, window, "plughost editor");
    XSelectInput(display, window, StructureNotifyMask | ExposureMask);
    XMapWindow(display, window);
    // Waits until the server has handled the requests so far, so the window exists even for a
    // plug-in that reaches it over a connection of its own.
    XSync(display, False);

    auto oldHandler = XSetErrorHandler(countXError);
    // Counting of resize requests starts at zero below, so requests from before the opening are
    // dropped first.
    plugin->clearRequests();
    if (!plugin->openEditor(reinterpret_cast<void*>(window)))
    {
        complain("the plug-in did not open its editor");
        // The plug-in goes before the window and the display, since its editor may still hold
        // resources tied to them.
        plugin->suspend();
        plugin.reset();
        XDestroyWindow(display, window);
        XSetErrorHandler(oldHandler);
        XCloseDisplay(display);
        return exitFailed;
    }
    if (!sizeKnown && editorSizeAfterOpen(*plugin, width, height))
    {
        XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    }

    // Idle at about 60 Hz, follow the plug-in's resize requests, drain our own window's events.
    long idles = 0;
    size_t resizesSeen = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(request.seconds);
    const auto half = std::chrono::steady_clock::now() + std::chrono::duration<double>(request.seconds / 2);
    // Starts as true when no reopening was asked for, which disables the branch in the loop;
    // otherwise it turns true after the second opening, so that happens once.
    bool reopened = !request.reopen;
    // The body runs before the time is tested, so --seconds 0 still gives one idle call. With 2
    // seconds, the 16 ms pause allows at most about 125 passes and a reopening is due after 1
    // second.
    do
    {
        if (!reopened && std::chrono::steady_clock::now() >= half)
        {
            plugin->closeEditor();
            reopened = plugin->openEditor(reinterpret_cast<void*>(window));
            if (!reopened)
            {
                complain("the plug-in did not open its editor again");
                break;
            }
        }
        plugin->idleEditor();
        ++idles;
        const size_t seen = followResizes(*plugin, resizesSeen, width, height);
        if (seen != resizesSeen)
            XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
        resizesSeen = seen;
        // The events are read and discarded so that they do not pile up in the queue of this
        // connection.
        while (XPending(display) > 0)
        {
            XEvent ev;
            XNextEvent(display, &ev);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    } while (std::chrono::steady_clock::now() < end);

    // The report comes before closing because the screenshot needs the editor still showing in the
    // window.
    const int status = reportEditorRun(request, width, height, idles, resizesSeen,
                                       [&](const std::string& path)
                                       { return writeScreenshot(display, window, width, height, path); });

    // Teardown runs from the inside out: editor, plug-in, window, display. The old error handler
    // returns only after XSync, so late errors from destroying the window still reach the counting
    // one.
    plugin->closeEditor();
    plugin->suspend();
    plugin.reset();
    XDestroyWindow(display, window);
    XSync(display, False);
    XSetErrorHandler(oldHandler);
    XCloseDisplay(display);
    return status;
}

} // namespace plughost
