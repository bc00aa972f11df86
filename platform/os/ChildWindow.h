// Child windows of our own inside someone else's window (a bridge's editor window in the host's):
// Win32 windows of a registered class on Windows, X11 windows on Linux. Call from the user-interface
// thread only.
#pragma once

namespace tev
{

class ChildWindow
{
  public:
    // Called with a window's user data when the window system closes it.
    using CloseHandler = void (*)(void* userData);

    // Registers the window class className (Win32; on X11 the class name goes into WM_CLASS); the
    // windows of the class call onClose when they are closed. False when the system refuses.
    static bool registerClass(const char* className, CloseHandler onClose);
    static void unregisterClass(const char* className);

    // A visible child window of parent (null: the desktop) at x, y of width x height, with userData
    // attached; null when it cannot be created.
    static void* create(const char* className, const char* windowName, void* parent, int x, int y, int width,
                        int height, void* userData);
    static void destroy(void* window);
    // The window's client size; false when the window does not exist.
    static bool clientSize(void* window, int& width, int& height);
    // Moves and sizes the window without changing its stacking.
    static void place(void* window, int x, int y, int width, int height);
    // Shows and updates the window, then asks for a repaint.
    static void showAndUpdate(void* window);
    // Asks for a repaint (an internal paint on Windows, an exposure on X11).
    static void invalidate(void* window);
    // Detaches the user data (the close handler is then not called for it).
    static void detach(void* window);
};

} // namespace tev
