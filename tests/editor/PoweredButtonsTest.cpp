// The editor's two-state buttons, channel-mode switch, LEDs and channel label, driven through the
// offscreen frame: which frame each draws, what clicks and wheel turns change and report, and how the
// powered state changes both.
#include "editor/CBlinkLEDButton.h"
#include "editor/CChannelLabel.h"
#include "editor/CPowerLED.h"
#include "editor/CPoweredButton.h"
#include "editor/CPoweredResizeButton.h"
#include "editor/CPoweredVerticalSwitch.h"
#include "tests/editor/ControlFixtures.h"
#include <gtest/gtest.h>

using namespace VSTGUI;
using namespace control_test;
using toolkit_test::RecordingListener;

namespace
{
const CRect kButtonRect(10, 10, 54, 46); // 44 x 36, the main panel's button size
const CPoint kInside(30, 30);

// A button on a film of `frames` frames of 36 pixels.
template <class Button>
Button* addButton(ControlFixture& fx, IControlListener* listener, int frames, bool threeFrames, int32 tag = 7)
{
    // The button keeps its own reference to the film, so the one from indexedFilm() is given back
    // at once. addView() then hands the button to the frame, and the returned pointer is good for
    // as long as the frame keeps it.
    CBitmap* film = indexedFilm(44, 36, frames);
    auto* b = new Button(kButtonRect, listener, tag, film, threeFrames);
    film->forget();
    fx.frame->addView(b);
    return b;
}
// The channel-mode switch at its main-panel place, five positions of 92 pixels.
CPoweredVerticalSwitch* addModeSwitch(ControlFixture& fx, IControlListener& listener)
{
    // The switch is 264 - 172 = 92 pixels high, one film frame, and the five frames stand for the
    // values 0, 0.25, 0.5, 0.75 and 1.
    CBitmap* film = indexedFilm(47, 92, 5);
    auto* sw = new CPoweredVerticalSwitch(CRect(6, 172, 53, 264), &listener, 3, film);
    film->forget();
    fx.frame->addView(sw);
    return sw;
}
} // namespace

TEST(OnOffButton, AClickTogglesAndReportsOneGestureTheWheelTogglesPastATenthOfANotch)
{
    ControlFixture fx;
    RecordingListener listener;
    CBitmap* film = indexedFilm(44, 36, 2);
    auto* button = new CTEVOnOffButton(kButtonRect, &listener, 0, film);
    film->forget();
    fx.frame->addView(button);
    EXPECT_EQ(fx.frameAt(30, 30), 0);

    fx.window->click(kInside);
    EXPECT_EQ(button->getValue(), 1.f);
    // The change sits between begin and end, which is why reports[1] is the one with the tag and
    // the value.
    EXPECT_EQ(listener.sequence(), "begin changed end");
    EXPECT_EQ(listener.reports[1].tag, 0);
    EXPECT_EQ(listener.reports[1].value, 1.f);
    EXPECT_EQ(fx.frameAt(30, 30), 1);
    EXPECT_EQ(fx.window->mouseDown(kInside, kRButton), kMouseEventNotHandled);
    EXPECT_EQ(button->getValue(), 1.f);

    // The turns run on one button, so each starts from the value the last one left: 1 stays at
    // 0.05, falls to 0 at 0.2, returns to 1 at -0.2, stays at -0.1 and falls to 0 at 3. A turn of
    // exactly a tenth does not toggle, and a long turn toggles once. The horizontal turn after the
    // loop relies on this final 0.
    struct Case
    {
        float distance;
        bool toggles;
    } cases[] = {{0.05f, false}, {0.2f, true}, {-0.2f, true}, {-0.1f, false}, {3.f, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.distance);
        fx.window->renderAll(); // the last change is on screen: a turn that changes nothing is not dirty
        listener.reports.clear();
        const float before = button->getValue();
        EXPECT_TRUE(fx.window->wheel(kInside, c.distance));
        EXPECT_EQ(button->getValue(), c.toggles ? 1.f - before : before);
        EXPECT_EQ(listener.sequence(), c.toggles ? "begin changed end" : "");
    }
    // A horizontal turn reaches the button as well.
    fx.window->renderAll();
    listener.reports.clear();
    fx.window->wheel(kInside, 1.f, 0, kMouseWheelAxisX);
    EXPECT_EQ(button->getValue(), 1.f);
    EXPECT_EQ(listener.sequence(), "begin changed end");
}

