// A frame opened as the child of a real X11 window on a private Xvfb, driven by real input events
// (XTest): clicks and wheel turns change the controls and the window shows it; closing removes the
// child window.
#include <gtest/gtest.h> // before X11, whose macros clash with its names
#include "platform/vstgui/PlatformRunLoop.h"
#include "platform/vstgui/x11/X11Frame.h"
#include "platform/vstgui/vstgui.h"
#include "tests/support/XTestInput.h"
#include "tests/support/XvfbSuite.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cairo.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

using namespace VSTGUI;

namespace
{

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Three 20 x 20 frames: red, green, blue.
CBitmap* threeColourStrip()
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 60);
    cairo_t* cr = cairo_create(s);
    const double colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i)
    {
        cairo_set_source_rgb(cr, colours[i][0], colours[i][1], colours[i][2]);
        cairo_rectangle(cr, 0, i * 20, 20, 20);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    std::vector<unsigned char> png;
    cairo_surface_write_to_png_stream(s, appendBytes, &png);
    cairo_surface_destroy(s);
    auto* pb = IPlatformBitmap::createFromMemory(png.data(), static_cast<uint32_t>(png.size()));
    auto* bmp = new CBitmap(pb);
    pb->forget();
    return bmp;
}

class Recorder : public IControlListener
{
  public:
    void valueChanged(CControl* c) override { changes.push_back(c->getTag()); }
    std::vector<int> changes;
};

