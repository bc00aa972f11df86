/*
 * Drives one plug-in view through size query, window attach, resize, detach and destruction
 * against a fake core, whose counters show which editor calls reached it; the steps build on each
 * other's counts.
 */
#include "platform/aax/host/AAXHostView.h"
#include "tests/bridges/aax/BridgeTestSupport.h"

using namespace bridgetest;

TEST(BridgeView, SizeOpensAndResizesAtTheNextWakeUp)
{
    auto instance = insert(configStereo);
    FakeCoreState* core = fakeCore();
    auto view = instance->createView();
    ASSERT_NE(view, nullptr);

    AAX_Point size;
    EXPECT_EQ(view->GetViewSize(&size), AAX_SUCCESS);
    EXPECT_EQ(size.horz, 600.0f);
    EXPECT_EQ(size.vert, 350.0f);
    // A core that gives no rectangle makes the size query fail instead of returning the earlier
    // 600 by 350.
    core->answerRect = false;
    EXPECT_EQ(view->GetViewSize(&size), AAX_ERROR_NULL_OBJECT);
    core->answerRect = true;
    EXPECT_EQ(view->SetControlHighlightInfo("0", true, 0), AAX_ERROR_NULL_OBJECT);

    // Only a native window handle opens the editor.
    int window = 0;
    tev::AAXHostView other(AAX_eViewContainer_Type_NSView, &window);
    view->SetViewContainer(&other);
    EXPECT_EQ(core->editOpens, 0);
    view->SetViewContainer(nullptr);
    // Taken after the detach above, so a close caused by it is not counted below.
    const int closesBefore = core->editCloses;

    tev::AAXHostView container(AAX_eViewContainer_Type_HWND, &window);
    view->SetViewContainer(&container);
    EXPECT_EQ(core->editOpens, 1);
    EXPECT_EQ(core->editParent, &window);

    // Timer wake-ups idle the editor, except the one that carries a resize.
    view->TimerWakeup();
    EXPECT_EQ(core->editIdles, 1);
    // ERect runs top, left, bottom, right: 700 wide, 500 high, while the request passes width
    // first.
    core->rect = ERect{0, 0, 500, 700};
    EXPECT_EQ(coreAsks(audioMasterSizeWindow, 700, 500), 1);
    // The request is accepted at once, but the container hears of it only from the timer.
    EXPECT_TRUE(container.requestedSizes().empty());
    view->TimerWakeup();
    ASSERT_EQ(container.requestedSizes().size(), 1u);
    EXPECT_EQ(container.requestedSizes()[0].horz, 700.0f);
    EXPECT_EQ(container.requestedSizes()[0].vert, 500.0f);
    EXPECT_EQ(core->editIdles, 1);
    view->TimerWakeup();
    EXPECT_EQ(core->editIdles, 2);
    EXPECT_EQ(container.requestedSizes().size(), 1u);

    // Closing and reopening the window opens the editor again; destroying the view closes it again.
    view->SetViewContainer(nullptr);
    EXPECT_EQ(core->editCloses, closesBefore + 1);
    view->SetViewContainer(&container);
    EXPECT_EQ(core->editOpens, 2);
    view->SetViewContainer(nullptr);
    view.reset();
    // Three closes: the first detach, the second, and the view's destruction, though no window is
    // attached by then.
    EXPECT_EQ(core->editCloses, closesBefore + 3);
}
