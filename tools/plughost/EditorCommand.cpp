// plughost editor: opens a plug-in's editor in an X11 window of its own, idles it as a host does,
// writes a screenshot and closes it again.
#include "tools/plughost/CommandLine.h"
#include "tools/plughost/Commands.h"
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

const char* const editorUsage =
    "usage: plughost editor <plugin> [options]\n"
    "  --seconds S            how long to keep the editor open and idle it (default 2)\n"
    "  --screenshot FILE.png  write what the window shows just before closing\n"
    "  --param ID=VALUE       set parameter ID to a normalised VALUE from 0 to 1 before the editor\n"
    "                         opens (repeatable)\n"
    "Needs an X display (DISPLAY); under CI run it through xvfb-run.\n";

int xErrors = 0;
int countXError(Display*, XErrorEvent*)
{
    ++xErrors;
    return 0;
}

} // namespace

int runEditor(const std::vector<std::string>& args)
{
    CommandLine cl({"seconds", "screenshot", "param"}, {"help"});
    if (!cl.parse(args))
    {
        complain(cl.error());
        std::cerr << editorUsage;
        return exitUsage;
    }
    if (cl.has("help"))
    {
        std::cout << editorUsage;
        return exitOk;
    }
    if (cl.positional().size() != 1)
    {
        std::cerr << editorUsage;
        return exitUsage;
    }
    double seconds = 2.0;
    if (cl.has("seconds") &&
        (!CommandLine::toDouble(cl.value("seconds"), seconds) || seconds < 0.0 || seconds > 3600.0))
    {
        complain("--seconds takes a number of seconds from 0 to 3600");
        return exitUsage;
    }

    std::vector<std::pair<long, double>> params;
    if (!cl.parameterAssignments(params))
    {
        complain(cl.error());
        return exitUsage;
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        complain("no X display (set DISPLAY, or run under xvfb-run)");
        return exitFailed;
    }
    auto plugin = openPlugin(cl.positional()[0]);
    if (!plugin)
    {
        XCloseDisplay(display);
        return exitFailed;
    }
    if (!(plugin->effect()->flags & effFlagsHasEditor))
    {
        complain("the plug-in has no editor");
        plugin.reset();
        XCloseDisplay(display);
        return exitFailed;
    }
    for (const auto& param : params)
    {
        if (param.first < 0 || param.first >= plugin->effect()->numParams)
        {
            complain("the plug-in has parameters 0 to " + std::to_string(plugin->effect()->numParams - 1) +
                     ", not " + std::to_string(param.first));
            plugin.reset();
            XCloseDisplay(display);
            return exitUsage;
        }
        plugin->setParameter(static_cast<VstInt32>(param.first), static_cast<float>(param.second));
    }
    plugin->setSampleRate(44100.0);
    plugin->setBlockSize(512);
    plugin->resume();

    // Hosts ask for the size first; some plug-ins know it only once open.
    ERect rect{};
    int width = 0, height = 0;
    if (plugin->getEditorRect(rect))
    {
        width = rect.right - rect.left;
        height = rect.bottom - rect.top;
    }
    const bool sizeKnown = width > 0 && height > 0;
    if (!sizeKnown)
    {
        width = 640;
        height = 480;
    }
    Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, 0, BlackPixel(display, DefaultScreen(display)));
    XStoreName(display, window, "plughost editor");
    XSelectInput(display, window, StructureNotifyMask | ExposureMask);
    XMapWindow(display, window);
    XSync(display, False);

    auto oldHandler = XSetErrorHandler(countXError);
    plugin->clearRequests();
    if (!plugin->openEditor(reinterpret_cast<void*>(window)))
    {
        complain("the plug-in did not open its editor");
        plugin->suspend();
        plugin.reset();
        XDestroyWindow(display, window);
        XSetErrorHandler(oldHandler);
        XCloseDisplay(display);
        return exitFailed;
    }
    if (!sizeKnown && plugin->getEditorRect(rect) && rect.right > rect.left && rect.bottom > rect.top)
    {
        width = rect.right - rect.left;
        height = rect.bottom - rect.top;
        XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    }

    // Idle at about 60 Hz, follow the plug-in's resize requests, drain our own window's events.
    long idles = 0;
    size_t resizesSeen = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do
    {
        plugin->idleEditor();
        ++idles;
        auto resizes = plugin->requestsOf(audioMasterSizeWindow);
        for (; resizesSeen < resizes.size(); ++resizesSeen)
        {
            const auto& r = resizes[resizesSeen];
            if (r.index > 0 && r.value > 0)
            {
                width = r.index;
                height = static_cast<int>(r.value);
                XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
            }
        }
        while (XPending(display) > 0)
        {
            XEvent ev;
            XNextEvent(display, &ev);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    } while (std::chrono::steady_clock::now() < end);

    int status = exitOk;
    std::cout << "editor: " << width << " x " << height << ", " << idles << " idle calls";
    if (resizesSeen) std::cout << ", " << resizesSeen << " resize requests";
    if (cl.has("screenshot"))
    {
        const std::string path = cl.value("screenshot");
        if (writeScreenshot(display, window, width, height, path))
            std::cout << ", screenshot " << path;
        else
        {
            std::cout << "\n";
            complain("could not write the screenshot " + path);
            status = exitFailed;
        }
    }
    std::cout << "\n";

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
