// The built plug-in's editor driven from several threads, as hosts drive it: a host thread switching
// the optional modules while the window idles, and two instances whose editors are opened and idled
// on two threads (with a third thread idling one of them from outside). Also run under ASan.
// TEV_EDITOR_SOAK_SECONDS sets how long each runs (3 s by default; the figures are printed).
#include <gtest/gtest.h> // before X11, whose macros clash with its names
#include "platform/vst2/host/HostedEffect.h"
#include "tests/support/XvfbSuite.h"
#include <X11/Xlib.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using tev::HostedEffect;
using Clock = std::chrono::steady_clock;

namespace
{

constexpr int kSora = 5, kSecondEq = 6, kDriveL = 8, kLGainL = 28;

std::chrono::milliseconds soakTime()
{
    const char* s = std::getenv("TEV_EDITOR_SOAK_SECONDS");
    const int seconds = s ? std::max(1, std::atoi(s)) : 3;
    return std::chrono::milliseconds(seconds * 1000);
}

int widthFor(HostedEffect& host)
{
    static const int widths[] = {394, 644, 644, 894};
    return widths[(host.getParameter(kSora) > 0.5f ? 1 : 0) + (host.getParameter(kSecondEq) > 0.5f ? 2 : 0)];
}

// A host window on a connection of the calling thread.
struct HostWindow
{
    explicit HostWindow(const std::string& name, int x)
    {
        display = XOpenDisplay(name.c_str());
        if (!display) return;
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, 0, 394, 505, 0, 0, 0);
        XMapWindow(display, window);
        XSync(display, False);
    }
    ~HostWindow()
    {
        if (!display) return;
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
    int width()
    {
        XWindowAttributes wa{};
        XGetWindowAttributes(display, window, &wa);
        return wa.width;
    }
    void* handle() const { return reinterpret_cast<void*>(window); }

    Display* display = nullptr;
    Window window = 0;
};

class OroEditorThreads : public XvfbSuite
{
  protected:
    std::unique_ptr<HostedEffect> load()
    {
        std::string error;
        auto host = HostedEffect::load(TEV_ORO_PATH, error);
        EXPECT_NE(host, nullptr) << error;
        if (!host) return host;
        host->setSampleRate(44100);
        host->resume();
        return host;
    }
};

} // namespace

