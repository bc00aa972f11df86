/*
 * Holds the parts of an editor run that need no window system: checking the options, preparing the
 * plug-in, working out the window size and reporting the result. The caller first runs
 * prepareEditor, then asks for the size before opening and, if it was unknown, again afterwards.
 * While idling it passes its count of handled resize requests to followResizes, and at the end it
 * gives reportEditorRun a function that writes the screenshot.
 */
#include "tools/plughost/EditorSetup.h"
#include "tools/plughost/CommandLine.h"
#include "tools/plughost/Commands.h"

#include <fstream>
#include <iostream>
#include <iterator>

namespace plughost
{

// Answers -1 when the run can go on, else the exit status to end with. The plug-in is moved into
// the request only at the very end, so on an early return the local pointer destroys it.
int prepareEditor(const std::vector<std::string>& args, const char* usageNote, EditorRequest& request)
{
    const std::string usage =
        std::string("usage: plughost editor <plugin> [options]\n"
                    "  --seconds S            how long to keep the editor open and idle it "
                    "(default 2)\n"
                    "  --screenshot FILE.png  write what the window shows just before closing\n"
                    "  --param ID=VALUE       set parameter ID to a normalised VALUE from 0 to "
                    "1 before the editor\n"
                    "                         opens (repeatable)\n"
                    "  --chunk FILE           hand FILE to the plug-in as its chunk (a host's saved "
                    "state) before\n"
                    "                         the editor opens\n"
                    "  --reopen               close the editor halfway through and open it again\n") +
        usageNote;
    CommandLine cl({"seconds", "screenshot", "param", "chunk"}, {"help", "reopen"});
    if (!cl.parse(args))
    {
        complain(cl.error());
        std::cerr << usage;
        return exitUsage;
    }
    if (cl.has("help"))
    {
        std::cout << usage;
        return exitOk;
    }
    if (cl.positional().size() != 1)
    {
        std::cerr << usage;
        return exitUsage;
    }
    // The number is parsed straight into the request, so without the option its preset value
    // stays. Both limits are allowed.
    if (cl.has("seconds") && (!CommandLine::toDouble(cl.value("seconds"), request.seconds) ||
                              request.seconds < 0.0 || request.seconds > 3600.0))
    {
        complain("--seconds takes a number of seconds from 0 to 3600");
        return exitUsage;
    }
    if (cl.has("screenshot")) request.screenshot = cl.value("screenshot");
    request.reopen = cl.has("reopen");
    // The file is read before the plug-in is loaded, so an unreadable path ends the run without
    // starting any plug-in code.
    std::vector<uint8_t> chunk;
    if (cl.has("chunk"))
    {
        std::ifstream in(cl.value("chunk"), std::ios::binary);
        if (!in)
        {
            complain("cannot read \"" + cl.value("chunk") + "\"");
            return exitFailed;
        }
        chunk.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::pair<long, double>> params;
    if (!cl.parameterAssignments(params))
    {
        complain(cl.error());
        return exitUsage;
    }

    auto plugin = openPlugin(cl.positional()[0]);
    if (!plugin) return exitFailed;
    if (!(plugin->effect()->flags & effFlagsHasEditor))
    {
        complain("the plug-in has no editor");
        return exitFailed;
    }
    // The upper limit is known only now that the plug-in is loaded: with 10 parameters, IDs 0 to 9
    // pass and 10 is refused.
    for (const auto& param : params)
    {
        if (param.first < 0 || param.first >= plugin->effect()->numParams)
        {
            complain("the plug-in has parameters 0 to " + std::to_string(plugin->effect()->numParams - 1) +
                     ", not " + std::to_string(param.first));
            return exitUsage;
        }
        plugin->setParameter(static_cast<VstInt32>(param.first), static_cast<float>(param.second));
    }
    // The chunk follows the single parameters, so where it stores the same ones its values replace
    // those from --param.
    if (cl.has("chunk")) plugin->setChunk(chunk.data(), chunk.size(), false);
    // Rate and block size are set before resume, since a VST 2 plug-in expects them to change only
    // while it is suspended.
    plugin->setSampleRate(44100.0);
    plugin->setBlockSize(512);
    plugin->resume();
    request.plugin = std::move(plugin);
    return -1;
}

// The result tells whether the size came from the plug-in. On false, width and height hold 640 x
// 480, so a window can be created anyway and corrected after opening.
bool editorSizeBeforeOpen(tev::HostedEffect& plugin, int& width, int& height)
{
    // Hosts ask for the size first; some plug-ins know it only once open.
    ERect rect{};
    // Zeroing first makes a refused request and an empty rectangle take the same path to the
    // fallback.
    width = height = 0;
    if (plugin.getEditorRect(rect))
    {
        width = rect.right - rect.left;
        height = rect.bottom - rect.top;
    }
    if (width > 0 && height > 0) return true;
    width = 640;
    height = 480;
    return false;
}

// On false, width and height are left alone, so the caller keeps the size its window already has.
bool editorSizeAfterOpen(tev::HostedEffect& plugin, int& width, int& height)
{
    ERect rect{};
    if (!plugin.getEditorRect(rect) || rect.right <= rect.left || rect.bottom <= rect.top) return false;
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
    return true;
}

// Handles only requests from index seen onwards and returns the new count, which the caller passes
// in next time. With seen at 1 and three requests recorded, it reads the second and third and
// returns 3; the last usable size wins.
size_t followResizes(tev::HostedEffect& plugin, size_t seen, int& width, int& height)
{
    const auto resizes = plugin.requestsOf(audioMasterSizeWindow);
    for (; seen < resizes.size(); ++seen)
    {
        const auto& r = resizes[seen];
        // The request carries the width in index and the height in value. One without a positive
        // size is skipped but still counted, so it is not looked at again.
        if (r.index > 0 && r.value > 0)
        {
            width = r.index;
            height = static_cast<int>(r.value);
        }
    }
    return seen;
}

// The write function is called only when a screenshot path was given, and its failure is the one
// thing that turns the status into exitFailed.
int reportEditorRun(const EditorRequest& request, int width, int height, long idles, size_t resizes,
                    const std::function<bool(const std::string& path)>& write)
{
    int status = exitOk;
    std::cout << "editor: " << width << " x " << height << ", " << idles << " idle calls";
    if (resizes) std::cout << ", " << resizes << " resize requests";
    if (!request.screenshot.empty())
    {
        if (write(request.screenshot))
            std::cout << ", screenshot " << request.screenshot;
        else
        {
            // Ends the unfinished summary line before the complaint is printed.
            std::cout << "\n";
            complain("could not write the screenshot " + request.screenshot);
            status = exitFailed;
        }
    }
    std::cout << "\n";
    return status;
}

} // namespace plughost