TEST(PoweredButton, DrawsTheFrameOfItsValueAndPoweredState)
{
    // On a two-frame film an unpowered button shows frame 0 for either value; a three-frame film
    // has frame 2 for a button that is on without power. The value switches at one half: 0.49 is
    // off, 0.5 is on.
    struct Case
    {
        bool threeFrames;
        bool powered;
        float value;
        int frame;
    } cases[] = {
        {false, true, 1.f, 1},  {false, true, 0.f, 0},  {false, false, 1.f, 0}, {false, false, 0.f, 0},
        {true, true, 1.f, 1},   {true, true, 0.f, 0},   {true, false, 1.f, 2},  {true, false, 0.f, 0},
        {true, true, 0.49f, 0}, {false, true, 0.5f, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "threeFrames " << c.threeFrames << " powered " << c.powered
                                        << " value " << c.value);
        ControlFixture fx;
        auto* button = addButton<CPoweredButton>(fx, nullptr, c.threeFrames ? 3 : 2, c.threeFrames);
        button->setPowered(c.powered ? 1 : 0);
        button->setValue(c.value);
        EXPECT_EQ(fx.frameAt(30, 30), c.frame);
        // The button covers rows 10 to 45, so this row would show a neighbouring frame if the film
        // were stepped by the wrong height.
        EXPECT_EQ(fx.frameAt(30, 45), c.frame) << "the frame's last row";
    }
}

