// Window resizing and thread timers through the Win32 API (Wine's null driver in CI: real windows
// and a real message loop without a display).
#include "platform/os/NativeWindow.h"
#include "platform/os/PlatformTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <windows.h>

using tev::ITimerCallback;
using tev::NativeWindow;
using tev::PlatformTimer;

namespace
{

// A host's top-level window, destroyed at the end.
class HostWindow
{
  public:
    HostWindow()
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"TevTestHostWindow";
        RegisterClassW(&windowClass); // fails harmlessly when a test registered it before
        hwnd = CreateWindowExW(0, L"TevTestHostWindow", L"host", WS_OVERLAPPEDWINDOW, 30, 40, 200, 100,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~HostWindow()
    {
        if (hwnd) DestroyWindow(hwnd);
    }
    RECT rect() const
    {
        RECT r{};
        GetWindowRect(hwnd, &r);
        return r;
    }
    HWND hwnd = nullptr;
};

struct CountingCallback : ITimerCallback
{
    void onTimer(PlatformTimer*) override { ++ticks; }
    int ticks = 0;
};

} // namespace

TEST(Win32NativeWindow, ResizesKeepingThePositionAndRefusesBadWindows)
{
    HostWindow host;
    ASSERT_NE(host.hwnd, nullptr) << "CreateWindowExW failed: " << GetLastError();
    const RECT before = host.rect();
    // A top-level window: its client area takes the size, the frame and title bar come on top.
    EXPECT_TRUE(NativeWindow::resize(host.hwnd, 833, 530));
    const RECT after = host.rect();
    RECT client{};
    GetClientRect(host.hwnd, &client);
    EXPECT_EQ(client.right - client.left, 833);
    EXPECT_EQ(client.bottom - client.top, 530);
    EXPECT_GT(after.right - after.left, 833);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);

    // A child window (a host's plug-in pane) takes the size as its outer size.
    const HWND child = CreateWindowExW(0, L"TevTestHostWindow", L"pane", WS_CHILD | WS_BORDER, 5, 6, 50, 40,
                                       host.hwnd, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(NativeWindow::resize(child, 394, 505));
    RECT pane{};
    GetWindowRect(child, &pane);
    EXPECT_EQ(pane.right - pane.left, 394);
    EXPECT_EQ(pane.bottom - pane.top, 505);
    DestroyWindow(child);

    EXPECT_FALSE(NativeWindow::resize(host.hwnd, 0, 530));
    EXPECT_FALSE(NativeWindow::resize(nullptr, 833, 530));
    const HWND gone = host.hwnd;
    DestroyWindow(host.hwnd);
    host.hwnd = nullptr;
    EXPECT_FALSE(NativeWindow::resize(gone, 833, 530));
}

TEST(Win32PlatformTimer, ThreadTimerFiresFromTheMessageLoopWithoutIdle)
{
    CountingCallback callback;
    PlatformTimer* timer = PlatformTimer::create(&callback, 10);
    ASSERT_NE(timer, nullptr);
    // Only the message loop runs here, as in a host between idle calls.
    const DWORD start = GetTickCount();
    MSG message;
    while (callback.ticks < 3 && GetTickCount() - start < 5000)
    {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    EXPECT_GE(callback.ticks, 3);

    // A deleted timer's thread timer is gone with it.
    delete timer;
    const int ticks = callback.ticks;
    const DWORD stop = GetTickCount();
    while (GetTickCount() - stop < 100)
    {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    EXPECT_EQ(callback.ticks, ticks);
    EXPECT_EQ(PlatformTimer::count(), 0);
}

TEST(Win32PlatformTimer, EachTimerFiresOnTheThreadThatMadeIt)
{
    struct ThreadRecorder : ITimerCallback
    {
        void onTimer(PlatformTimer*) override
        {
            if (GetCurrentThreadId() == thread)
                ++ticks;
            else
                ++foreign;
        }
        DWORD thread = 0;
        std::atomic<int> ticks{0}, foreign{0};
    } here, there;
    auto pump = [](std::atomic<bool>& stop)
    {
        MSG message;
        while (!stop)
        {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
        }
    };
    std::atomic<bool> stop{false};
    std::thread other(
        [&]
        {
            there.thread = GetCurrentThreadId();
            PlatformTimer* timer = PlatformTimer::create(&there, 5);
            pump(stop);
            delete timer;
        });
    here.thread = GetCurrentThreadId();
    PlatformTimer* timer = PlatformTimer::create(&here, 5);
    std::thread stopper(
        [&]
        {
            Sleep(300);
            stop = true;
        });
    pump(stop);
    stopper.join();
    other.join();
    delete timer;
    EXPECT_GT(here.ticks, 0);
    EXPECT_GT(there.ticks, 0);
    EXPECT_EQ(here.foreign + there.foreign, 0) << "no timer fired on another thread";
}
