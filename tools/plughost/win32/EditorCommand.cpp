// plughost editor on Windows: opens a plug-in's editor in a window of its own, runs its message loop
// and idles it as a host does, writes a screenshot (the window's pixels, the plug-in's child windows
// included, as PNG) and closes it again.
#include "tools/plughost/Commands.h"
#include "tools/plughost/EditorSetup.h"
#include "tools/plughost/win32/Screenshot.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <chrono>
#include <string>

namespace plughost
{

namespace
{

// Shows a plug-in's editor for a requested time in a window made for the run, then reports on it
// and captures its picture. runEditor gets the loaded plug-in from prepareEditor, starts GDI+ for
// the screenshot and opens the editor in the inner window of HostWindows. The loop then alternates
// messages, idle calls and resizes, with width and height shared by the loop, the window and the
// screenshot. Teardown runs inside out: editor, plug-in, windows, GDI+.
const char* const editorUsageNote = "";

const wchar_t* const kHostClass = L"PlughostEditorHost";
// Used both to create the window and to work out its frame; the two must agree or the client area
// comes out the wrong size.
const DWORD kTopStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

// A top-level window and inside it the child window the plug-in gets: hosts hand plug-ins a child.
struct HostWindows
{
    HWND top = nullptr;
    HWND area = nullptr;

    // False when either window is missing; whatever was created is then left to the destructor.
    bool create(int width, int height)
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        wc.lpszClassName = kHostClass;
        RegisterClassW(&wc);
        // The 100 by 100 size is a placeholder, since resize below sets the real one from the
        // wanted client area.
        top = CreateWindowExW(0, kHostClass, L"plughost editor", kTopStyle, 0, 0, 100, 100, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
        if (!top) return false;
        area = CreateWindowExW(0, kHostClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width,
                               height, top, nullptr, GetModuleHandleW(nullptr), nullptr);
        resize(width, height);
        ShowWindow(top, SW_SHOWNORMAL);
        return area != nullptr;
    }
    void resize(int width, int height)
    {
        // The rectangle starts as the client area and grows by the frame, which makes left and top
        // negative. With borders of 8 pixels a width of 400 becomes -8 to 408, hence the
        // subtraction that gives 416.
        RECT r{0, 0, width, height};
        AdjustWindowRectEx(&r, kTopStyle, FALSE, 0);
        SetWindowPos(top, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
        if (area) SetWindowPos(area, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    }
    ~HostWindows()
    {
        // Destroying the top window also destroys its child, so area needs no call of its own.
        if (top) DestroyWindow(top);
    }
};

// Empties the queue and returns without waiting. The null window handle takes in messages for all
// windows of this thread, including those the plug-in creates on it.
void pumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace

int runEditor(const std::vector<std::string>& args)
{
    EditorRequest request;
    // A status of 0 or more means the command is already finished and is its exit code; a negative
    // one means go on.
    if (int status = prepareEditor(args, editorUsageNote, request); status >= 0) return status;
    auto& plugin = request.plugin;
    Gdiplus::GdiplusStartupInput gdiplusInput;
    ULONG_PTR gdiplusToken = 0;
    if (Gdiplus::GdiplusStartup(&gdiplusToken, &gdiplusInput, nullptr) != Gdiplus::Ok)
    {
        complain("GDI+ did not start");
        return exitFailed;
    }
    // The scope that follows ends before GdiplusShutdown, so the windows are gone by then.
    // Failures inside it set status instead of returning, which keeps the shared teardown in play.
    int status = exitOk;
    {
        int width = 0, height = 0;
        const bool sizeKnown = editorSizeBeforeOpen(*plugin, width, height);
        HostWindows host;
        // Done before openEditor so that requests made while the editor opens are kept.
        plugin->clearRequests();
        if (!host.create(width, height))
        {
            complain("could not create the host window");
            status = exitFailed;
        }
        else if (!plugin->openEditor(host.area))
        {
            complain("the plug-in did not open its editor");
            status = exitFailed;
        }
        else
        {
            // When no size was available before opening, it is asked for again now that the editor
            // exists.
            if (!sizeKnown && editorSizeAfterOpen(*plugin, width, height)) host.resize(width, height);
            // Idle at about 60 Hz, follow the plug-in's resize requests, run the message loop.
            long idles = 0;
            size_t resizesSeen = 0;
            const auto end =
                std::chrono::steady_clock::now() + std::chrono::duration<double>(request.seconds);
            const auto half =
                std::chrono::steady_clock::now() + std::chrono::duration<double>(request.seconds / 2);
            // Starts as true when no reopening was asked for, which keeps the branch in the loop
            // from running. Otherwise a run of 4 seconds closes and reopens the editor once, after
            // 2.
            bool reopened = !request.reopen;
            // The test at the end gives even a very short run one round of messages and idling.
            do
            {
                if (!reopened && std::chrono::steady_clock::now() >= half)
                {
                    plugin->closeEditor();
                    reopened = plugin->openEditor(host.area);
                    if (!reopened)
                    {
                        complain("the plug-in did not open its editor again");
                        break;
                    }
                }
                pumpMessages();
                plugin->idleEditor();
                ++idles;
                // followResizes gets the count seen so far and returns the new one; the window is
                // touched only when the two differ.
                const size_t seen = followResizes(*plugin, resizesSeen, width, height);
                if (seen != resizesSeen) host.resize(width, height);
                resizesSeen = seen;
                // Waits at most 16 ms and wakes early for new messages, so a busy queue makes the
                // idle calls come faster.
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 16, QS_ALLINPUT);
            } while (std::chrono::steady_clock::now() < end);
            // Handles what is still queued, such as repaints after a resize, before the picture is
            // taken.
            pumpMessages();

            // The screenshot goes in as a callback that reads area, width and height by reference,
            // so this call has to come before closeEditor.
            status = reportEditorRun(request, width, height, idles, resizesSeen,
                                     [&](const std::string& path)
                                     { return writeScreenshot(host.area, width, height, path); });
            plugin->closeEditor();
        }
        plugin->suspend();
        // Releases the plug-in while the host windows still exist, as host is destroyed only at
        // the end of this scope.
        plugin.reset();
    }
    Gdiplus::GdiplusShutdown(gdiplusToken);
    return status;
}

} // namespace plughost