TEST(PoweredButton, UnpoweredMainPanelButtonsIgnoreTheMouseWhileStripButtonsKeepWorking)
{
    // A powered state of -1 still counts as on, so the state must be tested against 0 and not for
    // being positive. Being off blocks the mouse for the two-frame kind alone.
    struct Case
    {
        bool threeFrames;
        int32 powered;
        bool works;
    } cases[] = {{false, 1, true}, {false, 0, false}, {true, 1, true}, {true, 0, true}, {false, -1, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "threeFrames " << c.threeFrames << " powered " << c.powered);
        ControlFixture fx;
        RecordingListener listener;
        auto* button = addButton<CPoweredButton>(fx, &listener, c.threeFrames ? 3 : 2, c.threeFrames);
        button->setPowered(c.powered);
        button->setValue(1.f);

        // An unpowered button still swallows the press, so it does not go on to a view behind it.
        EXPECT_EQ(fx.window->mouseDown(kInside, kLButton), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
        EXPECT_EQ(button->getValue(), c.works ? 0.f : 1.f);
        EXPECT_EQ(listener.sequence(), c.works ? "begin changed end" : "");
        fx.window->renderAll();
        listener.reports.clear();
        EXPECT_TRUE(fx.window->wheel(kInside, 1.f)) << "the turn is taken either way";
        // A working button went from 1 to 0 by the click and is now back at 1, while a blocked one
        // stayed at 1 throughout. The value is the same for both, and the reports tell them apart.
        EXPECT_EQ(button->getValue(), 1.f);
        EXPECT_EQ(listener.sequence(), c.works ? "begin changed end" : "");
    }
}

TEST(PoweredButton, WithoutABitmapItDrawsNothingAndStillTakesClicksWhilePowered)
{
    ControlFixture fx;
    RecordingListener listener;
    auto* area = new CPoweredButton(CRect(5, 329, 49, 344), &listener, 61, nullptr, false);
    // Both the frame and its window are made 400 high, so that the area at y 329 to 344 can be
    // drawn and hit.
    fx.frame->setViewSize(CRect(0, 0, 100, 400));
    fx.window->setSize(CRect(0, 0, 100, 400));
    fx.frame->addView(area);
    area->setPowered(1);
    area->setValue(1.f);
    // Value 1 with power on would show a lit frame if there were a film; here the backdrop comes
    // through and the control is a bare click area.
    EXPECT_EQ(fx.pixelAfterRender(20, 335), kBackdrop);
    fx.window->click(CPoint(20, 335));
    EXPECT_EQ(area->getValue(), 0.f);
    EXPECT_EQ(listener.sequence(), "begin changed end");
    EXPECT_EQ(listener.reports[1].tag, 61);
}

TEST(PoweredResizeButton, TheWheelPassesItByWhileClicksStillToggle)
{
    ControlFixture fx;
    RecordingListener behindListener, listener;
    // A button of the same place behind it: the turn the resize button declines reaches it.
    auto* behind = addButton<CPoweredButton>(fx, &behindListener, 2, false, 1);
    behind->setPowered(1);
    // Added last, the resize button lies on top and is offered the wheel first; the button behind
    // gets the turn because this one declines it.
    auto* resize = addButton<CPoweredResizeButton>(fx, &listener, 2, false, 5);
    resize->setPowered(1);

    EXPECT_TRUE(fx.window->wheel(kInside, 1.f));
    EXPECT_EQ(resize->getValue(), 0.f);
    EXPECT_TRUE(listener.reports.empty());
    EXPECT_EQ(behind->getValue(), 1.f);
    fx.window->click(kInside);
    EXPECT_EQ(resize->getValue(), 1.f);
    EXPECT_EQ(listener.sequence(), "begin changed end");
}

TEST(BlinkLEDButton, TheLitFrameShowsWithItsAlphaOverTheOffFrameOnlyWhilePowered)
{
    // Off frame black, lit frame white: the grey seen is the lit frame's opacity.
    struct Case
    {
        int32 powered;
        float value;
        float alpha;
        int grey;
    } cases[] = {
        {1, 1.f, 0.f, 0}, {1, 1.f, 1.f, 255}, {1, 1.f, 0.3f, 77}, {0, 1.f, 1.f, 0}, {1, 0.f, 1.f, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "powered " << c.powered << " value " << c.value << " alpha " << c.alpha);
        ControlFixture fx;
        CBitmap* film = toolkit_test::bitmapFromPng(toolkit_test::filmStripPng(44, 36, {kBlackCColor, kWhiteCColor}));
        auto* led = new CBlinkLEDButton(kButtonRect, nullptr, 1, film, false);
        film->forget();
        fx.frame->addView(led);
        led->setPowered(c.powered);
        led->setValue(c.value);
        led->alpha = c.alpha;
        // The opacity was assigned as a bare field, with no setter that could ask for a redraw, so
        // the redraw is requested here.
        led->setDirty(true);
        const CColor seen = fx.pixelAfterRender(30, 30);
        // White over black gives alpha * 255: 0.3 makes 76.5, hence 77 with a tolerance of 1 for
        // rounding. Without power or with value 0 the black off frame shows whatever the alpha is.
        EXPECT_NEAR(seen.red, c.grey, 1);
        EXPECT_NEAR(seen.green, c.grey, 1);
        EXPECT_EQ(seen.alpha, 255);
    }
}

TEST(ChannelModeSwitch, TheWheelStepsOnePositionUpOrDownAndStopsAtTheEnds)
{
    // A turn up lowers the value by one position of 0.25 and a turn down raises it. The start is
    // rounded to a position first: 0.6 * 4 = 2.4 gives position 2, value 0.5, which is a change
    // even for a distance of 0.
    struct Case
    {
        float start;
        float distance;
        float after;
    } cases[] = {
        {0.25f, 1.f, 0.f}, {0.f, 1.f, 0.f},     {1.f, -1.f, 1.f},     {0.5f, -1.f, 0.75f},
        {0.5f, 0.05f, 0.5f}, {0.6f, 0.f, 0.5f}, // an off-position value snaps to the nearest position
        {0.5f, 4.f, 0.25f},                     // a fast turn is still one step
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "from " << c.start << " by " << c.distance);
        ControlFixture fx(CRect(0, 0, 100, 300));
        RecordingListener listener;
        auto* sw = addModeSwitch(fx, listener);
        sw->setPowered(1);
        sw->setValue(c.start);
        fx.window->renderAll();
        EXPECT_TRUE(fx.window->wheel(CPoint(20, 200), c.distance));
        EXPECT_FLOAT_EQ(sw->getValue(), c.after);
        // A change is reported without a gesture around it.
        EXPECT_EQ(listener.sequence(), c.after != c.start ? "changed" : "");
        // Turns the value back into a film frame by rounding: 0.75 * 4 + 0.5 = 3.5, cut to 3.
        EXPECT_EQ(fx.frameAt(20, 200), static_cast<int>(c.after * 4 + 0.5f));
    }
}