// Every change of Sora or "2x" from the host thread is laid out once, at the window's next idle, never
// one layout inside another: idles stay short and the window ends at the size of the last values.
TEST_F(OroEditorThreads, AHostThreadSwitchingTheModulesEvery10MsWhileTheWindowIdles)
{
    auto host = load();
    ASSERT_NE(host, nullptr);
    HostWindow parent(server->display(), 0);
    ASSERT_NE(parent.display, nullptr);
    ASSERT_TRUE(host->openEditor(parent.handle()));

    std::atomic<bool> stop{false};
    std::thread automation(
        [&]
        {
            for (int i = 0; !stop.load(); ++i)
            {
                host->setParameter(i % 2 ? kSecondEq : kSora, (i / 2 + i / 5) % 2);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    std::vector<double> idleMs, idleCpuMs; // wall-clock time, and this thread's processor time
    auto cpuMs = []
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    };
    size_t mostResizesInOneIdle = 0;
    int idles = 0;
    const auto end = Clock::now() + soakTime();
    while (Clock::now() < end)
    {
        const size_t before = host->requestsOf(audioMasterSizeWindow).size();
        const auto start = Clock::now();
        const double cpuStart = cpuMs();
        host->idleEditor();
        idleMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        idleCpuMs.push_back(cpuMs() - cpuStart);
        mostResizesInOneIdle =
            std::max(mostResizesInOneIdle, host->requestsOf(audioMasterSizeWindow).size() - before);
        ++idles;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    stop.store(true);
    automation.join();
    for (int i = 0; i < 3; ++i)
        host->idleEditor();
    XSync(parent.display, False);

    const auto slowest = std::max_element(idleMs.begin(), idleMs.end()) - idleMs.begin();
    std::sort(idleMs.begin(), idleMs.end());
    std::sort(idleCpuMs.begin(), idleCpuMs.end());
    const double longestMs = idleMs.empty() ? 0 : idleMs.back();
    const auto over100 = idleMs.end() - std::upper_bound(idleMs.begin(), idleMs.end(), 100.0);
    std::printf("%d idles: median %.1f ms, 99th percentile %.1f ms, longest %.1f ms (idle %td), %td over 100 ms; "
                "at most %zu resizes in one idle; final width %d\n",
                idles, idleMs.empty() ? 0 : idleMs[idleMs.size() / 2],
                idleMs.empty() ? 0 : idleMs[idleMs.size() * 99 / 100], longestMs, slowest, over100, mostResizesInOneIdle,
                parent.width());
    std::printf("processor time of this thread in an idle: median %.1f ms, longest %.1f ms\n",
                idleCpuMs.empty() ? 0 : idleCpuMs[idleCpuMs.size() / 2], idleCpuMs.empty() ? 0 : idleCpuMs.back());
    // The latency report, the idle and the timer tick each take the pending switches once, each
    // making one layout at most.
    EXPECT_LE(mostResizesInOneIdle, 3u) << "layouts nested inside one another";
    EXPECT_LT(longestMs, 10000) << "an idle that hangs";
    EXPECT_EQ(parent.width(), widthFor(*host));
    ERect rect{};
    ASSERT_TRUE(host->getEditorRect(rect));
    EXPECT_EQ(rect.right - rect.left, widthFor(*host));
    host->closeEditor();
}

// Two editors on two threads share nothing of X11 or cairo: each frame is pumped and drawn by the
// thread that opened it. A third thread idling the first editor from outside neither crashes nor hangs
// nor takes that editor's events.
TEST_F(OroEditorThreads, TwoInstancesWithEditorsOpenedAndIdledOnTwoThreads)
{
    std::unique_ptr<HostedEffect> hosts[2] = {load(), load()};
    ASSERT_TRUE(hosts[0] && hosts[1]);
    std::atomic<int> opened{0};
    std::atomic<bool> strangerStop{false}, strangerDone{false};
    std::atomic<long long> strangerLongestMs{0};
    int finalWidth[2] = {0, 0};
    bool openOk[2] = {false, false};

    auto windowThread = [&](int i)
    {
        HostWindow parent(server->display(), i * 450);
        if (!parent.display) return;
        HostedEffect& host = *hosts[i];
        openOk[i] = host.openEditor(parent.handle());
        opened.fetch_add(1);
        const auto end = Clock::now() + soakTime();
        for (int n = 0; Clock::now() < end; ++n)
        {
            host.setParameter(kDriveL + i, (n % 20) / 20.f);  // redraws a knob
            host.setParameter(kLGainL, (n % 7) / 7.f);        // and a band knob
            if (n % 40 == 0) host.setParameter(kSora, (n / 40) % 2); // and relays the window out
            host.idleEditor();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (i == 0)
        {
            strangerStop.store(true);
            while (!strangerDone.load())
                std::this_thread::yield();
        }
        host.setParameter(kSora, 1.f);
        host.setParameter(kSecondEq, 0.f);
        for (int k = 0; k < 3; ++k)
            host.idleEditor();
        XSync(parent.display, False);
        finalWidth[i] = parent.width();
        host.closeEditor();
    };
    std::thread first(windowThread, 0), second(windowThread, 1);
    std::thread stranger(
        [&]
        {
            while (opened.load() < 2)
                std::this_thread::yield();
            while (!strangerStop.load())
            {
                const auto start = Clock::now();
                hosts[0]->idleEditor();
                const long long ms =
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
                strangerLongestMs.store(std::max(strangerLongestMs.load(), ms));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            strangerDone.store(true);
        });
    first.join();
    second.join();
    stranger.join();

    std::printf("idle from a thread that did not open the editor: longest %lld ms\n", strangerLongestMs.load());
    EXPECT_TRUE(openOk[0] && openOk[1]);
    EXPECT_EQ(finalWidth[0], 644);
    EXPECT_EQ(finalWidth[1], 644);
    EXPECT_LT(strangerLongestMs.load(), 10000) << "an idle from another thread that hangs";
}
