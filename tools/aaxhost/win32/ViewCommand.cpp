// aaxhost view on Windows: opens the bridge's view in a Win32 window that stands for the host's view
// container, wakes it from a GUI timer as a host does while running the window's message loop, follows
// its size requests and writes a screenshot (GDI+).
#include "platform/aax/host/AAXHostView.h"
#include "tools/aaxhost/Commands.h"
#include "tools/plughost/CommandLine.h"
#include "tools/plughost/win32/Screenshot.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <chrono>
#include <cstdio>

namespace aaxhost
{

namespace
{

const char* const viewUsage = "usage: aaxhost view <bridge> [options]\n"
                              "  --seconds S            how long to keep the view open (default 2)\n"
                              "  --screenshot FILE.png  write what the window shows just before closing\n"
                              "  --click X,Y            press and release the left button there once the view is\n"
                              "                         up (repeatable; a third of the way through, in order)\n";

const wchar_t* const hostClass = L"AaxhostViewHost";
// Used both to create the window and to work out its frame in resize; the two must agree, or the
// container would not fit the client area.
const DWORD topStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

// The host's plug-in window: a top-level window and inside it the child that is the view container.
struct HostWindows
{
    HWND top = nullptr;
    HWND area = nullptr;

    // Makes the top window at a placeholder 100 x 100, then lets resize give both windows their
    // real size once the child exists. When the child fails, the top window stays behind for the
    // destructor to destroy.
    bool create(int width, int height)
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        wc.lpszClassName = hostClass;
        // The result is not looked at: without the class, CreateWindowExW returns null and create
        // answers false.
        RegisterClassW(&wc);
        top = CreateWindowExW(0, hostClass, L"aaxhost view", topStyle, 0, 0, 100, 100, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
        if (top == nullptr) return false;
        area = CreateWindowExW(0, hostClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height,
                               top, nullptr, GetModuleHandleW(nullptr), nullptr);
        resize(width, height);
        ShowWindow(top, SW_SHOWNORMAL);
        return area != nullptr;
    }
    // Takes the container's size and grows it by caption and borders for the top window.
    // AdjustWindowRectEx can make left and top negative, hence the differences: with 8 pixel
    // borders and 31 above, 400 x 300 becomes -8, -31, 408, 308, so 416 x 339.
    void resize(int width, int height)
    {
        RECT r{0, 0, width, height};
        AdjustWindowRectEx(&r, topStyle, FALSE, 0);
        SetWindowPos(top, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
        if (area != nullptr) SetWindowPos(area, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    }
    ~HostWindows()
    {
        // Destroying the top window destroys the container inside it too.
        if (top != nullptr) DestroyWindow(top);
    }
};

// The null window handle takes in messages for all windows of this thread, the plug-in's included.
// It returns as soon as the queue is empty, so it does not wait.
void pumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// A left click at a point of the container, sent to the deepest window there as the system would.
void click(HWND area, int x, int y)
{
    HWND target = area;
    POINT point{x, y};
    for (;;)
    {
        // Looks at direct children only, so each turn goes down one level. It answers target
        // itself when no child lies there and null when the point is outside; both end the search.
        HWND child = ChildWindowFromPointEx(target, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (child == nullptr || child == target) break;
        // The next search and the messages need the point in the child's own coordinates: 60, 30
        // becomes 10, 10 in a child placed at 50, 20.
        MapWindowPoints(target, child, &point, 1);
        target = child;
    }
    const LPARAM at = MAKELPARAM(point.x, point.y);
    // The move comes first so that a control that tracks the pointer knows its place before the
    // press. SendMessageW returns once the window has handled the message, so the three arrive
    // strictly in order.
    SendMessageW(target, WM_MOUSEMOVE, 0, at);
    SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(target, WM_LBUTTONUP, 0, at);
}

// Runs one session from opening the bridge to closing the view. The locals are declared so that
// they go in reverse order: the container, the host window, then the instance and the plug-in.
int runViewWindow(const ViewLine& line)
{
    auto plugIn = openBridge(line.bridge);
    if (plugIn == nullptr) return exitFailed;
    auto instance = insertInstance(*plugIn, configStereo, 44100.0f);
    if (instance == nullptr) return exitFailed;
    auto view = instance->createView();
    if (view == nullptr)
    {
        complain("the bridge registered no view");
        return exitFailed;
    }
    AAX_Point size;
    const AAX_Result sized = view->GetViewSize(&size);
    // Each side falls back by itself: a reported 0 x 200 opens as 400 x 200.
    int width = sized == AAX_SUCCESS && size.horz > 0 ? static_cast<int>(size.horz) : 400;
    int height = sized == AAX_SUCCESS && size.vert > 0 ? static_cast<int>(size.vert) : 300;
    std::printf("view size: %s%d x %d\n", sized == AAX_SUCCESS ? "" : "(none; the window keeps) ", width, height);
    HostWindows host;
    if (!host.create(width, height))
    {
        complain("could not create the host window");
        return exitFailed;
    }
    // The callback writes to width and height by reference, so the screenshot is taken at the size
    // the view last asked for.
    tev::AAXHostView container(AAX_eViewContainer_Type_HWND, host.area, [&](const AAX_Point& requested) {
        width = static_cast<int>(requested.horz);
        height = static_cast<int>(requested.vert);
        std::printf("view asked for %d x %d\n", width, height);
        if (width > 0 && height > 0) host.resize(width, height);
    });
    view->SetViewContainer(&container);

    // The host's GUI timer: about 30 wake-ups a second, on this thread, between its messages.
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration<double>(line.seconds);
    // Clicking early leaves the view time to react before the screenshot: with 3 seconds, the
    // clicks come after 1 second and 2 seconds remain.
    const auto clickAt = start + std::chrono::duration<double>(line.seconds / 3.0);
    bool clicked = false;
    // Emptied just before the loop, so that the parameter lines printed after it belong to the
    // loop's time.
    instance->clearAutomation();
    while (std::chrono::steady_clock::now() < end)
    {
        if (!clicked && std::chrono::steady_clock::now() >= clickAt)
        {
            for (const auto& point : line.clicks)
            {
                click(host.area, point.first, point.second);
                std::printf("clicked at %d, %d\n", point.first, point.second);
            }
            clicked = true;
        }
        pumpMessages();
        view->TimerWakeup();
        // Waits on no handles, only on the message queue, for at most 33 ms. A message ends the
        // wait early, so wake-ups can come closer together than that.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 33, QS_ALLINPUT);
    }
    // Handles what the last wake-up left in the queue before the results are read and the picture
    // is taken.
    pumpMessages();
    for (const tev::AAXAutomationEvent& event : instance->automation())
        if (event.kind == tev::AAXAutomationEvent::set)
            std::printf("host parameter %s <- %g\n", event.id.c_str(), event.value);
    int result = exitOk;
    if (!line.screenshot.empty())
    {
        const std::string& path = line.screenshot;
        if (plughost::writeScreenshot(host.area, width, height, path))
            std::printf("wrote %s (%d x %d)\n", path.c_str(), width, height);
        else
        {
            complain("cannot write the screenshot " + path);
            // A failed screenshot only changes the exit code; the view is still closed in order
            // below.
            result = exitFailed;
        }
    }
    // The view lets go of the container while the window and the container object still exist, and
    // only then is released. The last pump handles messages left over from closing.
    view->SetViewContainer(nullptr);
    view.reset();
    pumpMessages();
    return result;
}

} // namespace

int runView(const std::vector<std::string>& args)
{
    ViewLine line;
    const int status = readViewLine(args, viewUsage, line);
    // A negative status means the line was read and the run goes on; zero or more is already the
    // exit code.
    if (status >= 0) return status;
    Gdiplus::GdiplusStartupInput gdiplusInput;
    ULONG_PTR gdiplusToken = 0;
    if (Gdiplus::GdiplusStartup(&gdiplusToken, &gdiplusInput, nullptr) != Gdiplus::Ok)
    {
        complain("GDI+ did not start");
        return exitFailed;
    }
    const int result = runViewWindow(line);
    // Comes after runViewWindow has returned, when the screenshot and all its locals are done
    // with.
    Gdiplus::GdiplusShutdown(gdiplusToken);
    return result;
}

} // namespace aaxhost