TEST(ChannelModeSwitch, UnpoweredItDrawsNothingAndIgnoresClicksReleasesAndTheWheel)
{
    ControlFixture fx(CRect(0, 0, 100, 300));
    RecordingListener listener;
    auto* sw = addModeSwitch(fx, listener);
    // setPowered() has not been called, so the checks that follow rest on a new switch starting
    // without power.
    sw->setValue(0.5f);
    EXPECT_EQ(sw->getNumSubPixmaps(), 5);

    EXPECT_EQ(fx.pixelAfterRender(20, 200), kBackdrop);
    // A drag from the top position to the bottom one, which would change the value if the switch
    // had power.
    fx.window->mouseDown(CPoint(20, 175), kLButton);
    fx.window->mouseMoved(CPoint(20, 260), kLButton);
    fx.window->mouseUp(CPoint(20, 260), kLButton);
    EXPECT_TRUE(fx.window->wheel(CPoint(20, 200), 1.f));
    EXPECT_EQ(sw->getValue(), 0.5f);
    EXPECT_EQ(listener.sequence(), "") << "no change and no end of edit";

    sw->setPowered(1);
    // The value 0.5 was kept while the switch was dark, so its frame 2 appears as soon as power is
    // on.
    EXPECT_EQ(fx.frameAt(20, 200), 2);
    fx.window->click(CPoint(20, 175));
    EXPECT_EQ(sw->getValue(), 0.f);
    EXPECT_EQ(listener.sequence(), "begin changed end");
}

TEST(ChannelModeSwitch, PowerSwitchedOffDuringADragStillEndsTheGesture)
{
    ControlFixture fx(CRect(0, 0, 100, 300));
    RecordingListener listener;
    auto* sw = addModeSwitch(fx, listener);
    sw->setPowered(1);
    fx.window->mouseDown(CPoint(20, 250), kLButton);
    sw->setPowered(0); // automation of Power while the user holds the switch
    fx.window->mouseMoved(CPoint(20, 175), kLButton);
    fx.window->mouseUp(CPoint(20, 175), kLButton);
    // The press at y = 250 sends begin and one change. With power off the move adds no second
    // change, but the release must still send end, since a host treats a parameter as held until
    // the edit is ended.
    EXPECT_EQ(listener.sequence(), "begin changed end");
    EXPECT_FALSE(sw->isEditing());
}

TEST(PowerLED, ShowsItsValueWhilePoweredAndOffOtherwise)
{
    struct Case
    {
        int32 powered;
        float value;
        int frame;
    } cases[] = {{1, 1.f, 1}, {1, 0.f, 0}, {0, 1.f, 0}, {0, 0.f, 0}, {1, 0.6f, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "powered " << c.powered << " value " << c.value);
        ControlFixture fx;
        CBitmap* film = indexedFilm(21, 22, 2);
        auto* led = new CPowerLED(CRect(86, 146, 107, 168), nullptr, 0, 2, 22, film);
        film->forget();
        fx.frame->addView(led);
        led->setPowered(c.powered);
        led->setValue(c.value);
        EXPECT_EQ(fx.frameAt(96, 157), c.frame);
        EXPECT_EQ(fx.window->mouseDown(CPoint(96, 157), kLButton), kMouseEventNotHandled);
    }
}

