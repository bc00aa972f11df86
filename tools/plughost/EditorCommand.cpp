// plughost editor: opens a plug-in's editor in a window of its own (X11, or Win32 on Windows), idles
// it as a host does, writes a screenshot and closes it again.
#include "tools/hostwindow/HostWindow.h"
#include "tools/plughost/Commands.h"
#include "tools/plughost/EditorSetup.h"

#include <chrono>

namespace plughost
{

namespace
{

#ifdef _WIN32
const char* const editorUsageNote = "";
#else
const char* const editorUsageNote = "Needs an X display (DISPLAY); under CI run it through xvfb-run.\n";
#endif

} // namespace

int runEditor(const std::vector<std::string>& args)
{
    EditorRequest request;
    if (int status = prepareEditor(args, editorUsageNote, request); status >= 0) return status;
    auto& plugin = request.plugin;
    hostwindow::HostWindow host;
    std::string problem;
    if (!host.connect(problem))
    {
        complain(problem);
        return exitFailed;
    }
    int width = 0, height = 0;
    const bool sizeKnown = editorSizeBeforeOpen(*plugin, width, height);
    plugin->clearRequests();
    int status = exitOk;
    if (!host.create("plughost editor", width, height))
    {
        complain("could not create the host window");
        status = exitFailed;
    }
    else if (!plugin->openEditor(host.parent()))
    {
        complain("the plug-in did not open its editor");
        status = exitFailed;
    }
    else
    {
        if (!sizeKnown && editorSizeAfterOpen(*plugin, width, height)) host.resize(width, height);
        // Idle at about 60 Hz and follow the plug-in's resize requests; with --reopen, close the
        // editor halfway and open it again, as hosts do.
        long idles = 0;
        size_t resizesSeen = 0;
        const auto half = std::chrono::steady_clock::now() + std::chrono::duration<double>(request.seconds / 2);
        bool reopened = !request.reopen;
        host.runTimer(request.seconds, 16,
                      [&]
                      {
                          if (!reopened && std::chrono::steady_clock::now() >= half)
                          {
                              plugin->closeEditor();
                              reopened = plugin->openEditor(host.parent());
                              if (!reopened)
                              {
                                  complain("the plug-in did not open its editor again");
                                  return false;
                              }
                          }
                          plugin->idleEditor();
                          ++idles;
                          const size_t seen = followResizes(*plugin, resizesSeen, width, height);
                          if (seen != resizesSeen) host.resize(width, height);
                          resizesSeen = seen;
                          return true;
                      });
        status = reportEditorRun(request, width, height, idles, resizesSeen,
                                 [&](const std::string& path) { return host.screenshot(width, height, path); });
        plugin->closeEditor();
    }
    plugin->suspend();
    plugin.reset();
    return status;
}

} // namespace plughost
