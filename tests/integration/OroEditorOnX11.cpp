// The built plug-in's editor in a real X11 window on a private Xvfb, driven as a Linux host drives
// it: clicks on the Sora and "2x" buttons resize the host's window through audioMasterSizeWindow,
// every change reaches the host as two automation requests, and closing leaves no window behind.
#include <gtest/gtest.h> // before X11, whose macros clash with its names
#include "platform/vst2/host/HostedEffect.h"
#include "tests/support/XTestInput.h"
#include "tests/support/XvfbSuite.h"
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using tev::HostedEffect;

namespace
{

// Parameter indices. The tests use them both to set and read the two modules and to match the
// index of the recorded automation requests.
constexpr int kSora = 5, kSecondEq = 6;

// Gives each test its own connection, plug-in instance and mapped parent window, but leaves the
// editor closed. Each test opens it itself, since one of them has to take chunks beforehand.
class OroEditorOnX11 : public XvfbSuite
{
  protected:
    void SetUp() override
    {
        // The base class provides the server used below. A fatal assertion in it only returns from
        // that function, so without the check this one would go on to ask a server that may not
        // exist for its display name.
        XvfbSuite::SetUp();
        if (HasFatalFailure()) return;
        display = XOpenDisplay(server->display().c_str());
        ASSERT_NE(display, nullptr);
        std::string error;
        host = HostedEffect::load(TEV_ORO_PATH, error);
        ASSERT_NE(host, nullptr) << error;
        host->setSampleRate(44100);
        host->resume();
        ERect rect{};
        ASSERT_TRUE(host->getEditorRect(rect));
        // The parent starts at the size reported before any open, so a width read later shows
        // whether a size request was carried out on it.
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, rect.right - rect.left,
                                     rect.bottom - rect.top, 0, 0, 0);
        XMapWindow(display, parent);
        // Returns only once the server has handled the creation and mapping, so the window id
        // already exists for any other connection it is handed to.
        XSync(display, False);
    }
    void TearDown() override
    {
        // The editor is closed and the instance released while the parent still exists. Destroying
        // a window also destroys its children, so the reverse order would take the editor's window
        // away while it is open. The null checks cover a SetUp that stopped early.
        if (host) host->closeEditor();
        host.reset();
        if (display)
        {
            XDestroyWindow(display, parent);
            XCloseDisplay(display);
        }
    }
    // Plays the host's idle loop until done() holds. The condition is tested only after an idle,
    // so at least one idle runs even when it is already true. After 30 seconds it answers false,
    // so a missing event fails the test and does not hang it.
    bool idleUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline)
        {
            host->idleEditor();
            XSync(display, False);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // Counts the direct children of the host's window only. An open editor counts as 1, however
    // many windows it may nest inside its own.
    unsigned children()
    {
        Window root, up, *list = nullptr;
        unsigned n = 0;
        XQueryTree(display, parent, &root, &up, &list, &n);
        // Xlib allocates the list and the caller must free it. It stays null when there are no
        // children.
        if (list) XFree(list);
        return n;
    }
    void click(int x, int y) { XTestInput::click(display, parent, x, y); }
    // A size request carries the width in index and the height in value, and the height is 505 at
    // every width. All requests since the last clearRequests are searched, so an older one for the
    // same width would match too.
    bool sizeRequested(int width)
    {
        for (const auto& r : host->requestsOf(audioMasterSizeWindow))
            if (r.index == width && r.value == 505) return true;
        return false;
    }
    // The exact comparison works because the tests ask only for 1.f, which a float holds without
    // rounding.
    int automations(int index, float value)
    {
        int n = 0;
        for (const auto& r : host->requestsOf(audioMasterAutomate))
            if (r.index == index && r.opt == value) ++n;
        return n;
    }

    Display* display = nullptr;
    Window parent = 0;
    std::unique_ptr<HostedEffect> host;
};

} // namespace

