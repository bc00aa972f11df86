// The bridge's editor window in a host window on a private Xvfb: where the child window goes, the
// 5 x 5 probe of getEditorSize, the AudioSuite offset and the diagnostic lines.
#include "bridges/rtas/CPluginWrapper.h"
#include "tests/bridges/rtas/ScriptedCoreFixture.h"
#include "tests/support/XvfbServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{

// Checks the bridge's editor window from both sides: what the wrapper reports, and what the X
// server answers on a separate connection. The fixture makes a 700 x 400 parent window and gives
// the scripted core a 600 x 300 editor rectangle; the tests pass that parent in through a view
// port, or none at all for the size query. This handler replaces Xlib's default one, which would
// end the process on a BadWindow error.
int ignoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

// Position is relative to the parent window, so it compares directly with the wrapper's placement;
// -1 in the numbers means the server gave no attributes.
struct Geometry
{
    int x, y, width, height;
    std::string windowClass;
};

Geometry geometryOf(void* window)
{
    Geometry g{-1, -1, -1, -1, ""};
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return g;
    const auto id = static_cast<Window>(reinterpret_cast<uintptr_t>(window));
    auto old = XSetErrorHandler(ignoreXErrors); // a window that is gone answers nothing
    XWindowAttributes a{};
    if (XGetWindowAttributes(d, id, &a)) g = Geometry{a.x, a.y, a.width, a.height, ""};
    XClassHint hint{};
    if (XGetClassHint(d, id, &hint))
    {
        // The class is copied before both strings, which Xlib allocated, are freed.
        g.windowClass = hint.res_class;
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    // Errors still on their way must arrive before the old handler returns, as the handler is
    // process-wide.
    XSync(d, False);
    XSetErrorHandler(old);
    XCloseDisplay(d);
    return g;
}

} // namespace

class EditorWindowTest : public ScriptedCoreTest
{
  protected:
    void SetUp() override
    {
        ScriptedCoreTest::SetUp();
        ASSERT_TRUE(xvfb.isRunning()) << xvfb.error();
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 700, 400, 0, 0, 0);
        XMapWindow(display, parent);
        // The server must have created the parent before its id is used over another connection.
        XSync(display, False);
        core->flags |= effFlagsHasEditor;
        core->editorRect = ERect{0, 0, 300, 600};
    }
    void TearDown() override
    {
        // The base goes first, while the parent still exists; display is null here if SetUp
        // stopped early, since TearDown runs even then.
        ScriptedCoreTest::TearDown();
        if (display != nullptr)
        {
            XDestroyWindow(display, parent);
            XCloseDisplay(display);
        }
    }
    // A Window is an integer id, carried in the pointer's bits and never dereferenced; geometryOf
    // turns it back.
    RtasViewPort port() { return RtasViewPort{reinterpret_cast<void*>(static_cast<uintptr_t>(parent))}; }

    XvfbServer xvfb;
    Display* display = nullptr;
    Window parent = 0;
};

TEST_F(EditorWindowTest, TheEditorSitsCentredOnTheParentsBottomEdge)
{
    struct Case
    {
        int32_t type;
        int y;
        // x is (700 - 600) / 2 = 50 and y is 400 - 300 = 100; type 4 sits 32 higher, at 68, and
        // must print nothing.
        const char* line; // what SetViewPort writes on standard error
    } cases[] = {{2, 100, "CWrapperRTASProcess::SetViewPort\n"}, {4, 68, ""}};
    for (const Case& c : cases)
    {
        auto* p = create<CWrapperProcess>(c.type);
        RtasViewPort viewPort = port();
        testing::internal::CaptureStderr();
        p->viewPort(&viewPort);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        CPluginWrapper* wrapper = p->getCoreHost();
        ASSERT_TRUE(wrapper->isEditorOpen());
        EXPECT_EQ(core->lastEditParent, wrapper->editorWindow());
        const CPluginWrapper::Placement placed = wrapper->editorPlacement();
        EXPECT_EQ(placed.x, 50);
        EXPECT_EQ(placed.y, c.y);
        EXPECT_EQ(placed.width, 650); // the child reaches the parent's right edge
        EXPECT_EQ(placed.height, 300);
        const Geometry g = geometryOf(wrapper->editorWindow());
        EXPECT_EQ(g.x, 50);
        EXPECT_EQ(g.y, c.y);
        EXPECT_EQ(g.width, 650);
        EXPECT_EQ(g.windowClass, "CPluginWrapperWindowClass2");
        EXPECT_EQ(core->editorRect.bottom, 300); // the core's rectangle is never moved

        // Counted as a difference because the core is shared by both cases; the second null port
        // must not close the editor again.
        const int closes = core->editCloses;
        p->viewPort(nullptr);
        p->viewPort(nullptr);
        EXPECT_FALSE(wrapper->isEditorOpen());
        EXPECT_EQ(core->editCloses, closes + 1);
    }
}

TEST_F(EditorWindowTest, TheViewRectComesFromAProbeWindowWhileNoEditorIsOpen)
{
    auto* p = create<CWrapperProcess>(2);
    Rect16 rect{};
    testing::internal::CaptureStderr();
    p->viewRect(&rect);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "CWrapperProcess::GetViewRect x=600 y=300\n");
    EXPECT_EQ(rect.right, 600);
    EXPECT_EQ(rect.bottom, 300);
    EXPECT_EQ(core->editOpens, 1);
    EXPECT_EQ(core->editCloses, 1);
    EXPECT_NE(core->lastEditParent, nullptr);
    EXPECT_EQ(geometryOf(core->lastEditParent).width, -1); // the probe window is gone again
}