TEST(ChannelLabel, EachLayoutShowsItsRowAndWidthAndMidSideMovesToTheLowerRows)
{
    // Mid/side adds 3 to the row of the layout, and layouts 1 and 2 share both row and width. The
    // left edge stays at 33, so layout 3 is 804 - 33 = 771 wide, the full width of the film, and
    // the others cut it short.
    struct Case
    {
        int32 layout;
        float midSide;
        int row;
        CCoord right;
    } cases[] = {
        {0, 0.f, 0, 304}, {1, 0.f, 1, 554}, {2, 0.f, 1, 554}, {3, 0.f, 2, 804},
        {0, 1.f, 3, 304}, {1, 1.f, 4, 554}, {2, 1.f, 4, 554}, {3, 1.f, 5, 804},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << " mid/side " << c.midSide);
        ControlFixture fx(CRect(0, 0, 894, 505));
        CBitmap* rows = indexedFilm(771, 32, 6);
        auto* label = new CChannelLabel(CRect(33, 455, 791, 487), nullptr, 4, 6, 32, rows);
        rows->forget();
        fx.frame->addView(label);
        // Mid/side before and after the layout: both orders end on the same row.
        label->setValue(c.midSide);
        label->setLayout(c.layout);
        EXPECT_EQ(label->getLabelOffset().y, c.row * 32);
        EXPECT_EQ(label->getViewSize(), CRect(33, 455, c.right, 487));
        EXPECT_EQ(fx.frameAt(40, 470), c.row);
        EXPECT_EQ(fx.pixelAfterRender(static_cast<int>(c.right) + 1, 470), kBackdrop);

        // The value has to choose the row and not shift it: a relative move of 3 rows made twice
        // would end 6 rows, or 192 pixels, away.
        label->setValue(1.f - c.midSide);
        label->setValue(1.f - c.midSide); // a repeated value moves nothing
        EXPECT_EQ(fx.frameAt(40, 470), c.midSide > 0.5f ? c.row - 3 : c.row + 3);
        label->setValue(c.midSide);
        EXPECT_EQ(fx.frameAt(40, 470), c.row);
    }
}

TEST(ChannelLabel, ALeftClickReportsTheToggledValueAndThePictureWaitsForTheUpdate)
{
    ControlFixture fx(CRect(0, 0, 894, 505));
    RecordingListener listener;
    CBitmap* rows = indexedFilm(771, 32, 6);
    auto* label = new CChannelLabel(CRect(33, 455, 791, 487), &listener, 4, 6, 32, rows);
    rows->forget();
    fx.frame->addView(label);
    label->setLayout(3);

    fx.window->click(CPoint(100, 470));
    EXPECT_EQ(label->getValue(), 1.f);
    EXPECT_EQ(listener.sequence(), "begin changed end");
    EXPECT_EQ(listener.reports[1].tag, 4);
    EXPECT_EQ(listener.reports[1].value, 1.f);
    // The click stores and reports the new value but leaves the row alone. The next setValue(1)
    // moves the row although getValue() is already 1, so whether a value is a repeat must be
    // judged by the row shown and not by the stored value.
    EXPECT_EQ(fx.frameAt(40, 470), 2) << "still the stereo row";
    label->setValue(1.f); // the editor's update
    EXPECT_EQ(fx.frameAt(40, 470), 5);

    fx.window->click(CPoint(100, 470));
    EXPECT_EQ(label->getValue(), 0.f);
    listener.reports.clear();
    EXPECT_EQ(fx.window->mouseDown(CPoint(100, 470), kRButton), kMouseEventNotHandled);
    EXPECT_TRUE(listener.reports.empty());
}