class X11FrameTest : public XvfbSuite
{
  protected:
    void SetUp() override
    {
        XvfbSuite::SetUp();
        if (HasFatalFailure()) return;
        display = XOpenDisplay(server->display().c_str());
        ASSERT_NE(display, nullptr);
        int eventBase, errorBase, major, minor;
        ASSERT_TRUE(XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor));
        // The host's window, as a host would make it.
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 300, 200, 0, 0, 0);
        XMapWindow(display, parent);
        XSync(display, False);
    }

    void TearDown() override
    {
        if (display)
        {
            XDestroyWindow(display, parent);
            XCloseDisplay(display);
        }
    }

    // Pumps the toolkit until done() or 30 seconds have passed (a guard against a hang only: a loaded
    // machine may take long).
    bool pumpUntil(const std::function<bool()>& done)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline)
        {
            PlatformRunLoop::pump();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    unsigned long pixel(Window w, int x, int y)
    {
        XSync(display, False);
        XImage* image = XGetImage(display, w, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return 0xdeadbeef;
        unsigned long p = XGetPixel(image, 0, 0) & 0xffffff;
        XDestroyImage(image);
        return p;
    }

    Display* display = nullptr;
    Window parent = 0;
};

TEST_F(X11FrameTest, ClicksAndWheelTurnsOnTheChildWindowChangeTheControlsAndTheWindowShowsThem)
{
    Recorder recorder;
    auto* frame = new CFrame(CRect(0, 0, 200, 100), nullptr);
    frame->setBackgroundColor(CColor(40, 40, 40, 255));
    CBitmap* strip = threeColourStrip();
    auto* sw = new CVerticalSwitch(CRect(10, 10, 30, 30), &recorder, 1, strip);
    strip->forget();
    auto* knob = new CKnob(CRect(100, 10, 160, 70), &recorder, 2, nullptr, nullptr);
    knob->setValue(0.5f);
    frame->addView(sw);
    frame->addView(knob);
    ASSERT_TRUE(frame->open(reinterpret_cast<void*>(parent), kX11EmbedWindowID));
    const Window child = reinterpret_cast<Window>(frame->getPlatformFrame()->getPlatformRepresentation());
    ASSERT_NE(child, 0u);

    // Painted: red switch (position 0) on the grey background.
    ASSERT_TRUE(pumpUntil([&] { return pixel(child, 20, 20) == 0xff0000; }))
        << std::hex << pixel(child, 20, 20);
    EXPECT_EQ(pixel(child, 5, 5), 0x282828u);

    // A click on the lower third of the switch picks its last position, which shows blue.
    XTestInput::moveTo(display, child, 20, 27);
    XTestInput::press(display, 1);
    ASSERT_TRUE(pumpUntil([&] { return sw->getValue() == 1.f && pixel(child, 20, 20) == 0x0000ff; }))
        << "value " << sw->getValue() << " pixel " << std::hex << pixel(child, 20, 20);

    // Two wheel notches up over the knob turn it by 0.2; its handle moves on screen.
    std::vector<unsigned long> before;
    for (int y = 12; y < 68; y += 2)
        for (int x = 102; x < 158; x += 2)
            before.push_back(pixel(child, x, y));
    XTestInput::moveTo(display, child, 130, 40);
    XTestInput::press(display, 4);
    XTestInput::press(display, 4);
    ASSERT_TRUE(pumpUntil([&] { return knob->getValue() > 0.69f; })) << knob->getValue();
    EXPECT_NEAR(knob->getValue(), 0.7f, 1e-5);
    bool changed = false;
    ASSERT_TRUE(pumpUntil(
        [&]
        {
            size_t i = 0;
            for (int y = 12; y < 68; y += 2)
                for (int x = 102; x < 158; x += 2)
                    changed = changed || pixel(child, x, y) != before[i++];
            return changed;
        }));
    EXPECT_EQ(recorder.changes, (std::vector<int>{1, 2, 2}));

    // The pointer position the editor's hover timer reads follows the pointer out of the window.
    // The second move sends the child no event at all.
    XTestInput::moveTo(display, child, 250, 150);
    PlatformRunLoop::pump();
    XTestInput::moveTo(display, child, 280, 190);
    PlatformRunLoop::pump();
    CPoint where;
    frame->getCurrentMouseLocation(where);
    EXPECT_EQ(where, CPoint(280, 190));

    // Closing removes the child window from the host's window.
    frame->close();
    EXPECT_EQ(X11Frame::count(), 0);
    Window root, parentOfParent, *children = nullptr;
    unsigned int n = 0;
    XQueryTree(display, parent, &root, &parentOfParent, &children, &n);
    if (children) XFree(children);
    EXPECT_EQ(n, 0u);
}

TEST_F(X11FrameTest, AHostThatDestroysItsWindowBeforeClosingTheEditorDoesNotEndTheProcess)
{
    auto* frame = new CFrame(CRect(0, 0, 80, 60), nullptr);
    frame->setBackgroundColor(CColor(0, 90, 0, 255));
    ASSERT_TRUE(frame->open(reinterpret_cast<void*>(parent), kX11EmbedWindowID));
    const Window child = reinterpret_cast<Window>(frame->getPlatformFrame()->getPlatformRepresentation());
    ASSERT_TRUE(pumpUntil([&] { return pixel(child, 10, 10) == 0x005a00; }));
    XDestroyWindow(display, parent);
    XSync(display, False);
    parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0); // for TearDown
    frame->invalid();
    // The window is gone: painting, focus and closing must all pass quietly.
    EXPECT_TRUE(pumpUntil([&] { return frame->getPlatformFrame()->getPlatformRepresentation() == nullptr; }));
    frame->invalid();
    PlatformRunLoop::pump();
    EXPECT_FALSE(frame->getPlatformFrame()->setKeyboardFocus());
    frame->close();
    EXPECT_EQ(X11Frame::count(), 0);
}

// The same when the frame hears nothing of it first: every call on a window that is gone, resizing and
// closing included, passes quietly instead of reaching Xlib's default handler, which ends the process.
TEST_F(X11FrameTest, CallsOnAWindowTheHostDestroyedUnseenDoNotEndTheProcess)
{
    for (const bool resizeFirst : {true, false})
    {
        SCOPED_TRACE(resizeFirst ? "resize, then close" : "close");
        auto* frame = new CFrame(CRect(0, 0, 80, 60), nullptr);
        ASSERT_TRUE(frame->open(reinterpret_cast<void*>(parent), kX11EmbedWindowID));
        ASSERT_TRUE(
            pumpUntil([&] { return frame->getPlatformFrame()->getPlatformRepresentation() != nullptr; }));
        PlatformRunLoop::pump(); // painted once: the window surface exists on the server
        XDestroyWindow(display, parent);
        XSync(display, False);
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 300, 200, 0, 0, 0);
        XMapWindow(display, parent);
        XSync(display, False);
        if (resizeFirst)
        {
            frame->getPlatformFrame()->setSize(CRect(0, 0, 120, 90));
            CPoint where;
            frame->getPlatformFrame()->getCurrentMousePosition(where);
        }
        frame->close();
        PlatformRunLoop::pump();
        EXPECT_EQ(X11Frame::count(), 0);
    }
}

