// CNewFileSelector's dialog on Windows: the common open and save dialogs (GetOpenFileNameW,
// GetSaveFileNameW) with the selector's title, file types, initial folder, default name and
// extension. Tests replace the system call and see the dialog's description; no test opens one.
#pragma once

#include <functional>
#include <windows.h>
#include <commdlg.h>

namespace VSTGUI
{

class CNewFileSelector;

class Win32FileDialog
{
  public:
    // Shows the dialog described by ofn (save or open); true when the user chose. The system's by default.
    using SystemCall = std::function<bool(OPENFILENAMEW& ofn, bool save)>;
    static void setSystemCall(SystemCall call);

    // Runs the dialog for selector and adds the chosen paths to it; true when the user chose.
    static bool run(CNewFileSelector& selector);
};

} // namespace VSTGUI
