// The program bar's buttons, rocker and name field on the offscreen frame: which presses report what,
// the frame each shows, and the name field's wheel stepping and entry box.
#include "editor/CSaveLoadButton.h"
#include "editor/CTEVTextEdit.h"
#include "editor/CTVKickButton.h"
#include "editor/CTVKickButton2.h"
#include "editor/CTVRockerSwitch.h"
#include "tests/platform/vstgui/ToolkitFixtures.h"
#include <functional>
#include <gtest/gtest.h>

using namespace VSTGUI;
using namespace toolkit_test;

namespace
{
// One solid colour per frame, so a pixel tells which frame is drawn.
const std::vector<CColor> kFrameColours = {CColor(200, 0, 0), CColor(0, 200, 0), CColor(0, 0, 200),
                                           CColor(200, 200, 0), CColor(0, 200, 200)};

// Redraws the whole window before reading the pixel, so it tells what a control draws and does not
// prove that the control asked for a redraw. Gives -1 when the pixel matches none of the frame
// colours.
int shownFrame(OffscreenFixture& fx, const CPoint& at)
{
    fx.window->renderAll();
    const CColor c = fx.window->getPixel(static_cast<int>(at.x), static_cast<int>(at.y));
    for (size_t i = 0; i < kFrameColours.size(); ++i)
        if (c.red == kFrameColours[i].red && c.green == kFrameColours[i].green &&
            c.blue == kFrameColours[i].blue)
            return static_cast<int>(i);
    return -1;
}

CBitmap* strip(int frames, int frameHeight)
{
    // frames may be at most 5, the size of kFrameColours, or the range runs past its end.
    return bitmapFromPng(filmStripPng(
        40, frameHeight, std::vector<CColor>(kFrameColours.begin(), kFrameColours.begin() + frames)));
}
} // namespace

