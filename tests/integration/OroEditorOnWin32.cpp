// The built plug-in's editor in a window this test hosts, under Wine, driven with posted mouse and
// keyboard messages as the system delivers them: the module buttons resize the host's window (a child
// window to the editor's size, a top-level one so that its client area is), clicks, the wheel and
// double clicks change parameters, the native box renames the program, and closing and reopening
// leaves no window, GDI object or timer behind.
#include "params/ParameterTable.h"
#include "platform/vst2/host/HostedEffect.h"
#include "tests/support/win32/WindowsResources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using tev::HostedEffect;
using tevtest::HostWindow;

namespace
{

constexpr int kSora = 5, kSecondEq = 6;
// Centres in the 394-pixel layout: the left low band knob's disc and the program name field.
constexpr int kLowDiscX = 104, kLowDiscY = 294;
constexpr int kNameX = 197, kNameY = 496;
// The main panel's buttons, at x 27 of the panel (which sits at the editor's right edge).
constexpr int kSoraY = 104, kSecondEqY = 67, kMidSideY = 141;

class OroEditorOnWin32 : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::string error;
        host = HostedEffect::load(TEV_ORO_PATH, error);
        ASSERT_NE(host, nullptr) << error;
        host->setSampleRate(44100);
        host->resume();
        ERect rect{};
        ASSERT_TRUE(host->getEditorRect(rect));
        window = std::make_unique<HostWindow>(rect.right - rect.left, rect.bottom - rect.top);
        ASSERT_NE(window->area, nullptr);
    }
    void TearDown() override
    {
        if (host) host->closeEditor();
        host.reset();
        window.reset();
    }
    void open()
    {
        ASSERT_TRUE(host->openEditor(window->area));
        frame = FindWindowExW(window->area, nullptr, L"TEVOroEditorFrame", nullptr);
        ASSERT_NE(frame, nullptr);
        idleFor(50);
    }
    // The host's loop: messages, and the editor's idle now and then.
    void idleFor(DWORD ms)
    {
        const DWORD start = GetTickCount();
        do
        {
            tevtest::pumpFor(10);
            host->idleEditor();
        } while (GetTickCount() - start < ms);
    }
    bool idleUntil(const std::function<bool()>& done)
    {
        return tevtest::pumpUntil(
            [&]
            {
                host->idleEditor();
                return done();
            });
    }
    void post(UINT message, WPARAM wParam, int x, int y)
    {
        PostMessageW(frame, message, wParam, MAKELPARAM(x, y));
    }
    void click(int x, int y)
    {
        post(WM_MOUSEMOVE, 0, x, y);
        post(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        post(WM_LBUTTONUP, 0, x, y);
        idleFor(30);
    }
    void doubleClick(int x, int y)
    {
        post(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        post(WM_LBUTTONUP, 0, x, y);
        post(WM_LBUTTONDBLCLK, MK_LBUTTON, x, y);
        post(WM_LBUTTONUP, 0, x, y);
        idleFor(30);
    }
    void wheel(int x, int y, int notches)
    {
        POINT screen{x, y};
        ClientToScreen(frame, &screen);
        PostMessageW(frame, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(notches * WHEEL_DELTA)),
                     MAKELPARAM(screen.x, screen.y));
        idleFor(30);
    }
    int automations(int index, float value)
    {
        int n = 0;
        for (const auto& r : host->requestsOf(audioMasterAutomate))
            if (r.index == index && std::fabs(r.opt - value) < 1e-6f) ++n;
        return n;
    }
    bool sizeRequested(int width)
    {
        for (const auto& r : host->requestsOf(audioMasterSizeWindow))
            if (r.index == width && r.value == 505) return true;
        return false;
    }
    HWND nameBox() const { return FindWindowExW(frame, nullptr, L"EDIT", nullptr); }

    std::unique_ptr<HostedEffect> host;
    std::unique_ptr<HostWindow> window;
    HWND frame = nullptr;
};

} // namespace

TEST_F(OroEditorOnWin32, ModuleButtonClicksResizeTheHostsWindowAndTheFrame)
{
    open();
    host->clearRequests();
    struct Case
    {
        const char* name;
        int x, y;
        int index;
        int width;
    } cases[] = {
        {"Sora on the 394-pixel editor", 394 - 89 + 27, kSoraY, kSora, 644},
        {"ORO 2 on the 644-pixel editor", 644 - 89 + 27, kSecondEqY, kSecondEq, 894},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        click(c.x, c.y);
        ASSERT_TRUE(idleUntil([&] { return sizeRequested(c.width); }));
        EXPECT_EQ(window->areaSize().cx, c.width) << "the window the host gave is resized";
        EXPECT_EQ(window->areaSize().cy, 505);
        RECT r{};
        GetClientRect(frame, &r);
        EXPECT_EQ(r.right, c.width) << "the editor's own window follows";
        EXPECT_EQ(host->getParameter(c.index), 1.f);
        EXPECT_EQ(automations(c.index, 1.f), 2);
        ERect rect{};
        ASSERT_TRUE(host->getEditorRect(rect));
        EXPECT_EQ(rect.right - rect.left, c.width);
    }
}

