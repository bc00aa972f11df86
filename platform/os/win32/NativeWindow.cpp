#include "platform/os/NativeWindow.h"

#include <windows.h>

namespace tev
{

bool NativeWindow::resize(void* window, int width, int height)
{
    const HWND hwnd = static_cast<HWND>(window);
    if (!hwnd || width < 1 || height < 1 || !IsWindow(hwnd))
        return false;
    // Position and stacking stay as the host left them.
    return SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) != 0;
}

} // namespace tev
