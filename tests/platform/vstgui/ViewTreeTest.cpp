// The view tree: ownership by reference count, attach and detach, hit testing and event routing,
// and when a change reaches the window as a redraw.
#include "tests/platform/vstgui/ToolkitFixtures.h"
#include <gtest/gtest.h>

using namespace VSTGUI;
using namespace toolkit_test;

namespace
{

// A view that logs what reaches it and counts its own destruction.
class ProbeView : public CView
{
  public:
    ProbeView(const CRect& r, std::string n, std::vector<std::string>* l, int* d = nullptr,
              CMouseEventResult down = kMouseEventHandled)
        : CView(r), name(std::move(n)), log(l), deaths(d), downResult(down)
    {
    }
    ~ProbeView() override
    {
        if (deaths) ++*deaths;
    }
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState&) override
    {
        record("down", where);
        return downResult;
    }
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState&) override
    {
        record("moved", where);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState&) override
    {
        record("up", where);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseEntered(CPoint& where, const CButtonState&) override
    {
        record("entered", where);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseExited(CPoint& where, const CButtonState&) override
    {
        record("exited", where);
        return kMouseEventHandled;
    }
    bool onWheel(const CPoint& where, const float& distance, const CButtonState&) override
    {
        record("wheel" + std::to_string(static_cast<int>(distance)), where);
        return true;
    }
    void record(const std::string& what, const CPoint& p)
    {
        if (log)
            log->push_back(name + ":" + what + "@" + std::to_string(static_cast<int>(p.x)) + "," +
                           std::to_string(static_cast<int>(p.y)));
    }

    std::string name;
    std::vector<std::string>* log;
    int* deaths;
    CMouseEventResult downResult;
};

// The log without enter and exit, which a release also brings when the pointer rests on a new view.
std::vector<std::string> withoutHover(const std::vector<std::string>& log)
{
    std::vector<std::string> out;
    for (const auto& e : log)
        if (e.find(":entered") == std::string::npos && e.find(":exited") == std::string::npos)
            out.push_back(e);
    return out;
}

} // namespace

TEST(ViewOwnership, ContainersReleaseTheirChildrenAndSharedBitmapsDieWithTheLastUser)
{
    int deaths = 0;
    auto* container = new CViewContainer(CRect(0, 0, 100, 100));
    auto* a = new ProbeView(CRect(0, 0, 10, 10), "a", nullptr, &deaths);
    auto* b = new ProbeView(CRect(10, 0, 20, 10), "b", nullptr, &deaths);
    auto* c = new ProbeView(CRect(20, 0, 30, 10), "c", nullptr, &deaths);
    ASSERT_TRUE(container->addView(a));
    ASSERT_TRUE(container->addView(b));
    ASSERT_TRUE(container->addView(c));
    EXPECT_FALSE(container->addView(a)) << "a child is added once";

    // Removing without forget hands the reference back to the caller.
    ASSERT_TRUE(container->removeView(b, false));
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(b->getNbReference(), 1);
    b->forget();
    EXPECT_EQ(deaths, 1);

    // An extra reference keeps a removed view alive until it is given back.
    c->remember();
    container->removeView(c);
    EXPECT_EQ(deaths, 1);
    c->forget();
    EXPECT_EQ(deaths, 2);

    // A bitmap held by two views survives the first and dies with the second.
    auto* bitmap = bitmapFromPng(filmStripPng(4, 4, {kWhiteCColor}));
    auto* v1 = new CView(CRect(0, 0, 4, 4));
    auto* v2 = new CView(CRect(0, 0, 4, 4));
    v1->setBackground(bitmap);
    v2->setBackground(bitmap);
    bitmap->forget();
    EXPECT_EQ(bitmap->getNbReference(), 2);
    v1->forget();
    EXPECT_EQ(bitmap->getNbReference(), 1);
    container->addView(v2);

    container->forget(); // the last reference: a and v2 go with it
    EXPECT_EQ(deaths, 3);
}

