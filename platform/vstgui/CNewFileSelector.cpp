#include "platform/vstgui/CNewFileSelector.h"
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace VSTGUI
{

namespace
{
CNewFileSelector::Runner& runnerSlot()
{
    static CNewFileSelector::Runner r;
    return r;
}

// True when an executable of this name lies on PATH.
bool onPath(const char* name)
{
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string p(path);
    size_t start = 0;
    while (start <= p.size())
    {
        size_t end = p.find(':', start);
        std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}
} // namespace

CNewFileSelector* CNewFileSelector::create(CFrame* frame, Style style)
{
    return new CNewFileSelector(frame, style);
}

void CNewFileSelector::setRunner(Runner runner)
{
    runnerSlot() = std::move(runner);
}

CNewFileSelector::CNewFileSelector(CFrame* f, Style s) : frame(f), style(s) {}

void CNewFileSelector::setDefaultExtension(const CFileExtension& ext)
{
    defaultExtension.assign(1, ext);
    bool known = false;
    for (const auto& e : extensions)
        known = known || e == ext;
    if (!known) extensions.push_back(ext);
}

const char* CNewFileSelector::getSelectedFile(int32 index) const
{
    return index >= 0 && index < getNumSelectedFiles() ? selected[static_cast<size_t>(index)].c_str()
                                                       : nullptr;
}

bool CNewFileSelector::runModal()
{
    selected.clear();
    CBaseObjectGuard guard(this);
    bool ok = runnerSlot() ? runnerSlot()(*this) : runPlatform();
    if (!ok) selected.clear();
    return ok && !selected.empty();
}

bool CNewFileSelector::runPlatform()
{
    if (!onPath("zenity")) return false;
    std::vector<std::string> args = {"zenity", "--file-selection"};
    if (style == kSelectSaveFile)
    {
        args.push_back("--save");
        args.push_back("--confirm-overwrite");
    }
    else if (style == kSelectDirectory)
        args.push_back("--directory");
    if (!dialogTitle.empty()) args.push_back("--title=" + dialogTitle);
    std::string start = initialDirectory;
    if (!start.empty() && start.back() != '/') start += '/';
    if (style == kSelectSaveFile) start += defaultSaveName;
    if (!start.empty()) args.push_back("--filename=" + start);
    for (const auto& e : extensions)
        args.push_back("--file-filter=" + e.getDescription() + " | *." + e.getExtension());

    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "zenity", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    if (rc == 0)
    {
        char buffer[4096];
        ssize_t n;
        while ((n = read(fds[0], buffer, sizeof(buffer))) > 0)
            out.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (rc != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    if (out.empty()) return false;
    selected.push_back(out);
    return true;
}

} // namespace VSTGUI
