/*
 * Measures the windows and GDI objects in use, and runs the message loop in between so that timers
 * and posted work get their turn. The counts are plain snapshots: a test takes one before and one
 * after and compares them. pumpUntil is built on short runs of pumpFor, and both work on the
 * calling thread's queue, so they belong on the thread that owns the windows. HostWindow supplies
 * the parent window for an editor.
 */
#include "tests/support/win32/WindowsResources.h"
#include <winternl.h>
#include <cstdint>

namespace tevtest
{

namespace
{
BOOL CALLBACK countWindow(HWND hwnd, LPARAM param)
{
    ++*reinterpret_cast<int*>(param);
    EnumChildWindows(hwnd, countWindow, param);
    return TRUE;
}

// One entry of the GDI handle table (the same layout on Windows and Wine, 64-bit).
struct GdiHandleEntry
{
    uint64_t object;
    uint32_t owner;
    uint16_t unique;
    uint8_t type;
    uint8_t flags;
    uint64_t user;
};
// The table is walked by array index, so a different entry size would misread the entries after
// the first.
static_assert(sizeof(GdiHandleEntry) == 24, "GDI handle entry");
constexpr int kGdiHandles = 0x10000;
} // namespace

int threadWindowCount()
{
    int n = 0;
    EnumThreadWindows(GetCurrentThreadId(), countWindow, reinterpret_cast<LPARAM>(&n));
    return n;
}

int gdiObjectCount()
{
    // A result of 0 falls through to the handle table.
    if (DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return static_cast<int>(n);
#ifdef _WIN64
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds" // mingw-w64's NtCurrentTeb reads gs:0x30
    const auto* peb = reinterpret_cast<const char*>(NtCurrentTeb()->ProcessEnvironmentBlock);
#pragma GCC diagnostic pop
    const auto* table = *reinterpret_cast<const GdiHandleEntry* const*>(peb + 0xf8);
    if (!table) return -1;
    int n = 0;
    for (int i = 0; i < kGdiHandles; ++i)
        if (table[i].type != 0) ++n;
    return n;
#else
    return -1;
#endif
}

void pumpFor(DWORD milliseconds, std::set<UINT_PTR>* fired)
{
    const DWORD start = GetTickCount();
    do
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            // Thread timers carry no window, and their id is in wParam.
            if (msg.message == WM_TIMER && !msg.hwnd && fired) fired->insert(msg.wParam);
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Sleeps until input arrives, at most 5 ms, so that the elapsed time is checked again even
        // on an idle queue. The unsigned subtraction below survives a wrap of the tick count: from
        // 0xFFFFFFF0 to 0x10 gives 32.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    } while (GetTickCount() - start < milliseconds);
}

bool pumpUntil(const std::function<bool()>& done, DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    while (!done())
    {
        // The time is tested after done(), so a condition met during the last pump still counts as
        // success.
        if (GetTickCount() - start > milliseconds) return false;
        pumpFor(5);
    }
    return true;
}

HostWindow::HostWindow(int width, int height)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TevTestEditorHost";
    RegisterClassW(&wc); // fails harmlessly when registered before
    top = CreateWindowExW(0, wc.lpszClassName, L"host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 10, 10,
                          width + 40, height + 60, nullptr, nullptr, wc.hInstance, nullptr);
    area = CreateWindowExW(0, wc.lpszClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width,
                           height, top, nullptr, wc.hInstance, nullptr);
    ShowWindow(top, SW_SHOWNORMAL);
    SetForegroundWindow(top);
}

HostWindow::~HostWindow()
{
    // Destroying the top window takes area and its children with it; this must happen on the
    // thread that created them.
    if (top) DestroyWindow(top);
}

SIZE HostWindow::areaSize() const
{
    // Stays zero when the call fails, which gives a size of 0 by 0.
    RECT r{};
    GetWindowRect(area, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

} // namespace tevtest
