// The host window on Windows: a top-level window with a child inside that the plug-in gets, as hosts
// hand plug-ins a child; clicks sent to the deepest window at the point, screenshots through GDI+.
#include "tools/hostwindow/HostWindow.h"

#include "tools/hostwindow/win32/Screenshot.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <chrono>

namespace hostwindow
{

namespace
{

const wchar_t* const kHostClass = L"TevHostWindow";
// Shared by create and resize, so the frame that is computed is the one the window really has.
const DWORD kTopStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

} // namespace

// The token means something only while gdiplusStarted is true. The plug-in gets area; top merely
// carries it and its frame.
struct HostWindow::System
{
    ULONG_PTR gdiplusToken = 0;
    bool gdiplusStarted = false;
    HWND top = nullptr;
    HWND area = nullptr;
};

HostWindow::HostWindow() : system(new System) {}

HostWindow::~HostWindow()
{
    // Takes area down as well, as a child goes with its parent. The windows go before GDI+ is shut
    // down.
    if (system->top != nullptr) DestroyWindow(system->top);
    if (system->gdiplusStarted) Gdiplus::GdiplusShutdown(system->gdiplusToken);
}

bool HostWindow::connect(std::string& problem)
{
    Gdiplus::GdiplusStartupInput gdiplusInput;
    // The outcome is kept, so the destructor shuts GDI+ down only if it was started here.
    system->gdiplusStarted = Gdiplus::GdiplusStartup(&system->gdiplusToken, &gdiplusInput, nullptr) == Gdiplus::Ok;
    if (!system->gdiplusStarted) problem = "GDI+ did not start";
    return system->gdiplusStarted;
}

bool HostWindow::create(const std::string& title, int width, int height)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kHostClass;
    RegisterClassW(&wc);
    const std::wstring wideTitle(title.begin(), title.end());
    // The 100 x 100 is a placeholder; resize below sets the size from the wanted client area.
    system->top = CreateWindowExW(0, kHostClass, wideTitle.c_str(), kTopStyle, 0, 0, 100, 100, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (system->top == nullptr) return false;
    system->area = CreateWindowExW(0, kHostClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height,
                                   system->top, nullptr, GetModuleHandleW(nullptr), nullptr);
    resize(width, height);
    ShowWindow(system->top, SW_SHOWNORMAL);
    // With no child the top window may already be shown; it is left for the destructor, and the
    // caller gets false.
    return system->area != nullptr;
}

void* HostWindow::parent() const
{
    // Null until create has made the child.
    return system->area;
}

// The size is that of the child, and the top window is made larger by its frame. If the frame is 8
// on the sides and bottom and 31 on top, 600 x 400 needs an outer 616 x 439. Both windows keep
// their position and stacking order.
void HostWindow::resize(int width, int height)
{
    RECT r{0, 0, width, height};
    AdjustWindowRectEx(&r, kTopStyle, FALSE, 0);
    SetWindowPos(system->top, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
    if (system->area != nullptr)
        SetWindowPos(system->area, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
}

// Sent to the deepest window at the point, as the system would.
void HostWindow::click(int x, int y)
{
    HWND target = system->area;
    POINT point{x, y};
    for (;;)
    {
        // Finds direct children only, so the loop repeats it level by level. Getting target back
        // means no child covers the point, and null means the point lies outside target.
        HWND child = ChildWindowFromPointEx(target, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (child == nullptr || child == target) break;
        // Keeps the point relative to the window about to be searched, which is also what the
        // mouse messages expect in the end.
        MapWindowPoints(target, child, &point, 1);
        target = child;
    }
    const LPARAM at = MAKELPARAM(point.x, point.y);
    // Each call returns after the window has dealt with the message, so click is finished when it
    // returns and does not depend on the message loop. The real pointer does not move.
    SendMessageW(target, WM_MOUSEMOVE, 0, at);
    SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(target, WM_LBUTTONUP, 0, at);
}

// Empties the queue of the whole thread, so the plug-in's windows made on this thread get their
// messages here as well.
void HostWindow::handleMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Between ticks the wait returns early when a message arrives, as a host's message loop would.
void HostWindow::runTimer(double seconds, int periodMs, const std::function<bool()>& tick)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do
    {
        handleMessages();
        // Leaves before the wait, but the messages caused by the last tick are still handled
        // below.
        if (!tick()) break;
        // periodMs is the longest wait, not a fixed one: with 33, a message after 5 ms brings the
        // next tick at about 5 ms.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(periodMs), QS_ALLINPUT);
    } while (std::chrono::steady_clock::now() < end);
    handleMessages();
}

bool HostWindow::screenshot(int width, int height, const std::string& path)
{
    return writeScreenshot(system->area, width, height, path);
}

} // namespace hostwindow