TEST(ViewOwnership, ContainersAttachTheirChildrenWhenTheyJoinTheFrameAndDetachThemWhenTheyLeave)
{
    OffscreenFixture fx;
    auto* panel = new CViewContainer(CRect(50, 20, 150, 120));
    auto* child = new CView(CRect(0, 0, 10, 10));
    panel->addView(child);
    EXPECT_FALSE(child->isAttached());
    EXPECT_EQ(child->getFrame(), nullptr);

    fx.frame->addView(panel);
    EXPECT_TRUE(child->isAttached());
    EXPECT_EQ(child->getFrame(), fx.frame);
    EXPECT_EQ(child->getParentView(), panel);
    // A view added to an attached container is attached at once.
    auto* late = new CView(CRect(10, 10, 20, 20));
    panel->addView(late);
    EXPECT_EQ(late->getFrame(), fx.frame);
    CPoint p(5, 5);
    EXPECT_EQ(late->localToFrame(p), CPoint(55, 25));

    panel->remember();
    fx.frame->removeView(panel);
    EXPECT_FALSE(panel->isAttached());
    EXPECT_FALSE(child->isAttached());
    EXPECT_EQ(child->getFrame(), nullptr);
    // Attached again elsewhere, the same children come back.
    panel->setViewSize(CRect(0, 0, 100, 100));
    fx.frame->addView(panel);
    EXPECT_EQ(child->getFrame(), fx.frame);
}

TEST(EventRouting, PressesGoToTheTopmostViewInParentCoordinatesAndItKeepsTheGesture)
{
    OffscreenFixture fx;
    std::vector<std::string> log;
    auto* panel = new CViewContainer(CRect(40, 30, 140, 130));
    panel->addView(new ProbeView(CRect(0, 0, 50, 50), "under", &log));
    panel->addView(new ProbeView(CRect(10, 10, 30, 30), "over", &log));
    auto* hidden = new ProbeView(CRect(0, 0, 100, 100), "hidden", &log);
    hidden->setVisible(false);
    panel->addView(hidden);
    auto* inert = new ProbeView(CRect(0, 0, 100, 100), "inert", &log);
    inert->setMouseEnabled(false);
    panel->addView(inert);
    fx.frame->addView(panel);

    // (55, 45) in the frame is (15, 15) in the panel: inside "over", which lies above "under".
    fx.window->mouseDown(CPoint(55, 45), kLButton);
    // The pressed view gets the moves and the release even outside itself.
    fx.window->mouseMoved(CPoint(190, 140), kLButton);
    fx.window->mouseUp(CPoint(190, 140), kLButton);
    // Elsewhere in the panel, "under" takes the press.
    fx.window->mouseDown(CPoint(85, 75), kLButton);
    fx.window->mouseUp(CPoint(85, 75), kLButton);
    std::vector<std::string> expected = {"over:down@15,15", "over:moved@150,110", "over:up@150,110",
                                         "under:down@45,45", "under:up@45,45"};
    EXPECT_EQ(withoutHover(log), expected);
}

TEST(EventRouting, AViewThatWantsNoMoreEventsGetsNoReleaseAndUnhandledPressesFallThrough)
{
    OffscreenFixture fx;
    std::vector<std::string> log;
    fx.frame->addView(new ProbeView(CRect(0, 0, 100, 100), "back", &log));
    fx.frame->addView(new ProbeView(CRect(0, 0, 50, 50), "once", &log, nullptr,
                                    kMouseDownEventHandledButDontNeedMovedOrUpEvents));
    fx.frame->addView(new ProbeView(CRect(60, 60, 90, 90), "pass", &log, nullptr, kMouseEventNotHandled));

    fx.window->click(CPoint(10, 10));
    fx.window->click(CPoint(70, 70));
    std::vector<std::string> expected = {"once:down@10,10", "pass:down@70,70", "back:down@70,70",
                                         "back:up@70,70"};
    EXPECT_EQ(withoutHover(log), expected);
}

