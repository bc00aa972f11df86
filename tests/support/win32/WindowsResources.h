// What a Windows test counts to find leaks: windows of the calling thread, the process's GDI objects
// and the thread timers that fire, and the message loop a host runs.
#pragma once

#include <functional>
#include <set>
#include <windows.h>

namespace tevtest
{

// Windows of the calling thread, children included.
int threadWindowCount();

// The process's GDI objects: GetGuiResources where the system has it, else the entries of the GDI
// handle table that the process environment block points to (Wine). -1 when neither is there.
int gdiObjectCount();

// Runs the thread's message loop for the given time, dispatching everything; the ids of the thread
// timers without a window that fired meanwhile go to fired (when given).
void pumpFor(DWORD milliseconds, std::set<UINT_PTR>* fired = nullptr);

// Runs the message loop until done() or the time is up; true when done.
bool pumpUntil(const std::function<bool()>& done, DWORD milliseconds = 5000);

// A host's top-level window with the child window a plug-in's editor is opened in.
class HostWindow
{
  public:
    HostWindow(int width, int height);
    ~HostWindow();
    HWND top = nullptr;
    HWND area = nullptr;
    SIZE areaSize() const;
};

} // namespace tevtest
