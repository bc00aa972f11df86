#include "platform/os/NativeWindow.h"

#include <windows.h>

namespace tev
{

bool NativeWindow::resize(void* window, int width, int height)
{
    const HWND hwnd = static_cast<HWND>(window);
    if (!hwnd || width < 1 || height < 1 || !IsWindow(hwnd))
        return false;
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    if (!(style & WS_CHILD))
    {
        // A top-level window (a simple host hands one over): the editor fills its client area, so its
        // frame, title bar and menu come on top. Measured where the window shows them now; a
        // minimised window has no client area to measure, and its styles say it instead.
        RECT outer{}, client{};
        if (!IsIconic(hwnd) && GetWindowRect(hwnd, &outer) && GetClientRect(hwnd, &client))
        {
            width += (outer.right - outer.left) - (client.right - client.left);
            height += (outer.bottom - outer.top) - (client.bottom - client.top);
        }
        else
        {
            RECT r{0, 0, width, height};
            if (AdjustWindowRectEx(&r, static_cast<DWORD>(style), GetMenu(hwnd) != nullptr,
                                   static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE))))
            {
                width = r.right - r.left;
                height = r.bottom - r.top;
            }
        }
    }
    // Position and stacking stay as the host left them.
    return SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) != 0;
}

} // namespace tev