TEST(ProgramBarControls, KickButtonsReportOncePerPressAndDefaultButtonsOnlyDoubleClicks)
{
    // Frame 2 belongs to a press that the button takes and frame 1 to the hover, so a press that
    // does not count leaves frame 1. A default button sends 1 on a left double-click, or 0.5 with
    // Ctrl; a memo button sends 1 for each left press and pays no heed to Ctrl.
    struct Case
    {
        const char* name;
        bool doubleClickOnly;
        bool second;     // a second click soon after the first (a double-click)
        int32 modifiers; // held on both clicks
        int32 button;
        std::vector<float> reports;
        int pressedFrame; // while the last press is held
    } cases[] = {
        {"default button, single click", true, false, 0, kLButton, {}, 1},
        {"default button, double-click", true, true, 0, kLButton, {1.f}, 2},
        {"default button, Ctrl double-click", true, true, kControl, kLButton, {0.5f}, 2},
        {"default button, right double-click", true, true, 0, kRButton, {}, 1},
        {"memo button, click", false, false, 0, kLButton, {1.f}, 2},
        {"memo button, Ctrl click", false, false, kControl, kLButton, {1.f}, 2},
        {"memo button, double-click", false, true, 0, kLButton, {1.f, 1.f}, 2},
        {"memo button, right click", false, false, 0, kRButton, {}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A double-click depends on the time between two presses; the manual clock fixes that at
        // 150 ms, however slowly the test runs.
        ManualClock clock;
        OffscreenFixture fx;
        RecordingListener listener;
        CBitmap* bitmap = strip(3, 14);
        auto* button = new CTVKickButton(CRect(10, 10, 50, 24), &listener, 1013, 14, bitmap);
        bitmap->forget();
        button->setDoubleClickOnly(c.doubleClickOnly);
        fx.frame->addView(button);

        fx.window->mouseMoved(CPoint(20, 15));
        if (c.second)
        {
            fx.window->click(CPoint(20, 15), c.button | c.modifiers);
            clock.advance(150);
        }
        // This press is held down while the frame is read; in the double-click cases it is the
        // second of the two.
        fx.window->mouseDown(CPoint(20, 15), c.button | c.modifiers);
        EXPECT_EQ(shownFrame(fx, CPoint(20, 15)), c.pressedFrame);
        fx.window->mouseUp(CPoint(20, 15), c.button | c.modifiers);
        std::vector<float> values;
        for (const Report& r : listener.reports)
        {
            EXPECT_EQ(r.what, "changed") << "no gestures";
            EXPECT_EQ(r.tag, 1013);
            values.push_back(r.value);
        }
        EXPECT_EQ(values, c.reports);
        // The reset is silent, since a reported 0 would have shown up in the values compared
        // above.
        EXPECT_EQ(button->getValue(), 0.f) << "the release resets";
        EXPECT_FALSE(button->isPressed());
        EXPECT_EQ(shownFrame(fx, CPoint(20, 15)), 1) << "under the pointer after the release";
        fx.window->mouseMoved(CPoint(150, 100));
        EXPECT_EQ(shownFrame(fx, CPoint(20, 15)), 0);
    }
}

TEST(ProgramBarControls, TheInfoButtonShowsItsHoverFrameWhetherPressedOrNot)
{
    OffscreenFixture fx;
    RecordingListener listener;
    CBitmap* bitmap = strip(3, 14);
    auto* info = new CTVKickButton2(CRect(10, 10, 50, 24), &listener, 60, 14, bitmap);
    bitmap->forget();
    fx.frame->addView(info);

    EXPECT_EQ(shownFrame(fx, CPoint(20, 15)), 0);
    fx.window->mouseMoved(CPoint(20, 15));
    EXPECT_EQ(shownFrame(fx, CPoint(20, 15)), 1);
    fx.window->mouseDown(CPoint(20, 15), kLButton);
    EXPECT_TRUE(info->isPressed());
    // The strip has a frame 2 in its own colour, so a separate picture for the pressed state would
    // be noticed: isPressed() is true and the picture stays on the hover frame.
    EXPECT_EQ(shownFrame(fx, CPoint(20, 15)), 1);
    fx.window->mouseUp(CPoint(20, 15), kLButton);
    EXPECT_EQ(listener.sequence(), "changed");
    // The editor's timer moves the hover of buttons the toolkit's own events miss.
    CPoint p(0, 0);
    info->onMouseExited(p, 0);
    EXPECT_EQ(shownFrame(fx, CPoint(20, 15)), 0);
}

TEST(ProgramBarControls, LoadAndSaveButtonsTellARightClickFromAnyOtherPress)
{
    // 0.5 stands for the right button with nothing else in the button state, so a modifier or a
    // second button turns the value into 1. The middle button alone reports nothing.
    struct Case
    {
        const char* name;
        int32 buttons;
        bool reported;
        float value;
    } cases[] = {
        {"right alone", kRButton, true, 0.5f},
        {"right with Shift", kRButton | kShift, true, 1.f},
        {"right with Ctrl", kRButton | kControl, true, 1.f},
        {"left", kLButton, true, 1.f},
        {"left and right", kLButton | kRButton, true, 1.f},
        {"middle", kMButton, false, 0.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OffscreenFixture fx;
        CBitmap* bitmap = strip(3, 14);
        int frameDuringReport = -1;
        std::vector<float> values;
        // Reads the value and the picture from inside valueChanged(), because the button is back
        // at 0 and on its hover frame by the time click() returns.
        struct DialogListener : IControlListener
        {
            std::function<void(CControl*)> onChange;
            void valueChanged(CControl* control) override { onChange(control); }
        } listener;
        listener.onChange = [&](CControl* control)
        {
            values.push_back(control->getValue());
            frameDuringReport = shownFrame(fx, CPoint(20, 15)); // as a modal dialog would find it
        };
        auto* button = new CSaveLoadButton(CRect(10, 10, 50, 24), &listener, 1002, 14, bitmap);
        bitmap->forget();
        fx.frame->addView(button);
        fx.window->mouseMoved(CPoint(20, 15));

        fx.window->click(CPoint(20, 15), c.buttons);
        if (c.reported)
        {
            EXPECT_EQ(values, std::vector<float>{c.value});
            // The pressed frame has to be in place before the listener is called, because a modal
            // dialog opened there would hold the button in that state until it closes.
            EXPECT_EQ(frameDuringReport, 2);
        }
        else
            EXPECT_TRUE(values.empty());
        EXPECT_EQ(button->getValue(), 0.f);
        EXPECT_EQ(shownFrame(fx, CPoint(20, 15)), 1);
    }

    // Without a listener a press is not taken.
    OffscreenFixture fx;
    // This button lives on the stack and is not added to a frame, so its handler is called
    // directly.
    CSaveLoadButton lone(CRect(10, 10, 50, 24), nullptr, 1004, 14, nullptr);
    CPoint p(20, 15);
    EXPECT_EQ(lone.onMouseDown(p, kLButton), kMouseEventNotHandled);
}

TEST(ProgramBarControls, TheRockerReportsTheHalfPressedAndLightsTheHalfUnderThePointer)
{
    OffscreenFixture fx;
    RecordingListener listener;
    CBitmap* bitmap = strip(5, 14);
    // The rocker spans x 10 to 41 with its centre at 25.5, so 15 and 35 lie in different halves.
    // Its film has frame 0 at rest, 1 and 2 for the pointer over the left and right half, 3 for
    // value -1 and 4 for value 1.
    auto* rocker = new CTVRockerSwitch(CRect(10, 10, 41, 24), &listener, 1001, 14, bitmap);
    bitmap->forget();
    fx.frame->addView(rocker);
    const CPoint left(15, 15), right(35, 15), probe(25, 20); // probe: a pixel of either half

    fx.window->mouseMoved(left);
    EXPECT_EQ(shownFrame(fx, probe), 1);
    fx.window->mouseMoved(right);
    EXPECT_EQ(shownFrame(fx, probe), 2) << "across the centre without a button";

    fx.window->mouseDown(right, kLButton);
    EXPECT_EQ(shownFrame(fx, probe), 4) << "value 1 wins over the hover until the release";
    fx.window->mouseMoved(left, kLButton);
    EXPECT_EQ(shownFrame(fx, probe), 4) << "moves with the button held change nothing";
    fx.window->mouseUp(left, kLButton);
    EXPECT_EQ(rocker->getValue(), 0.f);
    EXPECT_EQ(shownFrame(fx, probe), 2) << "the hover moves only without a button";

    fx.window->mouseMoved(left);
    // The value is already 0 here, so the press has to be reported although it changes nothing; a
    // check for a changed value would lose the left half's presses.
    fx.window->mouseDown(left, kLButton);
    EXPECT_EQ(shownFrame(fx, probe), 1) << "a left press sends 0 and keeps the left hover";
    fx.window->mouseUp(left, kLButton);
    fx.window->click(right, kRButton);
    // Three presses were made, and the one with the right button adds no report.
    ASSERT_EQ(listener.reports.size(), 2u) << listener.sequence();
    EXPECT_EQ(listener.reports[0].value, 1.f);
    EXPECT_EQ(listener.reports[1].value, 0.f);
    EXPECT_EQ(listener.sequence(), "changed changed") << "no gestures, nothing on release";

    // The left half sends 0 and not -1, so frame 3 is brought up here by setting the value
    // directly.
    rocker->setValue(-1.f);
    EXPECT_EQ(shownFrame(fx, probe), 3);
    // The value goes back to 0 first, because 1 and -1 each have a frame that hides the hover.
    rocker->setValue(0.f);
    fx.window->mouseExited();
    EXPECT_EQ(rocker->getHoverSide(), 0);
    EXPECT_EQ(shownFrame(fx, probe), 0);
}

TEST(ProgramBarControls, TheNameFieldStepsThroughItsWheelPositionsAndKeepsItsText)
{
    // 24 steps make 23 intervals, and the value is rounded to a position before the step is taken:
    // 6/24 * 23 = 5.75 gives position 6, and one notch down is 5, value 5/23. A touch of 0.05
    // stops after the rounding, at 6/23. With the steps raised to 2, one notch covers the whole
    // range.
    struct Case
    {
        const char* name;
        int32 steps;
        float from;
        float distance;
        CMouseWheelAxis axis;
        float to;
    } cases[] = {
        {"notch up from 0", 24, 0.f, 1.f, kMouseWheelAxisY, 1.f / 23.f},
        {"notch up at the top", 24, 1.f, 1.f, kMouseWheelAxisY, 1.f},
        {"notch down at the bottom", 24, 0.f, -1.f, kMouseWheelAxisY, 0.f},
        {"notch down from program 5's value", 24, 6.f / 24.f, -1.f, kMouseWheelAxisY, 5.f / 23.f},
        {"a touch below a notch snaps only", 24, 6.f / 24.f, 0.05f, kMouseWheelAxisY, 6.f / 23.f},
        {"horizontal turns keep their sign", 24, 0.f, 1.f, kMouseWheelAxisX, 1.f / 23.f},
        {"steps below 2 count as 2", 1, 0.f, 1.f, kMouseWheelAxisY, 1.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OffscreenFixture fx;
        RecordingListener listener;
        auto* field = new CTEVTextEdit(CRect(10, 10, 110, 25), &listener, 5, "Kick", nullptr, kNoTextStyle);
        fx.frame->addView(field);
        field->setWheelSteps(c.steps);
        field->setValue(c.from);
        EXPECT_TRUE(field->onWheel(CPoint(20, 15), c.axis, c.distance, 0));
        EXPECT_FLOAT_EQ(field->getValue(), c.to);
        // The gesture is sent even where the value stays the same, as in the cases at the top and
        // the bottom.
        EXPECT_EQ(listener.sequence(), "begin changed end");
        EXPECT_EQ(listener.reports[1].tag, 1000) << "the field is tag 1000 whatever it was given";
        EXPECT_STREQ(field->getText(), "Kick");
    }
    CTEVTextEdit field(CRect(0, 0, 10, 10), nullptr, 0);
    field.setWheelSteps(1);
    EXPECT_EQ(field.getWheelSteps(), 2);
    EXPECT_EQ(field.getStyle(), 0);
    field.setText("Kick");
    field.setValue(0.5f);
    EXPECT_STREQ(field.getText(), "Kick") << "a value does not rewrite the text";
}

TEST(ProgramBarControls, TheNameEntryOpensAsABoxOfTheFontsHeightCentredOnTheField)
{
    OffscreenFixture fx;
    RecordingListener listener;
    auto* field = new CTEVTextEdit(CRect(10, 100, 110, 120), &listener, 1000, "Kick");
    field->setFont(kNormalFontSmall);
    fx.frame->addView(field);
    CRect box = field->getEntryRect();
    // The box keeps the field's left and right edges but is 117.5 - 103.5 = 14 high, against the
    // field's 20.
    EXPECT_EQ(box, CRect(10, 103.5, 110, 117.5));
    field->setEditOffset(CPoint(2, -3));
    // The offset moves the box as a whole, x by 2 and y by -3, and leaves its size of 100 x 14
    // unchanged.
    EXPECT_EQ(field->getEntryRect(), CRect(12, 100.5, 112, 114.5));

    EXPECT_FALSE(field->isEditingName());
    fx.window->click(CPoint(50, 110));
    EXPECT_TRUE(field->isEditingName());
    EXPECT_TRUE(field->isEditingText());
    VstKeyCode enter;
    enter.virt = VKEY_RETURN;
    fx.window->keyDown(enter);
    EXPECT_FALSE(field->isEditingName());
    // The count covers gestures as well, so not even a begin and end pair may be sent when the
    // entry closes with its old text.
    EXPECT_EQ(listener.reports.size(), 0u) << "an unchanged text reports nothing";
}
