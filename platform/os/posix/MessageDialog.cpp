#include "platform/os/MessageDialog.h"

#include "platform/os/posix/ChildProcess.h"

#include <cstdio>
#include <cstdlib>

namespace tev
{

void MessageDialog::showNative(void*, const std::string& text, const std::string& caption)
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display && *display) || (wayland && *wayland))
    {
        // The dialog stays up until the user closes it; we do not wait for it. Desktops without
        // zenity may have kdialog, and X servers mostly come with xmessage.
        if (ChildProcess::run("zenity", {"--info", "--no-markup", "--title", caption, "--text", text}, 0) !=
            ChildProcess::kNotStarted)
            return;
        if (ChildProcess::run("kdialog", {"--title", caption, "--msgbox", text}, 0) !=
            ChildProcess::kNotStarted)
            return;
        if (ChildProcess::run("xmessage", {"-center", "-title", caption, "-buttons", "OK", " " + text}, 0) !=
            ChildProcess::kNotStarted)
            return;
    }
    std::fprintf(stderr, "%s: %s%s%s\n", senderName(), caption.c_str(), caption.empty() ? "" : ": ",
                 text.c_str());
}

bool MessageDialog::askNative(void*, const std::string& text, const std::string& caption)
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display && *display) || (wayland && *wayland))
    {
        // Modal: the caller waits for the answer. Both tools exit with 0 for yes.
        std::string output;
        int status = ChildProcess::runForOutput(
            "zenity", {"--question", "--no-markup", "--title", caption, "--text", text}, output);
        if (status == ChildProcess::kNotStarted)
            status = ChildProcess::runForOutput("kdialog", {"--title", caption, "--yesno", text}, output);
        if (status != ChildProcess::kNotStarted) return status == 0;
    }
    std::fprintf(stderr, "%s: %s%s%s (answered no: no dialog could be shown)\n", senderName(), caption.c_str(),
                 caption.empty() ? "" : ": ", text.c_str());
    return false;
}

} // namespace tev
