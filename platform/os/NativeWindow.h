// Operations on a native window that belongs to someone else (the host's editor window).
#pragma once

namespace tev
{

class NativeWindow
{
  public:
    // Resizes window (an X11 window id or an HWND) to width x height, keeping its position and
    // stacking; a top-level HWND so that its client area is width x height. False when the window
    // does not exist or the window system is unavailable.
    static bool resize(void* window, int width, int height);
};

} // namespace tev
