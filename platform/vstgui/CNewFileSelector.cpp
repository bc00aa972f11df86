/*
 * Collects a dialog's settings, runs it through the installed runner or else the platform's
 * dialog, and keeps the chosen paths. The runner is shared by all selectors.
 */
#include "platform/vstgui/CNewFileSelector.h"
#ifdef _WIN32
#include "platform/vstgui/win32/Win32FileDialog.h"
#else
#include "platform/vstgui/linux/LinuxFileChooser.h"
#endif

namespace VSTGUI
{

namespace
{
CNewFileSelector::Runner& runnerSlot()
{
    // Created on first use, so it does not depend on the order of static initialization.
    static CNewFileSelector::Runner r;
    return r;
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
    // The vector holds at most one entry and stands for an optional value.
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
    // Keeps the selector alive if its owner releases it while the dialog is open.
    CBaseObjectGuard guard(this);
    bool ok = runnerSlot() ? runnerSlot()(*this) : runPlatform();
    if (!ok) selected.clear();
    // A confirmed dialog without a path still counts as no choice.
    return ok && !selected.empty();
}

bool CNewFileSelector::runPlatform()
{
#ifdef _WIN32
    return Win32FileDialog::run(*this);
#else
    return LinuxFileChooser::run(*this);
#endif
}

} // namespace VSTGUI
