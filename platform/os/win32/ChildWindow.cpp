/*
 * Creates and manages native child windows whose owner is told when they close. registerClass ties
 * a window class to a close handler, create attaches the caller's pointer to a window of that
 * class, and windowProc brings the two together on WM_CLOSE. The class must be registered before
 * create is called. The handler table is shared by all windows and guarded by classLock; the
 * pointer lives in each window's GWLP_USERDATA slot.
 */
#include "platform/os/ChildWindow.h"
#include "platform/os/win32/WideText.h"

#include <windows.h>

#include <map>
#include <mutex>
#include <string>

namespace tev
{

namespace
{

std::mutex classLock;
std::map<std::wstring, ChildWindow::CloseHandler>& closeHandlers()
{
    static std::map<std::wstring, ChildWindow::CloseHandler> handlers;
    return handlers;
}

// Finds the module that contains this very function, which in a plug-in is the DLL and not the
// host's executable. The reference count is left unchanged, so the handle needs no release.
HINSTANCE ownModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ownModule), &module);
    return module;
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    void* attached = reinterpret_cast<void*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message)
    {
    case WM_CLOSE:
        if (attached != nullptr)
        {
            wchar_t name[256] = {};
            GetClassNameW(window, name, 255);
            // The handler is copied out under the lock and called after it is released, so it may
            // itself register or unregister a class without deadlocking on classLock.
            ChildWindow::CloseHandler handler = nullptr;
            {
                std::lock_guard<std::mutex> guard(classLock);
                auto found = closeHandlers().find(name);
                if (found != closeHandlers().end()) handler = found->second;
            }
            // Cleared before the call, so a second WM_CLOSE arriving meanwhile finds no pointer
            // and the handler runs once.
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            if (handler != nullptr) handler(attached);
        }
        // The message still goes on to DefWindowProcW, which destroys the window on WM_CLOSE.
        break;
    case WM_PAINT:
        if (attached != nullptr)
        {
            // The editor draws in its own child views.
            PAINTSTRUCT paint;
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, w, l);
}

} // namespace

bool ChildWindow::registerClass(const char* className, CloseHandler onClose)
{
    const std::wstring name = WideText::fromUtf8(className);
    WNDCLASSW c{};
    c.lpfnWndProc = windowProc;
    c.hInstance = ownModule();
    c.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    c.lpszClassName = name.c_str();
    {
        std::lock_guard<std::mutex> guard(classLock);
        // Stored under the wide class name, the same form GetClassNameW returns in windowProc.
        // Registering a name again replaces its handler.
        closeHandlers()[name] = onClose;
    }
    return RegisterClassW(&c) != 0;
}

void ChildWindow::unregisterClass(const char* className)
{
    const std::wstring name = WideText::fromUtf8(className);
    UnregisterClassW(name.c_str(), ownModule());
    std::lock_guard<std::mutex> guard(classLock);
    closeHandlers().erase(name);
}

void* ChildWindow::create(const char* className, const char* windowName, void* parent, int x, int y,
                          int width, int height, void* userData)
{
    // A WS_CHILD window cannot be created without a parent, so the desktop stands in for a null
    // one.
    HWND owner = parent != nullptr ? static_cast<HWND>(parent) : GetDesktopWindow();
    HWND window =
        CreateWindowExW(0, WideText::fromUtf8(className).c_str(), WideText::fromUtf8(windowName).c_str(),
                        WS_CHILD | WS_VISIBLE, x, y, width, height, owner, nullptr, ownModule(), nullptr);
    // Set only after creation, so messages sent while CreateWindowExW runs see a null pointer and
    // get default handling.
    if (window != nullptr) SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(userData));
    return window;
}

void ChildWindow::destroy(void* window)
{
    if (window != nullptr) DestroyWindow(static_cast<HWND>(window));
}

bool ChildWindow::clientSize(void* window, int& width, int& height)
{
    RECT r{};
    // On failure width and height keep the caller's values.
    if (window == nullptr || !GetClientRect(static_cast<HWND>(window), &r)) return false;
    width = r.right - r.left;
    height = r.bottom - r.top;
    return true;
}

void ChildWindow::place(void* window, int x, int y, int width, int height)
{
    SetWindowPos(static_cast<HWND>(window), nullptr, x, y, width, height, SWP_NOZORDER);
}

void ChildWindow::showAndUpdate(void* window)
{
    ShowWindow(static_cast<HWND>(window), SW_SHOW);
    UpdateWindow(static_cast<HWND>(window));
    invalidate(window);
}

void ChildWindow::invalidate(void* window)
{
    // RDW_INTERNALPAINT has a WM_PAINT posted even if no part of the window is invalid.
    RedrawWindow(static_cast<HWND>(window), nullptr, nullptr, RDW_INVALIDATE | RDW_INTERNALPAINT);
}

void ChildWindow::detach(void* window)
{
    // After this, closing the window no longer calls the handler, so the attached object may go
    // away before the window does.
    if (window != nullptr) SetWindowLongPtrW(static_cast<HWND>(window), GWLP_USERDATA, 0);
}

} // namespace tev