// A simple host hands the editor its top-level window: the editor fills the client area, so the module
// buttons make the client area the editor's size, with the frame and title bar on top of it.
TEST_F(OroEditorOnWin32, ATopLevelWindowGetsTheEditorsSizeAsItsClientArea)
{
    ASSERT_TRUE(host->openEditor(window->top));
    frame = FindWindowExW(window->top, nullptr, L"TEVOroEditorFrame", nullptr);
    ASSERT_NE(frame, nullptr);
    idleFor(50);
    struct Case
    {
        const char* name;
        int x, y;
        int width;
    } cases[] = {
        {"Sora on the 394-pixel editor", 394 - 89 + 27, kSoraY, 644},
        {"ORO 2 on the 644-pixel editor", 644 - 89 + 27, kSecondEqY, 894},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        click(c.x, c.y);
        ASSERT_TRUE(idleUntil([&] { return sizeRequested(c.width); }));
        RECT client{};
        GetClientRect(window->top, &client);
        EXPECT_EQ(client.right, c.width);
        EXPECT_EQ(client.bottom, 505);
        RECT outer{};
        GetWindowRect(window->top, &outer);
        EXPECT_GT(outer.bottom - outer.top, 505) << "the title bar comes on top";
        GetClientRect(frame, &client);
        EXPECT_EQ(client.right, c.width);
    }
}

TEST_F(OroEditorOnWin32, ClicksWheelAndDoubleClicksChangeParameters)
{
    open();
    host->clearRequests();
    click(394 - 89 + 27, kMidSideY);
    EXPECT_EQ(host->getParameter(ParameterTable::kMS), 1.f) << "a click on M/S";
    EXPECT_EQ(automations(ParameterTable::kMS, 1.f), 2);

    const float start = host->getParameter(ParameterTable::kLGainL);
    wheel(kLowDiscX, kLowDiscY, 1);
    EXPECT_NEAR(host->getParameter(ParameterTable::kLGainL), start + 1.f / 32, 1e-6f) << "a wheel notch up";
    wheel(kLowDiscX, kLowDiscY, -1);
    wheel(kLowDiscX, kLowDiscY, -1);
    EXPECT_NEAR(host->getParameter(ParameterTable::kLGainL), start - 1.f / 32, 1e-6f) << "two notches down";
    doubleClick(kLowDiscX, kLowDiscY);
    EXPECT_NEAR(host->getParameter(ParameterTable::kLGainL), 0.5f, 1e-6f) << "a double click resets the gain";
    EXPECT_EQ(GetFocus(), frame) << "a click leaves the keyboard focus on the editor";
}

TEST_F(OroEditorOnWin32, TheNativeBoxRenamesTheProgram)
{
    open();
    const std::string before = host->getProgramName();
    click(kNameX, kNameY);
    ASSERT_TRUE(idleUntil([&] { return nameBox() != nullptr; }));
    HWND box = nameBox();
    EXPECT_EQ(GetFocus(), box);
    wchar_t shown[64] = {};
    GetWindowTextW(box, shown, 64);
    EXPECT_EQ(before, std::string(shown, shown + wcslen(shown))) << "the box opens with the name";
    RECT r{};
    GetWindowRect(box, &r);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&r), 2);
    // The field spans y 488.5 to 503.5 in Arial 11: centre 496, the box from 489.5, 14 pixels high.
    EXPECT_EQ(r.top, 489);
    EXPECT_EQ(r.bottom - r.top, 14) << "the font's size plus 3";

    PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0);
    idleFor(30);
    ASSERT_EQ(nameBox(), box) << "Escape leaves the box open";
    for (wchar_t c : std::wstring(L"Warm Bus"))
        PostMessageW(box, WM_CHAR, c, 0); // replaces the selected name
    PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(idleUntil([&] { return nameBox() == nullptr; })) << "Enter closes the box";
    EXPECT_EQ(host->getProgramName(), "Warm Bus");
}

TEST_F(OroEditorOnWin32, ClosingAndReopeningLeavesNoWindowGdiObjectOrTimerBehind)
{
    const int windowsBefore = tevtest::threadWindowCount();
    std::set<UINT_PTR> firstTimers;
    int gdiAfterFirst = 0, windowsAfterFirst = 0;
    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE(round);
        open();
        // The box too: the editor closes while the name is being edited.
        click(kNameX, kNameY);
        ASSERT_TRUE(idleUntil([&] { return nameBox() != nullptr; }));
        idleFor(150);
        host->closeEditor();
        EXPECT_EQ(FindWindowExW(window->area, nullptr, nullptr, nullptr), nullptr)
            << "no window left in the host's";
        std::set<UINT_PTR> timers;
        tevtest::pumpFor(150, &timers);
        if (round == 0)
        {
            gdiAfterFirst = tevtest::gdiObjectCount();
            ASSERT_GT(gdiAfterFirst, 0) << "GDI objects can be counted";
            windowsAfterFirst = tevtest::threadWindowCount();
            firstTimers = timers;
            EXPECT_EQ(firstTimers.size(), 1u) << "the process-wide 33 ms idle timer runs on without an editor";
        }
        else
        {
            EXPECT_EQ(tevtest::gdiObjectCount(), gdiAfterFirst);
            EXPECT_EQ(tevtest::threadWindowCount(), windowsAfterFirst);
            EXPECT_EQ(timers, firstTimers);
        }
    }
    EXPECT_EQ(windowsAfterFirst, windowsBefore);
    // Unloading the library ends its timers: none may call into the unloaded code.
    host.reset();
    std::set<UINT_PTR> afterUnload;
    tevtest::pumpFor(150, &afterUnload);
    EXPECT_TRUE(afterUnload.empty());
}
