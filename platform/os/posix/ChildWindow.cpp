/*
 * Creates and manages X11 windows whose ids travel as void pointers. The functions share one
 * display connection, opened by the first create and closed when destroy brings the window count
 * to zero, and a mutex covers each use of it. X errors arrive asynchronously, so create, destroy
 * and place swap in an ignoring handler and sync before restoring the old one.
 */
#include "platform/os/ChildWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace tev
{

namespace
{

// One display connection for all child windows of the process, open while any window exists.
struct Connection
{
    std::mutex lock;
    Display* display = nullptr;
    int windows = 0;
    std::map<Window, void*> userData;
};

Connection& connection()
{
    static Connection c;
    return c;
}

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0; // a window the host already destroyed must not end the process
}

Window idOf(void* window)
{
    return static_cast<Window>(reinterpret_cast<uintptr_t>(window));
}

} // namespace

// Nothing needs registering with X, so this succeeds at once; create passes the class name to the
// window as a hint instead.
bool ChildWindow::registerClass(const char*, CloseHandler)
{
    return true;
}

void ChildWindow::unregisterClass(const char*) {}

// Returns the window id as a pointer, or null without a display. A null parent puts the window on
// the root, making it top-level. userData is only stored here, never dereferenced.
void* ChildWindow::create(const char* className, const char* windowName, void* parent, int x, int y,
                          int width, int height, void* userData)
{
    Connection& c = connection();
    std::lock_guard<std::mutex> guard(c.lock);
    if (c.display == nullptr)
    {
        c.display = XOpenDisplay(nullptr);
        if (c.display == nullptr) return nullptr;
    }
    Display* d = c.display;
    auto old = XSetErrorHandler(ignoreErrors);
    const Window parentId = parent != nullptr ? idOf(parent) : DefaultRootWindow(d);
    // X refuses a zero size, and a negative one would turn into a huge unsigned value, so anything
    // below 1 becomes 1.
    const Window w = XCreateSimpleWindow(d, parentId, x, y, static_cast<unsigned>(width > 0 ? width : 1),
                                         static_cast<unsigned>(height > 0 ? height : 1), 0, 0,
                                         BlackPixel(d, DefaultScreen(d)));
    XSync(d, False);
    XSetErrorHandler(old);
    if (w == 0) return nullptr;
    XClassHint hint;
    // XClassHint wants writable char pointers, so local strings hold the names until the call has
    // used them.
    std::string name = windowName != nullptr ? windowName : "";
    std::string cls = className != nullptr ? className : "";
    hint.res_name = name.data();
    hint.res_class = cls.data();
    XSetClassHint(d, w, &hint);
    XStoreName(d, w, name.c_str());
    XMapWindow(d, w);
    XSync(d, False);
    ++c.windows;
    c.userData[w] = userData;
    return reinterpret_cast<void*>(static_cast<uintptr_t>(w));
}

void ChildWindow::destroy(void* window)
{
    Connection& c = connection();
    std::lock_guard<std::mutex> guard(c.lock);
    if (c.display == nullptr || window == nullptr) return;
    auto old = XSetErrorHandler(ignoreErrors);
    XDestroyWindow(c.display, idOf(window));
    XSync(c.display, False);
    XSetErrorHandler(old);
    c.userData.erase(idOf(window));
    // Each successful create needs exactly one destroy, since every call lowers the count. Closing
    // the connection early would take the remaining windows with it.
    if (--c.windows <= 0)
    {
        XCloseDisplay(c.display);
        c.display = nullptr;
        c.windows = 0;
    }
}

bool ChildWindow::clientSize(void* window, int& width, int& height)
{
    Connection& c = connection();
    std::lock_guard<std::mutex> guard(c.lock);
    // Without a shared connection a temporary one serves this query alone, so a window can be
    // measured before any create.
    Display* d = c.display != nullptr ? c.display : XOpenDisplay(nullptr);
    if (d == nullptr || window == nullptr) return false;
    auto old = XSetErrorHandler(ignoreErrors);
    XWindowAttributes attributes{};
    // This call waits for the server's reply, so an error arrives while the ignoring handler is
    // still set and no XSync is needed. On failure width and height keep their values.
    const bool ok = XGetWindowAttributes(d, idOf(window), &attributes) != 0;
    XSetErrorHandler(old);
    if (d != c.display) XCloseDisplay(d);
    if (!ok) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

void ChildWindow::place(void* window, int x, int y, int width, int height)
{
    Connection& c = connection();
    std::lock_guard<std::mutex> guard(c.lock);
    if (c.display == nullptr || window == nullptr) return;
    auto old = XSetErrorHandler(ignoreErrors);
    XMoveResizeWindow(c.display, idOf(window), x, y, static_cast<unsigned>(width > 0 ? width : 1),
                      static_cast<unsigned>(height > 0 ? height : 1));
    XSync(c.display, False);
    XSetErrorHandler(old);
}

// The inner scope releases the mutex before invalidate locks it again; the mutex is not recursive,
// so holding it would deadlock.
void ChildWindow::showAndUpdate(void* window)
{
    {
        Connection& c = connection();
        std::lock_guard<std::mutex> guard(c.lock);
        if (c.display == nullptr || window == nullptr) return;
        XMapWindow(c.display, idOf(window));
        XSync(c.display, False);
    }
    invalidate(window);
}

void ChildWindow::invalidate(void* window)
{
    Connection& c = connection();
    std::lock_guard<std::mutex> guard(c.lock);
    if (c.display == nullptr || window == nullptr) return;
    auto old = XSetErrorHandler(ignoreErrors);
    // Zero width and height reach to the window's edges, and True asks for Expose events, which
    // trigger the repaint.
    XClearArea(c.display, idOf(window), 0, 0, 0, 0, True);
    XFlush(c.display);
    XSetErrorHandler(old);
}

// Forgets the user data only; the window and its count stay until destroy.
void ChildWindow::detach(void* window)
{
    Connection& c = connection();
    std::lock_guard<std::mutex> guard(c.lock);
    c.userData.erase(idOf(window));
}

} // namespace tev
