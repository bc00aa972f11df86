// The editor adapter with a toolkit view on a private Xvfb, as a Linux host drives it: the view opens
// as a child of the host's window, the host's idle runs its timer and its events, a click gives it
// the keyboard focus so that typed keys reach it, its resize request resizes the host's window and
// reaches the host, and closing removes the child window.
#include <gtest/gtest.h> // before X11, whose macros clash with its names
#include "core/TEVEditorWrapper.h"
#include "editor/TEVFrame.h"
#include "platform/vst2/AudioEffectX.h"
#include "platform/vstgui/VSTGUIEditor.h"
#include "platform/vstgui/vstgui.h"
#include "public.sdk/source/vst/vsteditcontroller.h"
#include "tests/support/XTestInput.h"
#include "tests/support/XvfbServer.h"
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <chrono>
#include <functional>
#include <thread>

using namespace Steinberg;
using namespace VSTGUI;

namespace
{

class Typist : public CControl
{
  public:
    explicit Typist(const CRect& r) : CControl(r) { setWantsFocus(true); }
    CMouseEventResult onMouseDown(CPoint&, const CButtonState&) override
    {
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    int32 onKeyDown(VSTGUI::VstKeyCode& key) override
    {
        typed += static_cast<char>(key.character);
        return 1;
    }
    std::string typed;
};

class TestEditor : public Vst::VSTGUIEditor
{
  public:
    explicit TestEditor(void* controller) : VSTGUIEditor(controller)
    {
        ViewRect r(0, 0, 300, 200);
        setRect(r);
        setIdleRate(50);
    }
    bool PLUGIN_API open(void* parent, const PlatformType& type) override
    {
        frame = new TEVFrame(CRect(0, 0, 300, 200), this);
        frame->setBackgroundColor(CColor(0, 0, 200, 255));
        typist = new Typist(CRect(0, 0, 300, 200));
        frame->addView(typist);
        return frame->open(parent, type);
    }
    void PLUGIN_API close() override
    {
        if (frame) frame->close();
        frame = nullptr;
        typist = nullptr;
    }
    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override
    {
        CMessageResult r = VSTGUIEditor::notify(sender, message);
        if (r == kMessageNotified) ++ticks;
        return r;
    }
    // Asks the adapter for a new size, as the editor does after a layout change.
    void grow(int w, int h)
    {
        ViewRect r(0, 0, w, h);
        if (plugFrame) plugFrame->resizeView(this, &r);
    }
    int ticks = 0;
    Typist* typist = nullptr;
};

class TestController : public Vst::EditController
{
  public:
    // Keeps its own reference on the last view, so that the test can look at it after close.
    IPlugView* PLUGIN_API createView(FIDString) override
    {
        if (editor) editor->release();
        editor = new TestEditor(this);
        editor->addRef();
        return editor;
    }
    ~TestController() override
    {
        if (editor) editor->release();
    }
    TestEditor* editor = nullptr;
};

std::vector<std::pair<VstInt32, VstIntPtr>> sizeRequests;
// The host's window width when each size request arrived (Ardour learns sizes from its window's
// resize, so a request that comes after the window changed looks like no change to it).
Display* hostDisplay = nullptr;
Window hostWindow = 0;
std::vector<int> widthsAtRequest;
VstIntPtr VSTCALLBACK host(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void*, float)
{
    if (opcode == audioMasterSizeWindow && hostDisplay)
    {
        XWindowAttributes wa;
        XGetWindowAttributes(hostDisplay, hostWindow, &wa);
        widthsAtRequest.push_back(wa.width);
    }
    if (opcode == audioMasterVersion) return 2400;
    if (opcode == audioMasterSizeWindow) sizeRequests.emplace_back(index, value);
    return opcode == audioMasterSizeWindow ? 1 : 0;
}

TEST(EditorAdapterOnX11, TheViewLivesInTheHostsWindowRunsFromIdleTakesFocusAndResizesTheHostWindow)
{
    XvfbServer server;
    ASSERT_TRUE(server.isRunning()) << server.error();
    Display* display = XOpenDisplay(server.display().c_str());
    ASSERT_NE(display, nullptr);
    Window parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 300, 200, 0, 0, 0);
    XMapWindow(display, parent);
    XSync(display, False);
    hostDisplay = display;
    hostWindow = parent;

    AudioEffectX effect(host, 1, 1);
    auto* controller = new TestController;
    {
        TEVEditorWrapper adapter(&effect, controller, nullptr);
        auto idleUntil = [&](const std::function<bool()>& done)
        {
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (std::chrono::steady_clock::now() < deadline)
            {
                adapter.idle();
                XSync(display, False);
                if (done()) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return false;
        };
        auto children = [&]
        {
            Window root, up, *list = nullptr;
            unsigned int n = 0;
            XQueryTree(display, parent, &root, &up, &list, &n);
            Window first = n ? list[0] : 0;
            if (list) XFree(list);
            return std::make_pair(n, first);
        };

        ERect* rect = nullptr;
        ASSERT_TRUE(adapter.getRect(&rect));
        EXPECT_EQ(rect->right, 300);
        EXPECT_EQ(rect->bottom, 200);
        ASSERT_TRUE(adapter.open(reinterpret_cast<void*>(parent)));
        ASSERT_EQ(children().first, 1u);
        const Window child = children().second;
        EXPECT_TRUE(sizeRequests.empty()) << "opened at the size the host already knows";

        // The editor timer runs from the host's idle.
        TestEditor* editor = controller->editor;
        ASSERT_TRUE(idleUntil([&] { return editor->ticks >= 3; })) << editor->ticks;

        // A click gives the child window the keyboard focus; a key typed next reaches the editor.
        XTestInput::click(display, child, 150, 100);
        ASSERT_TRUE(idleUntil(
            [&]
            {
                Window focus;
                int revert;
                XGetInputFocus(display, &focus, &revert);
                return focus == child;
            }));
        const KeyCode a = XKeysymToKeycode(display, XK_a);
        XTestFakeKeyEvent(display, a, True, CurrentTime);
        XTestFakeKeyEvent(display, a, False, CurrentTime);
        XSync(display, False);
        ASSERT_TRUE(idleUntil([&] { return editor->typist && editor->typist->typed == "a"; }));

        // The editor grows: the host's window follows and the host is told once.
        editor->grow(400, 250);
        XWindowAttributes wa;
        XGetWindowAttributes(display, parent, &wa);
        EXPECT_EQ(wa.width, 400);
        EXPECT_EQ(wa.height, 250);
        ASSERT_EQ(sizeRequests.size(), 1u);
        EXPECT_EQ(sizeRequests[0], std::make_pair(VstInt32(400), VstIntPtr(250)));
        EXPECT_EQ(widthsAtRequest, std::vector<int>{300}) << "the host hears of it before its window changes";

        adapter.close();
        EXPECT_EQ(children().first, 0u) << "the child window is gone";
        const int ticks = editor->ticks;
        adapter.idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        adapter.idle();
        EXPECT_EQ(controller->editor->ticks, ticks) << "no timer after close";
    }
    // The view holds the controller and the controller the view: break the cycle first.
    controller->editor->release();
    controller->editor = nullptr;
    controller->release();
    hostDisplay = nullptr;
    XDestroyWindow(display, parent);
    XCloseDisplay(display);
}

} // namespace