// The cases build on each other. Turning on the first module widens the editor by 250, from 394 to
// 644, and the main panel keeps to the right edge. The second button is therefore clicked at 555 +
// 27 = 582, where at the old width it would have been at 305 + 27 = 332.
TEST_F(OroEditorOnX11, SoraAndSecondModuleClicksResizeTheHostWindowAndAutomateTheirParameters)
{
    // An X window id is an integer, while the host interface passes a pointer, so the id itself
    // travels as the pointer's value.
    ASSERT_TRUE(host->openEditor(reinterpret_cast<void*>(parent)));
    ASSERT_EQ(children(), 1u);
    // Loading already sends automation requests for every parameter. They are dropped so that the
    // counts below hold only what the clicks cause.
    host->clearRequests();

    struct Case
    {
        const char* name;
        int x, y; // the button's centre in the window
        int index;
        int width;
    } cases[] = {
        {"Sora at the main panel of width 394", 305 + 27, 104, kSora, 644},
        {"2x at the main panel of width 644", 555 + 27, 67, kSecondEq, 894},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        click(c.x, c.y);
        // The click reaches the editor as an event, so nothing has changed yet when click()
        // returns. A failure stops the test, because the next case relies on the new width.
        ASSERT_TRUE(idleUntil([&] { return sizeRequested(c.width); }));
        XWindowAttributes wa;
        XGetWindowAttributes(display, parent, &wa);
        EXPECT_EQ(wa.width, c.width) << "the host's window follows";
        EXPECT_EQ(host->getParameter(c.index), 1.f);
        EXPECT_EQ(automations(c.index, 1.f), 2) << "two automation requests of the same index and value";
        ERect rect{};
        ASSERT_TRUE(host->getEditorRect(rect));
        // The rectangle a host can query must agree with the width requested and with the window
        // itself.
        EXPECT_EQ(rect.right - rect.left, c.width);
    }
}

// Hosts load chunks and set parameters while the editor is open (Audacity does both on Cancel, and then
// closes its dialog): the host is never asked to resize from inside such a call, only at the next idle,
// and not at all when the editor closes first.
TEST_F(OroEditorOnX11, HostChangesOfTheModulesResizeAtTheNextIdleNeverInsideTheHostsCall)
{
    // Both chunks are taken before the editor opens and differ in the first module only. The
    // second module is off in both, so loading soraOff later switches both modules off.
    host->setParameter(kSora, 1.f);
    const std::vector<uint8_t> soraOn = host->getChunk(false);
    host->setParameter(kSora, 0.f);
    const std::vector<uint8_t> soraOff = host->getChunk(false);
    ASSERT_TRUE(host->openEditor(reinterpret_cast<void*>(parent)));
    // Lets anything left over from opening happen now, so that it is not taken for a request of
    // the first case.
    host->idleEditor();
    host->clearRequests();

    struct Case
    {
        const char* name;
        std::function<void()> act;
        int width;
    } cases[] = {
        {"bank chunk with Sora on", [&] { host->setChunk(soraOn.data(), soraOn.size(), false); }, 644},
        {"setParameter of the second module", [&] { host->setParameter(kSecondEq, 1.f); }, 894},
        {"bank chunk with both off", [&] { host->setChunk(soraOff.data(), soraOff.size(), false); }, 394},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.act();
        // No idle has run since act(), so a request found here can only have been sent while the
        // host's own call was still running.
        EXPECT_TRUE(host->requestsOf(audioMasterSizeWindow).empty()) << "a resize asked inside the host's call";
        ASSERT_TRUE(idleUntil([&] { return sizeRequested(c.width); }));
        ERect rect{};
        ASSERT_TRUE(host->getEditorRect(rect));
        EXPECT_EQ(rect.right - rect.left, c.width);
        // Without this the next case would find this case's request in its check for none.
        host->clearRequests();
    }

    // The editor stands at 394 here, so this leaves a change to 644 pending when it closes. The
    // five idles afterwards give a late request the chance to show itself.
    host->setParameter(kSora, 1.f);
    host->closeEditor();
    for (int idle = 0; idle < 5; ++idle)
        host->idleEditor();
    EXPECT_TRUE(host->requestsOf(audioMasterSizeWindow).empty()) << "a resize for a closed editor";
}

TEST_F(OroEditorOnX11, OpenCloseAndReopenLeaveNoWindowBehind)
{
    // A window left over from one round would make the next open count 2 children.
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        ASSERT_TRUE(host->openEditor(reinterpret_cast<void*>(parent)));
        EXPECT_EQ(children(), 1u);
        host->idleEditor();
        host->closeEditor();
        XSync(display, False);
        EXPECT_EQ(children(), 0u);
        ERect rect{};
        EXPECT_TRUE(host->getEditorRect(rect)) << "after close too";
        EXPECT_EQ(rect.bottom - rect.top, 505);
    }
}
