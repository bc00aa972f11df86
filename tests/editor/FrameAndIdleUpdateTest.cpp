// The editor's frame takes the keyboard focus on every press, and the process-wide idle updater
// exists once, delivers deferred SDK updates every 33 ms and makes redraws immediate.
#include "base/source/fobject.h"
#include "base/source/updatehandler.h"
#include "editor/IdleUpdate_TEV_Handler.h"
#include "editor/TEVFrame.h"
#include "platform/os/PlatformTimer.h"
#include "platform/vstgui/offscreen/OffscreenFrame.h"
#include "platform/vstgui/vstgui.h"
#include <gtest/gtest.h>

using namespace VSTGUI;

namespace
{
// Wants the focus when pressed and collects the characters it is sent, which shows whether a key
// given to the window gets through the frame to the focus view.
class Typist : public CControl
{
  public:
    explicit Typist(const CRect& r) : CControl(r) { setWantsFocus(true); }
    CMouseEventResult onMouseDown(CPoint&, const CButtonState&) override
    {
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    int32 onKeyDown(VstKeyCode& key) override
    {
        typed += static_cast<char>(key.character);
        // 1 marks the key as used, VSTGUI's sign for an unused key being -1; the keyDown() result
        // checked below rests on it.
        return 1;
    }
    std::string typed;
};

struct Clock
{
    Clock()
    {
        // The lambda reads the time through this object's address, so a Clock must stay in place
        // while installed and take itself out again in the destructor, or later timers would call
        // into a dead object.
        tev::PlatformTimer::setClock([this] { return now; });
    }
    ~Clock() { tev::PlatformTimer::setClock({}); }
    uint64_t now = 5000;
};

class UpdateCounter : public Steinberg::FObject
{
  public:
    void PLUGIN_API update(Steinberg::FUnknown*, Steinberg::int32 message) override
    {
        if (message == kChanged) ++updates;
    }
    int updates = 0;
};
} // namespace

TEST(TEVFrame, EveryPressGivesTheWindowTheKeyboardFocusAndKeysThenReachTheEditor)
{
    auto* frame = new TEVFrame(CRect(0, 0, 394, 505), nullptr);
    ASSERT_TRUE(frame->open(nullptr, kOffscreen));
    auto* window = static_cast<OffscreenFrame*>(frame->getPlatformFrame());
    auto* typist = new Typist(CRect(10, 10, 50, 50));
    frame->addView(typist);
    frame->addView(new CKickButton(CRect(100, 100, 120, 120), nullptr, 1020, nullptr));

    window->click(CPoint(300, 300));           // on the bare frame
    window->click(CPoint(110, 110), kRButton); // on a control that ignores the right button
    // The first press hits no child and the second is declined by the button, so a frame that
    // asked for the focus after handled presses alone would count 0 here.
    EXPECT_EQ(window->getFocusRequests(), 2);
    window->click(CPoint(20, 20));
    EXPECT_EQ(window->getFocusRequests(), 3);
    VstKeyCode key;
    key.character = 'a';
    EXPECT_TRUE(window->keyDown(key));
    EXPECT_EQ(typist->typed, "a");
    frame->close();
}

TEST(IdleUpdateHandler, OneHandlerPerProcessDeliversDeferredUpdatesEvery33Milliseconds)
{
    Clock clock;
    IdleUpdate_TEV_Handler* first = IdleUpdate_TEV_Handler::ensureInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(IdleUpdate_TEV_Handler::ensureInstance(), first) << "later editors find the same handler";
    EXPECT_TRUE(first->hasTimer());
    EXPECT_TRUE(first->isA("IdleUpdate_TEV_Handler"));
    EXPECT_TRUE(first->isTypeOf("FObject"));
    // With false the base classes are not asked, so a handler that merely derives from FObject
    // answers no.
    EXPECT_FALSE(first->isTypeOf("FObject", false));
    EXPECT_TRUE(CView::kDirtyCallAlwaysOnMainThread);

    UpdateCounter source, listener;
    source.addDependent(&listener);
    source.deferUpdate();
    tev::PlatformTimer::fireDue();
    EXPECT_EQ(listener.updates, 0) << "not before the period";
    // The handler's timer started at the clock it was created on; step past one period from now.
    clock.now += IdleUpdate_TEV_Handler::kPeriodMs;
    // The clock has moved from 5000 to 5033, one full period, and the pending update goes out; the
    // second round below needs 5066 and a new deferUpdate().
    tev::PlatformTimer::fireDue();
    EXPECT_EQ(listener.updates, 1);
    source.deferUpdate();
    clock.now += IdleUpdate_TEV_Handler::kPeriodMs;
    tev::PlatformTimer::fireDue();
    EXPECT_EQ(listener.updates, 2);
    // Both objects are locals, so the link is undone before they are destroyed and the SDK's
    // update handler keeps no pointer to them.
    source.removeDependent(&listener);
}

TEST(IdleUpdateHandler, WithImmediateRedrawsTheFramesIdleHasNothingLeftToDo)
{
    IdleUpdate_TEV_Handler::ensureInstance();
    auto* frame = new TEVFrame(CRect(0, 0, 100, 100), nullptr);
    ASSERT_TRUE(frame->open(nullptr, kOffscreen));
    auto* window = static_cast<OffscreenFrame*>(frame->getPlatformFrame());
    auto* control = new CControl(CRect(10, 10, 20, 20));
    frame->addView(control);
    // Painting once empties the invalid area left by opening the frame and adding the control, so
    // the next check sees the control's own rectangle alone.
    window->render();
    control->setValue(1.f);
    control->setDirty(true);
    EXPECT_EQ(window->getInvalidRect(), CRect(10, 10, 20, 20)) << "invalidated by setDirty itself";
    window->render();
    control->setValue(0.f); // changed without a redraw request
    frame->idle();
    EXPECT_TRUE(window->getInvalidRect().isEmpty());
    frame->close();
}