TEST(EventRouting, HoverEntersAndExitsTheInnermostViewAndTheWheelReachesTheViewUnderThePointer)
{
    OffscreenFixture fx;
    std::vector<std::string> log;
    auto* panel = new CViewContainer(CRect(100, 0, 200, 100));
    panel->addView(new ProbeView(CRect(10, 10, 40, 40), "knob", &log));
    fx.frame->addView(panel);
    fx.frame->addView(new ProbeView(CRect(0, 0, 50, 50), "left", &log));

    fx.window->mouseMoved(CPoint(20, 20));
    fx.window->mouseMoved(CPoint(120, 20));
    fx.window->wheel(CPoint(120, 20), 1.f);
    fx.window->wheel(CPoint(120, 20), 2.f, 0, kMouseWheelAxisX); // horizontal: sign reversed
    fx.window->mouseExited();
    std::vector<std::string> expected = {"left:entered@20,20", "left:moved@20,20", "left:exited@120,20",
                                         "knob:entered@20,20", "knob:moved@20,20", "knob:wheel1@20,20",
                                         "knob:wheel-2@20,20", "knob:exited@20,20"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(fx.window->wheel(CPoint(70, 80), 1.f)) << "nothing under the pointer takes the wheel";
}

namespace
{
// A button whose press removes the panel it sits in, as a layout change does.
class SelfRemovingButton : public CControl
{
  public:
    SelfRemovingButton(const CRect& r, CViewContainer* f, CViewContainer* p) : CControl(r), frame(f), panel(p)
    {
    }
    CMouseEventResult onMouseDown(CPoint&, const CButtonState&) override
    {
        frame->removeView(panel);
        value = 1.f; // still alive: the event holds a reference
        return kMouseEventHandled;
    }
    CViewContainer* frame;
    CViewContainer* panel;
};
} // namespace

TEST(EventRouting, AViewMayRemoveItsOwnContainerWhileHandlingAPress)
{
    OffscreenFixture fx;
    auto* panel = new CViewContainer(CRect(0, 0, 100, 100));
    panel->addView(new SelfRemovingButton(CRect(0, 0, 20, 20), fx.frame, panel));
    fx.frame->addView(panel);
    fx.window->mouseDown(CPoint(5, 5), kLButton);
    EXPECT_EQ(fx.frame->getNbViews(), 0);
    // The release finds no pressed view any more and goes nowhere.
    EXPECT_EQ(fx.window->mouseUp(CPoint(5, 5), kLButton), kMouseEventNotHandled);
}

TEST(Redraw, DirtyViewsRedrawAtOnceOrAtTheFramesIdleDependingOnTheSwitch)
{
    OffscreenFixture fx;
    auto* control = new CControl(CRect(10, 10, 30, 30));
    auto* panel = new CViewContainer(CRect(100, 50, 200, 150));
    auto* inner = new CControl(CRect(5, 5, 15, 15));
    panel->addView(inner);
    fx.frame->addView(control);
    fx.frame->addView(panel);
    fx.window->render();
    ASSERT_TRUE(fx.window->getInvalidRect().isEmpty());

    const bool saved = CView::kDirtyCallAlwaysOnMainThread;
    CView::kDirtyCallAlwaysOnMainThread = false;
    control->setValue(0.7f);
    EXPECT_TRUE(control->isDirty()) << "a value not yet drawn";
    inner->setDirty(true);
    EXPECT_TRUE(fx.window->getInvalidRect().isEmpty()) << "deferred until the idle";
    fx.frame->idle();
    EXPECT_EQ(fx.window->getInvalidRect(), CRect(10, 10, 115, 65))
        << "both, the inner one in frame coordinates";
    fx.window->render();
    EXPECT_FALSE(control->isDirty()) << "drawing marks it clean";
    EXPECT_FALSE(inner->isDirty());

    CView::kDirtyCallAlwaysOnMainThread = true;
    inner->setDirty(true);
    EXPECT_EQ(fx.window->getInvalidRect(), CRect(105, 55, 115, 65));
    CView::kDirtyCallAlwaysOnMainThread = saved;
}
