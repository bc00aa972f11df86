// What the editor command does the same on every system before it opens a window: its options, and
// the plug-in loaded with the parameters set and processing resumed, as a host has it then.
#pragma once

#include "platform/vst2/host/HostedEffect.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plughost
{

struct EditorRequest
{
    std::unique_ptr<tev::HostedEffect> plugin;
    double seconds = 2.0;
    std::string screenshot; // empty: none
    bool reopen = false;    // close the editor halfway through and open it again, as hosts do
};

// Parses the editor command's arguments and prepares the plug-in; -1 when the editor may open, else
// the exit status to end with (after saying why). usageNote ends the usage text (what the system needs).
int prepareEditor(const std::vector<std::string>& args, const char* usageNote, EditorRequest& request);

// The editor's size as the plug-in tells it before opening; 640 x 480 and false when it does not.
bool editorSizeBeforeOpen(tev::HostedEffect& plugin, int& width, int& height);

// The open editor's size, when the plug-in tells a valid one.
bool editorSizeAfterOpen(tev::HostedEffect& plugin, int& width, int& height);

// Follows the plug-in's audioMasterSizeWindow requests since the seen-th: width and height become
// the last one's; returns how many there were in all.
size_t followResizes(tev::HostedEffect& plugin, size_t seen, int& width, int& height);

// Prints the run's line (size, idle calls, resize requests) and writes the screenshot, when one was
// asked for, with write(path); the exit status.
int reportEditorRun(const EditorRequest& request, int width, int height, long idles, size_t resizes,
                    const std::function<bool(const std::string& path)>& write);

} // namespace plughost