TEST_F(X11FrameTest, AParentWindowThatDoesNotExistFailsTheOpenWithoutEndingTheProcess)
{
    auto* frame = new CFrame(CRect(0, 0, 50, 50), nullptr);
    EXPECT_FALSE(frame->open(reinterpret_cast<void*>(0x7ffffff0ul), kX11EmbedWindowID));
    EXPECT_EQ(frame->getPlatformFrame(), nullptr);
    frame->close();
}

} // namespace

TEST_F(X11FrameTest, TypedKeysAndTheDesktopClipboardReachTheTextEntry)
{
    // Another client owns CLIPBOARD and answers from its own connection and thread, as a desktop
    // application would while our editor waits for the paste.
    const std::string offered = "-caf\xc3\xa9";
    Display* owner = XOpenDisplay(server->display().c_str());
    ASSERT_NE(owner, nullptr);
    const Window ownerWindow = XCreateSimpleWindow(owner, DefaultRootWindow(owner), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(owner, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(owner, "UTF8_STRING", False);
    XSetSelectionOwner(owner, clipboard, ownerWindow, CurrentTime);
    XSync(owner, False);
    std::atomic<bool> stop{false};
    std::thread answering(
        [&]
        {
            while (!stop)
            {
                while (XPending(owner) > 0)
                {
                    XEvent ev;
                    XNextEvent(owner, &ev);
                    if (ev.type != SelectionRequest) continue;
                    const XSelectionRequestEvent& r = ev.xselectionrequest;
                    XSelectionEvent reply{};
                    reply.type = SelectionNotify;
                    reply.requestor = r.requestor;
                    reply.selection = r.selection;
                    reply.target = r.target;
                    reply.time = r.time;
                    reply.property = None;
                    if (r.target == utf8)
                    {
                        XChangeProperty(owner, r.requestor, r.property, utf8, 8, PropModeReplace,
                                        reinterpret_cast<const unsigned char*>(offered.data()),
                                        static_cast<int>(offered.size()));
                        reply.property = r.property;
                    }
                    XSendEvent(owner, r.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
                    XFlush(owner);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });

    Recorder recorder;
    auto* frame = new CFrame(CRect(0, 0, 200, 100), nullptr);
    auto* edit = new CTextEdit(CRect(10, 10, 190, 30), &recorder, 7, "Init");
    frame->addView(edit);
    ASSERT_TRUE(frame->open(reinterpret_cast<void*>(parent), kX11EmbedWindowID));
    const Window child = reinterpret_cast<Window>(frame->getPlatformFrame()->getPlatformRepresentation());
    ASSERT_TRUE(pumpUntil([&] { return pixel(child, 5, 5) != 0xdeadbeef; }));
    auto key = [&](KeySym sym, KeySym held = 0)
    {
        const KeyCode code = XKeysymToKeycode(display, sym);
        const KeyCode heldCode = held ? XKeysymToKeycode(display, held) : 0;
        if (heldCode) XTestFakeKeyEvent(display, heldCode, True, CurrentTime);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        if (heldCode) XTestFakeKeyEvent(display, heldCode, False, CurrentTime);
        XSync(display, False);
        PlatformRunLoop::pump();
    };

    XTestInput::moveTo(display, child, 50, 20);
    XTestInput::press(display, 1);
    ASSERT_TRUE(pumpUntil([&] { return edit->isEditingText(); }));
    ASSERT_TRUE(frame->getPlatformFrame()->setKeyboardFocus());
    key(XK_End);
    key(XK_x);
    key(XK_v, XK_Control_L);
    key(XK_Return);
    ASSERT_TRUE(pumpUntil([&] { return !edit->isEditingText(); }));
    EXPECT_EQ(std::string(edit->getText()), "Initx" + offered);
    EXPECT_EQ(recorder.changes, std::vector<int>{7});
    stop = true;
    answering.join();

    // Copy: the entry opens with everything selected; Ctrl+C makes our window the owner, and another
    // client reads the text while the editor's events are pumped.
    XTestInput::press(display, 1);
    ASSERT_TRUE(pumpUntil([&] { return edit->isEditingText(); }));
    key(XK_c, XK_Control_L);
    key(XK_Escape);
    EXPECT_FALSE(edit->isEditingText());
    XConvertSelection(owner, clipboard, utf8, utf8, ownerWindow, CurrentTime);
    XFlush(owner);
    XEvent notify;
    ASSERT_TRUE(
        pumpUntil([&] { return XCheckTypedWindowEvent(owner, ownerWindow, SelectionNotify, &notify); }));
    ASSERT_NE(notify.xselection.property, static_cast<Atom>(None));
    Atom type;
    int format;
    unsigned long items, remaining;
    unsigned char* data = nullptr;
    XGetWindowProperty(owner, ownerWindow, utf8, 0, 1024, True, AnyPropertyType, &type, &format, &items,
                       &remaining, &data);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), items), "Initx" + offered);
    XFree(data);

    // The keyboard focus going to another window (the host's) commits the typed text.
    XTestInput::press(display, 1);
    ASSERT_TRUE(pumpUntil([&] { return edit->isEditingText(); }));
    ASSERT_TRUE(frame->getPlatformFrame()->setKeyboardFocus());
    key(XK_End);
    key(XK_y);
    XSetInputFocus(display, parent, RevertToParent, CurrentTime);
    XSync(display, False);
    ASSERT_TRUE(pumpUntil([&] { return !edit->isEditingText(); }));
    EXPECT_EQ(std::string(edit->getText()), "Initx" + offered + "y");
    EXPECT_EQ(recorder.changes, (std::vector<int>{7, 7}));

    frame->close();
    XDestroyWindow(owner, ownerWindow);
    XCloseDisplay(owner);
}

// A frame is pumped and painted only by the thread that opened it, over that thread's own connection:
// a pump on another thread leaves it alone, and its own thread's pump paints it.
TEST_F(X11FrameTest, EachFrameIsPumpedAndPaintedOnlyByTheThreadThatOpenedIt)
{
    auto* mine = new CFrame(CRect(0, 0, 100, 100), nullptr);
    mine->setBackgroundColor(CColor(255, 0, 0, 255));
    ASSERT_TRUE(mine->open(reinterpret_cast<void*>(parent), kX11EmbedWindowID));
    const Window myChild = reinterpret_cast<Window>(mine->getPlatformFrame()->getPlatformRepresentation());
    ASSERT_TRUE(pumpUntil([&] { return pixel(myChild, 50, 50) == 0xff0000; }));

    std::atomic<int> step{0};
    std::atomic<Window> theirChild{0};
    std::thread other(
        [&]
        {
            auto* theirs = new CFrame(CRect(0, 0, 100, 100), nullptr);
            theirs->setBackgroundColor(CColor(0, 0, 255, 255));
            theirs->open(reinterpret_cast<void*>(parent), kX11EmbedWindowID);
            theirChild.store(reinterpret_cast<Window>(theirs->getPlatformFrame()->getPlatformRepresentation()));
            step.store(1);
            while (step.load() != 2)
                std::this_thread::yield();
            for (int i = 0; i < 400 && step.load() != 3; ++i)
            {
                PlatformRunLoop::pump();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            theirs->close();
        });
    while (step.load() != 1)
        std::this_thread::yield();
    ASSERT_NE(theirChild.load(), 0u);
    XMoveWindow(display, theirChild.load(), 150, 0);
    XSync(display, False);
    EXPECT_EQ(X11Frame::count(), 2);
    // This thread's pumps handle none of the other frame's events and paint nothing of it.
    for (int i = 0; i < 10; ++i)
    {
        mine->invalid();
        PlatformRunLoop::pump();
    }
    EXPECT_NE(pixel(theirChild.load(), 50, 50), 0x0000ffu) << "painted by a thread that did not open it";
    step.store(2);
    const bool painted = pumpUntil([&] { return pixel(theirChild.load(), 50, 50) == 0x0000ff; });
    step.store(3);
    other.join();
    EXPECT_TRUE(painted) << "its own thread paints it";
    EXPECT_EQ(X11Frame::count(), 1);
    EXPECT_EQ(pixel(myChild, 50, 50), 0xff0000u);
    mine->close();
    EXPECT_EQ(X11Frame::count(), 0);
}
