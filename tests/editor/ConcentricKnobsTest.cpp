// The concentric knobs on the offscreen frame: zones, drags (with Shift), wheel turns, double-click
// resets, Ctrl marking, the frequency labels with their return to the last step, the display taper,
// and which sprite and label each draws. Knobs are built and configured as the strip panels build them.
#include "editor/CAnimCoaxOroCustomKnob.h"
#include "editor/CAnimDriveKnob.h"
#include "editor/CAnimFreqKnob.h"
#include "editor/KnobDisplayTaper.h"
#include "tests/editor/ControlFixtures.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace VSTGUI;
using namespace control_test;

namespace
{
// What the editor reads during a report: tag, value, outer value and the two marks.
struct KnobReport
{
    std::string what;
    float value;
    float outerValue;
    bool outerActive;
    bool controlClick;
};

// Records the three callbacks in the order they arrive. A finished gesture reads "begin changed
// end", while a drag may hold several "changed" entries between its two ends.
class KnobListener : public IControlListener
{
  public:
    void valueChanged(CControl* c) override { record("changed", c); }
    void controlBeginEdit(CControl* c) override { record("begin", c); }
    void controlEndEdit(CControl* c) override { record("end", c); }
    std::string sequence() const
    {
        std::string s;
        for (const auto& r : reports)
            s += (s.empty() ? "" : " ") + r.what;
        return s;
    }
    std::vector<KnobReport> reports;

  private:
    void record(const char* what, CControl* c)
    {
        // The cast is unchecked, so this listener may be attached only to knobs derived from
        // CAnimCoaxOroKnob.
        auto* k = static_cast<CAnimCoaxOroKnob*>(c);
        // The knob's state is copied during the callback, because the marks and values may change
        // with the next event. Reading the knob after the gesture would miss what a listener saw
        // in the middle of it.
        reports.push_back({what, k->getValue(), k->getOuterValue(), k->outerActive, k->controlClick});
    }
};

// The drive strip's drive knob at its panel place (centre (63, 85)).
const CRect kDriveRect(7, 29, 119, 141);
// The midpoint of the rectangle: (7 + 119) / 2 = 63 and (29 + 141) / 2 = 85.
const CPoint kDriveCentre(63, 85);
// The high-pass knob (centre (63, 184)).
const CRect kHighPassRect(7, 128, 119, 240);
const CPoint kHighPassCentre(63, 184);
// An equaliser band knob (sprite (27, 48) to (98, 119), centre (62.5, 83.5)).
const CRect kBandRect(2, 36, 123, 137);
// This is the centre of the sprite, not of the rectangle, whose middle row is (36 + 137) / 2 =
// 86.5. The zones are measured from the sprite's centre, (48 + 119) / 2 = 83.5, so a press offset
// must start here.
const CPoint kBandCentre(62.5, 83.5);

// Without a film the knob gets one of 101 frames made here. A film passed in stays the caller's to
// release, which lets one film serve several knobs.
CAnimDriveKnob* addDriveKnob(ControlFixture& fx, IControlListener* listener, CBitmap* film = nullptr)
{
    CBitmap* own = film ? nullptr : indexedFilm(82, 82, 101);
    auto* knob = new CAnimDriveKnob(kDriveRect, listener, 8, 101, 82, film ? film : own);
    // Drops the reference from making the film; the knob goes on drawing from it after this. A
    // caller's film is left alone, since own is null then.
    if (own) own->forget();
    knob->setRadius(31);
    fx.frame->addView(knob);
    return knob;
}

// Twelve frames stand for positions 0 to 11, so position n is the value n / 11.
CAnimFreqKnob* addHighPassKnob(ControlFixture& fx, IControlListener* listener)
{
    CBitmap* film = indexedFilm(82, 82, 12);
    auto* knob = new CAnimFreqKnob(kHighPassRect, listener, 10, 12, 82, film);
    film->forget();
    knob->setRadius(50);
    fx.frame->addView(knob);
    return knob;
}

CAnimCoaxOroCustomKnob* addBandKnob(ControlFixture& fx, IControlListener* listener, CBitmap* inner = nullptr)
{
    CBitmap* own = inner ? nullptr : indexedFilm(71, 71, 129);
    // The last four numbers are the margins between the rectangle and the sprite: left 2 + 25 =
    // 27, top 36 + 12 = 48, right 123 - 25 = 98 and bottom 137 - 18 = 119, which leaves the 71 x
    // 71 square of one frame.
    auto* knob = new CAnimCoaxOroCustomKnob(kBandRect, listener, 28, 71, inner ? inner : own, CPoint(0, 0), 25, 12,
                                            25, 18);
    if (own) own->forget();
    CBitmap* ring = indexedFilm(71, 71, 24);
    knob->setOuterBitmap(ring, 24);
    ring->forget();
    // Presses up to 21 pixels from the centre belong to the disc, those beyond to the ring.
    knob->setRadius(21);
    fx.frame->addView(knob);
    return knob;
}

// Rows count downwards, so a negative dy is a move up, which raises a knob's value.
CPoint at(const CPoint& p, CCoord dx, CCoord dy)
{
    return CPoint(p.x + dx, p.y + dy);
}

// A point given relative to a knob's top-left corner, in frame coordinates.
CPoint onKnob(const CRect& knob, CCoord x, CCoord y)
{
    return CPoint(knob.left + x, knob.top + y);
}
} // namespace

// The distance is the straight line from the centre and the comparison is strict: exactly 21 is
// still the disc and 21.5 the ring. On the diagonal, (-15, -15) is 21.2 pixels away and takes the
// ring, (-14, -14) is 19.8 and takes the disc.
TEST(ConcentricKnob, APressFartherThanTheRadiusDragsTheRingAndOneWithinItTheDisc)
{
    struct Case
    {
        CCoord dx, dy;
        bool ring;
    } cases[] = {{22, 0, true}, {20, 0, false}, {21, 0, false}, {21.5, 0, true}, {0, 22, true}, {-15, -15, true},
                 {-14, -14, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "press at centre + (" << c.dx << ", " << c.dy << ")");
        ControlFixture fx;
        KnobListener listener;
        auto* knob = addBandKnob(fx, &listener);
        EXPECT_EQ(knob->getCenter(), kBandCentre);
        knob->setValue(0.5f);
        knob->setOuterValue(4.f / 9);
        const CPoint press = at(kBandCentre, c.dx, c.dy);
        fx.window->mouseDown(press, kLButton);
        fx.window->mouseMoved(at(press, 0, -10), kLButton); // ten steps up
        fx.window->mouseUp(at(press, 0, -10), kLButton);
        EXPECT_EQ(knob->outerActive, c.ring);
        // Ten steps move the ring by 10 / 96 and the disc by 10 / 200. While dragged, the ring's
        // value is not snapped to ninths: it goes from 0.444 to 0.549, between steps 4 and 5.
        EXPECT_NEAR(knob->getOuterValue(), c.ring ? 4.f / 9 + 10.f / 96 : 4.f / 9, 1e-6);
        EXPECT_NEAR(knob->getValue(), c.ring ? 0.5f : 0.55f, 1e-6);
        ASSERT_FALSE(listener.reports.empty());
        EXPECT_EQ(listener.reports.front().what, "begin");
        EXPECT_EQ(listener.reports.back().what, "end");
        // The zone is settled by the press and holds through the closing report, so a listener can
        // tell from any report of the gesture which value is being edited.
        for (const auto& r : listener.reports)
            EXPECT_EQ(r.outerActive, c.ring);
    }
}

// The full range is 200 steps, or 2000 with Shift. Sideways movement is halved and cut towards
// zero: 1 pixel right or left gives nothing, 3 give one step of 0.005. Both directions are summed,
// so 20 right and 10 up make 20 steps, from 0.5 to 0.6.
TEST(ConcentricKnob, DragsCountAPixelUpOrTwoRightAsAStepAndShiftChangesTheRateWithoutAJump)
{
    struct Move
    {
        // Measured from the press and not from the previous move, so repeating an offset means
        // that the pointer stood still while the modifiers changed.
        CCoord dx, dy; // from the press point
        int32 modifiers;
        float value; // expected after the move
    };
    // In the halfway case 100 pixels up give 0.5. Pressing Shift on the spot keeps 0.5, and the
    // next 100 pixels add a tenth of the usual amount, 0.05. Letting Shift go keeps 0.55, and 20
    // more pixels add 0.1. A change of Shift therefore has to start a new count from the current
    // value; applying the new rate to the whole distance would make the knob jump. In the case
    // past the top, the surplus is still counted: 20 pixels back down leave 1, and the press point
    // gives 0.9 again.
    struct Case
    {
        const char* name;
        float start;
        int32 pressModifiers;
        std::vector<Move> moves;
    } cases[] = {
        {"200 up from 0", 0.f, 0, {{0, -200, 0, 1.f}}},
        {"200 up with Shift", 0.f, kShift, {{0, -200, kShift, 0.1f}}},
        {"Shift pressed halfway",
         0.f,
         0,
         {{0, -100, 0, 0.5f}, {0, -100, kShift, 0.5f}, {0, -200, kShift, 0.55f}, {0, -200, 0, 0.55f},
          {0, -220, 0, 0.65f}}},
        {"10 right", 0.5f, 0, {{10, 0, 0, 0.525f}}},
        {"1 right", 0.5f, 0, {{1, 0, 0, 0.5f}}},
        {"3 right", 0.5f, 0, {{3, 0, 0, 0.505f}}},
        {"1 left counts 0", 0.5f, 0, {{-1, 0, 0, 0.5f}}},
        {"3 left", 0.5f, 0, {{-3, 0, 0, 0.495f}}},
        {"20 down", 0.5f, 0, {{0, 20, 0, 0.4f}}},
        {"up and right add", 0.5f, 0, {{20, -10, 0, 0.6f}}},
        {"past the top and back", 0.9f, 0, {{0, -40, 0, 1.f}, {0, -20, 0, 1.f}, {0, 0, 0, 0.9f}}},
        {"below the bottom", 0.1f, 0, {{0, 100, 0, 0.f}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ControlFixture fx;
        KnobListener listener;
        auto* knob = addDriveKnob(fx, &listener);
        knob->setValue(c.start);
        fx.window->mouseDown(kDriveCentre, kLButton | c.pressModifiers);
        EXPECT_FLOAT_EQ(knob->getValue(), c.start) << "a press alone moves nothing";
        for (const auto& m : c.moves)
        {
            fx.window->mouseMoved(at(kDriveCentre, m.dx, m.dy), kLButton | m.modifiers);
            EXPECT_NEAR(knob->getValue(), m.value, 1e-5) << "after (" << m.dx << ", " << m.dy << ")";
        }
        fx.window->mouseUp(at(kDriveCentre, c.moves.back().dx, c.moves.back().dy), kLButton);
        EXPECT_EQ(listener.reports.front().what, "begin");
        EXPECT_EQ(listener.reports.back().what, "end");
        // The closing report must already carry the final value, so a listener that reads the knob
        // at the end of the edit gets the result of the last move.
        EXPECT_NEAR(listener.reports.back().value, c.moves.back().value, 1e-5);
        EXPECT_FALSE(knob->isEditing());
    }
}

TEST(ConcentricKnob, OnlyItsOwnDragMovesIt)
{
    ControlFixture fx;
    KnobListener listener;
    auto* knob = addDriveKnob(fx, &listener);
    knob->setValue(0.5f);
    // The button held over the knob without a press on it (a drag that began elsewhere).
    fx.window->mouseMoved(kDriveCentre, kLButton);
    fx.window->mouseMoved(at(kDriveCentre, 0, -50), kLButton);
    EXPECT_EQ(knob->getValue(), 0.5f);
    // After a drag is released, hovering with the button down again changes nothing.
    fx.window->mouseDown(kDriveCentre, kLButton);
    fx.window->mouseMoved(at(kDriveCentre, 0, -20), kLButton);
    fx.window->mouseUp(at(kDriveCentre, 0, -20), kLButton);
    // The count is taken after the release, so an equal count below proves that the later move was
    // not reported either, besides leaving the value at 0.5 + 20 / 200.
    const size_t reports = listener.reports.size();
    fx.window->mouseMoved(at(kDriveCentre, 0, -60), kLButton);
    EXPECT_NEAR(knob->getValue(), 0.6f, 1e-6);
    EXPECT_EQ(listener.reports.size(), reports);
}

TEST(ConcentricKnob, ADoubleClickResetsTheZoneUnderThePointerAndCtrlOnlyMarksTheReports)
{
    // One clock serves the three blocks. Advancing it by 100 between two clicks lets them pair as
    // a double-click, and advancing it by 1000 before a block's first press keeps that press from
    // pairing with the block before.
    toolkit_test::ManualClock clock;
    {
        SCOPED_TRACE("double-click in the drive knob's disc");
        ControlFixture fx;
        KnobListener listener;
        auto* knob = addDriveKnob(fx, &listener);
        knob->setValue(0.1f);
        fx.window->click(kDriveCentre);
        clock.advance(100);
        listener.reports.clear();
        // The reset is complete within the press, and the return value tells the frame to send no
        // moves or release for it. That is why the whole "begin changed end" is expected before
        // any button-up.
        EXPECT_EQ(fx.window->mouseDown(kDriveCentre, kLButton), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
        EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);
        EXPECT_EQ(listener.sequence(), "begin changed end");
        EXPECT_FALSE(knob->isEditing());
    }
    {
        SCOPED_TRACE("double-click on a band knob's ring");
        ControlFixture fx;
        KnobListener listener;
        auto* knob = addBandKnob(fx, &listener);
        knob->setValue(0.7f);
        knob->setOuterValue(5.f / 9);
        clock.advance(1000);
        // 25 pixels is beyond the band knob's radius of 21, so both clicks land on the ring. The
        // reset must clear the outer value and leave the disc's 0.7 as it is.
        fx.window->click(at(kBandCentre, 25, 0));
        clock.advance(100);
        fx.window->click(at(kBandCentre, 25, 0));
        EXPECT_EQ(knob->getOuterValue(), 0.f);
        EXPECT_FLOAT_EQ(knob->getValue(), 0.7f);
        EXPECT_TRUE(listener.reports.back().outerActive);
    }
    {
        SCOPED_TRACE("Ctrl-click on the drive knob's disc");
        ControlFixture fx;
        KnobListener listener;
        auto* knob = addDriveKnob(fx, &listener);
        knob->setValue(0.1f);
        clock.advance(1000);
        // The plain "handled" answer keeps the moves coming, so the press starts an ordinary drag
        // instead of ending at once as the double-click does.
        EXPECT_EQ(fx.window->mouseDown(kDriveCentre, kLButton | kControl), kMouseEventHandled);
        EXPECT_FLOAT_EQ(knob->getValue(), 0.1f) << "no reset";
        ASSERT_FALSE(listener.reports.empty());
        for (const auto& r : listener.reports)
            EXPECT_TRUE(r.controlClick) << r.what;
        fx.window->mouseMoved(at(kDriveCentre, 0, -10), kLButton | kControl);
        EXPECT_NEAR(knob->getValue(), 0.15f, 1e-6) << "the drag goes on";
        EXPECT_TRUE(listener.reports.back().controlClick);
        fx.window->mouseMoved(at(kDriveCentre, 0, -20), kLButton); // Ctrl let go
        EXPECT_NEAR(knob->getValue(), 0.2f, 1e-6);
        // The mark follows the modifiers of the current event, not those of the press: it is gone
        // on the first move after Ctrl is let go, though the drag is the same one.
        EXPECT_FALSE(listener.reports.back().controlClick);
        fx.window->mouseUp(at(kDriveCentre, 0, -20), kLButton);
        listener.reports.clear();
        fx.window->wheel(kDriveCentre, 1.f, kControl);
        // One notch on the disc is 1 / 32 = 0.03125; Ctrl does not alter the amount.
        EXPECT_NEAR(knob->getValue(), 0.2f + 0.03125f, 1e-6);
        EXPECT_EQ(listener.sequence(), "begin changed end");
        EXPECT_TRUE(listener.reports[1].controlClick);
    }
}

// On the ring a turn counts as one step of 1 / 9 in its direction, whatever its size or Shift: -5
// goes from step 3 to 2. On the disc the distance is multiplied by 1 / 32 and Shift takes a tenth
// of that, so a turn of 0.05 adds 0.0015625 and one notch with Shift adds 0.003125. Both zones
// stop at their ends.
TEST(ConcentricKnob, AWheelNotchStepsTheZoneUnderThePointer)
{
    enum Knob
    {
        Band,
        Drive
    };
    struct Case
    {
        const char* name;
        Knob knob;
        CCoord dx; // from the centre
        float value, outer;
        float distance;
        int32 modifiers;
        float valueAfter, outerAfter;
    } cases[] = {
        {"ring: step 3 to 4", Band, 25, 0.5f, 3.f / 9, 1.f, 0, 0.5f, 4.f / 9},
        {"ring with Shift: still one step", Band, 25, 0.5f, 3.f / 9, 1.f, kShift, 0.5f, 4.f / 9},
        {"ring: a fast turn is one step", Band, 25, 0.5f, 3.f / 9, -5.f, 0, 0.5f, 2.f / 9},
        {"ring: stops at the first step", Band, 25, 0.5f, 0.f, -1.f, 0, 0.5f, 0.f},
        {"disc", Band, 0, 0.5f, 0.f, 1.f, 0, 0.53125f, 0.f},
        {"disc with Shift", Band, 0, 0.5f, 0.f, 1.f, kShift, 0.503125f, 0.f},
        {"disc: a small turn is taken as it is", Band, 0, 0.5f, 0.f, 0.05f, 0, 0.5015625f, 0.f},
        {"disc: stops at the top", Band, 0, 0.99f, 0.f, 1.f, 0, 1.f, 0.f},
        {"drive ring: only the outer value", Drive, 35, 0.5f, 0.f, 1.f, 0, 0.5f, 1.f / 9},
        {"drive disc", Drive, 30, 0.5f, 0.f, -1.f, 0, 0.46875f, 0.f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ControlFixture fx;
        KnobListener listener;
        // The two helpers return different pointer types, so one branch is cast to the shared base
        // to give the conditional a common type.
        CAnimCoaxOroKnob* knob = c.knob == Band ? static_cast<CAnimCoaxOroKnob*>(addBandKnob(fx, &listener))
                                                : addDriveKnob(fx, &listener);
        knob->setValue(c.value);
        knob->setOuterValue(c.outer);
        const CPoint where = at(knob->getCenter(), c.dx, 0);
        EXPECT_TRUE(fx.window->wheel(where, c.distance, c.modifiers));
        EXPECT_NEAR(knob->getValue(), c.valueAfter, 1e-6);
        EXPECT_NEAR(knob->getOuterValue(), c.outerAfter, 1e-6);
        // The three reports come even when the value is already at its end and cannot move, as
        // with the ring turned down from step 0.
        EXPECT_EQ(listener.sequence(), "begin changed end");
        EXPECT_EQ(listener.reports[1].outerActive, c.dx > knob->getRadius());
    }
}

TEST(ConcentricKnob, AHorizontalTurnStepsTheOtherWay)
{
    ControlFixture fx;
    auto* knob = addDriveKnob(fx, nullptr);
    knob->setValue(0.5f);
    // The same distance of 1 that raises the value on the vertical axis lowers it here, by 1 / 32.
    // The knob has no listener, so this also runs the wheel without one.
    fx.window->wheel(kDriveCentre, 1.f, 0, kMouseWheelAxisX);
    EXPECT_NEAR(knob->getValue(), 0.46875f, 1e-6);
}

// Unlike the band knob's zones, which stop at their ends, this knob goes round: up from 11 gives 0
// and down from 0 gives 11. A turn of 0.05 is too small to reach the next position and leaves 3,
// where the band's disc would have taken it.
TEST(HighPassKnob, TheWheelStepsOnePositionAndWrapsAroundAtBothEnds)
{
    struct Case
    {
        int from;
        float distance;
        int to;
    } cases[] = {{11, 1.f, 0}, {0, -1.f, 11}, {7, 1.f, 8}, {5, -1.f, 4}, {10, 1.f, 11}, {1, -1.f, 0}, {3, 0.05f, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " by " << c.distance);
        ControlFixture fx(CRect(0, 0, 200, 260));
        KnobListener listener;
        auto* knob = addHighPassKnob(fx, &listener);
        knob->setValue(c.from / 11.f);
        fx.window->wheel(kHighPassCentre, c.distance);
        EXPECT_NEAR(knob->getValue(), c.to / 11.f, 1e-6);
        EXPECT_FALSE(knob->outerActive);
        // The wheel remembers the position it lands on, while setValue() does not: after 11 is set
        // and the wheel wraps to 0, the last step is still 0.
        EXPECT_EQ(knob->getLastStep(), c.to > 0 ? c.to : 0);
    }
    {
        SCOPED_TRACE("farther than 50 pixels: the value stays");
        ControlFixture fx(CRect(0, 0, 200, 260));
        KnobListener listener;
        auto* knob = addHighPassKnob(fx, &listener);
        knob->setValue(3 / 11.f);
        // 52 pixels is outside the radius of 50, so the turn goes to the outer zone. The listener
        // still gets its three reports, with the value unchanged in them.
        fx.window->wheel(at(kHighPassCentre, 52, 0), 1.f);
        EXPECT_NEAR(knob->getValue(), 3 / 11.f, 1e-6);
        EXPECT_EQ(listener.sequence(), "begin changed end");
        EXPECT_NEAR(listener.reports[1].value, 3 / 11.f, 1e-6);
    }
}

// This drag is faster than the drive knob's: 24 pixels must give position 2, while 200 steps for
// the range would give 24 / 200 x 11 = 1.32, rounded to 1. The result is a whole position, so 5
// pixels leave 0.
TEST(HighPassKnob, DragsMoveThroughThePositionsFromAnywhereOnTheKnob)
{
    struct Case
    {
        const char* name;
        CPoint press;
        CCoord up;
        int position;
    } cases[] = {
        {"disc: 12 pixels a position", kHighPassCentre, 24, 2},
        {"disc: 5 pixels round to nothing", kHighPassCentre, 5, 0},
        {"outside the disc and the labels", onKnob(kHighPassRect, 2, 2), 12, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ControlFixture fx(CRect(0, 0, 200, 260));
        auto* knob = addHighPassKnob(fx, nullptr);
        knob->setValue(0.f);
        fx.window->mouseDown(c.press, kLButton);
        fx.window->mouseMoved(at(c.press, 0, -c.up), kLButton);
        fx.window->mouseUp(at(c.press, 0, -c.up), kLButton);
        EXPECT_NEAR(knob->getValue(), c.position / 11.f, 1e-6);
        // The press at (2, 2) is about 76 pixels from the centre, past the radius of 50, yet the
        // drag must move the value and not the outer value.
        EXPECT_EQ(knob->getOuterValue(), 0.f);
    }
}

// A label click goes straight to that label's position. Clicking label 0 leaves the last step
// alone, so a second click on it has somewhere to return to: 7, then 0 with 7 remembered, then 7
// again. Choosing label 3 replaces the memory, and the next pair of clicks goes to 0 and back to
// 3. With nothing remembered, label 0 at 0 stays at 0.
TEST(KnobLabels, AClickSelectsTheLabelsPositionAndLabelZeroAtZeroReturnsToTheLastStep)
{
    enum Action
    {
        Wheel,
        Click
    };
    struct Step
    {
        Action action;
        CPoint where; // knob coordinates; for Wheel the number of notches in x
        int position;
        // The step expected to be remembered after the action; it stays non-zero while the knob is
        // at 0 and can return.
        int lastStep;
    };
    const CPoint label0Band(60, 6), label5Band(92, 91), label0HighPass(55, 11), label3HighPass(99, 58);
    struct Case
    {
        const char* name;
        bool band;
        std::vector<Step> steps;
    } cases[] = {
        {"high-pass: 7 by the wheel, then 0 and back to 7",
         false,
         {{Wheel, {7, 0}, 7, 7},
          {Click, label0HighPass, 0, 7},
          {Click, label0HighPass, 7, 7},
          {Click, label3HighPass, 3, 3},
          {Click, label0HighPass, 0, 3},
          {Click, label0HighPass, 3, 3}}},
        {"high-pass: overlapping labels 9 and 10, the later wins", false, {{Click, {10, 48}, 10, 10}}},
        {"band: label 0 at 0 with no last step stays", true, {{Click, label0Band, 0, 0}}},
        {"band: 5, then 0 and back",
         true,
         {{Click, label5Band, 5, 5}, {Click, label0Band, 0, 5}, {Click, label0Band, 5, 5}}},
        {"band: a step reached by the wheel is remembered",
         true,
         {{Wheel, {2, 0}, 2, 2}, {Click, label0Band, 0, 2}, {Click, label0Band, 2, 2}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ControlFixture fx(CRect(0, 0, 200, 260));
        KnobListener listener;
        CAnimCoaxOroKnob* knob = c.band ? static_cast<CAnimCoaxOroKnob*>(addBandKnob(fx, &listener))
                                        : addHighPassKnob(fx, &listener);
        const CRect& rect = c.band ? kBandRect : kHighPassRect;
        for (const auto& s : c.steps)
        {
            listener.reports.clear();
            if (s.action == Wheel)
            {
                // The band's steps are on its ring, so the wheel has to be 25 pixels out; at the
                // centre it would turn the gain. The high-pass knob is the other way round and
                // takes its steps within its radius.
                const CPoint where = c.band ? at(kBandCentre, 25, 0) : kHighPassCentre;
                // The notches are sent one at a time, because the ring treats a single large turn
                // as one step.
                for (int i = 0; i < s.where.x; ++i)
                    fx.window->wheel(where, 1.f);
            }
            else
            {
                EXPECT_EQ(fx.window->mouseDown(onKnob(rect, s.where.x, s.where.y), kLButton),
                          kMouseDownEventHandledButDontNeedMovedOrUpEvents);
                // The button still held and moved: no drag follows a label click.
                fx.window->mouseMoved(onKnob(rect, s.where.x, s.where.y - 30), kLButton);
                fx.window->mouseUp(onKnob(rect, s.where.x, s.where.y - 30), kLButton);
                EXPECT_EQ(listener.sequence(), "begin changed end");
                // A band label sets the outer value and a high-pass label the value itself, and
                // the mark in the reports has to say which.
                EXPECT_EQ(listener.reports[1].outerActive, c.band);
            }
            if (c.band)
            {
                EXPECT_NEAR(knob->getOuterValue(), s.position / 9.f, 1e-6);
                EXPECT_EQ(static_cast<CAnimCoaxOroCustomKnob*>(knob)->getLastStep(), s.lastStep);
            }
            else
            {
                EXPECT_NEAR(knob->getValue(), s.position / 11.f, 1e-6);
                EXPECT_EQ(static_cast<CAnimFreqKnob*>(knob)->getLastStep(), s.lastStep);
            }
        }
    }
}

TEST(KnobLabels, ARightClickOnALabelIsNotAClick)
{
    ControlFixture fx(CRect(0, 0, 200, 260));
    KnobListener listener;
    auto* knob = addHighPassKnob(fx, &listener);
    // The same point selects position 3 with the left button. Here the press is left unhandled,
    // and neither the value nor the listener sees it.
    EXPECT_EQ(fx.window->mouseDown(onKnob(kHighPassRect, 99, 58), kRButton), kMouseEventNotHandled);
    EXPECT_EQ(knob->getValue(), 0.f);
    EXPECT_TRUE(listener.reports.empty());
}

// Input outside 0 to 1 is clamped and NaN gives 0, so the result can be used to pick a frame.
// Within the range a frame is 1 / 128 of the travel, and the taper may differ from the value by a
// quarter of that, about 0.002.
TEST(DisplayTaper, StaysWithinAQuarterFrameOfTheValueSymmetricAndRising)
{
    EXPECT_EQ(knobDisplayTaper(0.f), 0.f);
    EXPECT_EQ(knobDisplayTaper(1.f), 1.f);
    EXPECT_EQ(knobDisplayTaper(-0.5f), 0.f);
    EXPECT_EQ(knobDisplayTaper(2.f), 1.f);
    EXPECT_EQ(knobDisplayTaper(std::nanf("")), 0.f);
    float previous = 0.f;
    for (int i = 0; i <= 1024; ++i)
    {
        const float v = i / 1024.f;
        const float p = knobDisplayTaper(v);
        ASSERT_LE(std::fabs(p - v), 0.25f / 128) << "value " << v;
        ASSERT_GE(p, previous) << "value " << v;
        // Symmetry means that the results for v and 1 - v add up to 1. The midpoint is its own
        // mirror and is left out, so the distance and order checks alone apply there.
        if (v != 0.5f)
        {
            ASSERT_NEAR(knobDisplayTaper(1.f - v), 1.f - p, 1e-6) << "value " << v;
        }
        previous = p;
    }
}

TEST(ConcentricKnob, GainSpritesFollowTheTaperOfTheValueLastSetAndTheDriveSpriteTheValue)
{
    struct Case
    {
        float value;
    } cases[] = {{0.f}, {0.3f}, {0.5f}, {0.71f}, {1.f}, {-0.2f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        ControlFixture fx(CRect(0, 0, 260, 200));
        CBitmap* film = indexedFilm(82, 82, 101);
        auto* drive = addDriveKnob(fx, nullptr, film);
        auto* gain = new CAnimGainKnob(CRect(130, 29, 242, 141), nullptr, 12, 101, 82, film);
        // Both knobs draw from this film, so the test's reference is dropped only after the second
        // has been built.
        film->forget();
        fx.frame->addView(gain);
        drive->setValue(c.value);
        gain->setValue(c.value);
        // The frame is the nearest of 0 to 100: 0.3 gives 30 and 0.71 gives 71. A negative value
        // shows frame 0. The gain knob uses the same rule but passes the value through the taper
        // first.
        const int driveFrame = c.value < 0 ? 0 : static_cast<int>(100 * c.value + 0.5f);
        const int gainFrame = c.value < 0 ? 0 : static_cast<int>(100 * knobDisplayTaper(c.value) + 0.5f);
        EXPECT_EQ(fx.frameAt(63, 85), driveFrame);
        EXPECT_EQ(fx.frameAt(186, 85), gainFrame);
        // The sprite is 82 wide and centred on 63, so it starts at 63 - 41 = 22, which is 15
        // pixels in from the knob's left edge at 7. Column 23 is inside it and column 21 still
        // shows the backdrop.
        EXPECT_EQ(fx.frameAt(23, 85), driveFrame) << "sprite's left column";
        EXPECT_EQ(fx.pixelAfterRender(21, 85), kBackdrop) << "the 15-pixel margin";
    }
    // A drag moves the value; the gain sprite waits for the editor's setValue.
    ControlFixture fx(CRect(0, 0, 260, 200));
    CBitmap* film = indexedFilm(82, 82, 101);
    auto* gain = new CAnimGainKnob(kDriveRect, nullptr, 12, 101, 82, film);
    film->forget();
    gain->setRadius(31);
    fx.frame->addView(gain);
    gain->setValue(0.5f);
    fx.window->mouseDown(kDriveCentre, kLButton);
    fx.window->mouseMoved(at(kDriveCentre, 0, -100), kLButton);
    fx.window->mouseUp(at(kDriveCentre, 0, -100), kLButton);
    EXPECT_FLOAT_EQ(gain->getValue(), 1.f);
    // The drag of 100 pixels has raised the value from 0.5 to 1, but the picture stays at the
    // frame of the last setValue(), 50, until the next call moves it to 100.
    EXPECT_EQ(fx.frameAt(63, 85), 50);
    gain->setValue(1.f);
    EXPECT_EQ(fx.frameAt(63, 85), 100);
}

// The ring's frame is twice the nearest step, so steps 0 to 9 use the even frames 0 to 18 of the
// 24. A value between steps is rounded first: 4 / 9 + 0.05 is 4.45 steps, which shows frame 8 and
// lights label 4.
TEST(ConcentricKnob, TheBandKnobShowsEverySecondRingFrameAndLightsItsLabel)
{
    const CColor lit(250, 250, 0);
    struct Case
    {
        float outer;
        int ringFrame;
        int label;
    } cases[] = {{5.f / 9, 10, 5}, {0.f, 0, 0}, {1.f, 18, 9}, {4.f / 9 + 0.05f, 8, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.outer);
        ControlFixture fx;
        // A see-through inner film, so that the ring shows.
        CBitmap* clear = toolkit_test::bitmapFromPng(
            toolkit_test::filmStripPng(71, 71, std::vector<CColor>(129, CColor(0, 0, 0, 0))));
        auto* knob = addBandKnob(fx, nullptr, clear);
        clear->forget();
        // The label picture is one colour over the whole knob, so a label's area shows that colour
        // when its part of the picture is drawn and the backdrop when it is not.
        CBitmap* labels = solidBitmap(121, 101, lit);
        knob->setLabelBitmap(labels);
        labels->forget();
        knob->setOuterValue(c.outer);
        knob->setDirty(true);
        EXPECT_EQ(fx.frameAt(62, 83), c.ringFrame);
        for (int i = 0; i < CAnimCoaxOroCustomKnob::kLabels; ++i)
        {
            // The label rectangles are relative to the knob's corner, so their midpoints are
            // shifted into the frame before a pixel is read.
            const CRect& r = knob->getLabels().getRect(i);
            const CPoint mid = onKnob(kBandRect, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
            const CColor seen = fx.pixelAfterRender(static_cast<int>(mid.x), static_cast<int>(mid.y));
            if (i == c.label)
            {
                EXPECT_EQ(seen, lit) << "label " << i;
            }
            else if (!knob->getSpriteRect().pointInside(mid))
            {
                EXPECT_EQ(seen, kBackdrop) << "label " << i;
            }
        }
    }
}

// The maximum is kept to the nearest tenth, so 0.44 becomes 0.4 and 0.46 becomes 0.5. The ring
// then stops at the rounded figure and not at the one passed in.
TEST(ConcentricKnob, TheBandKnobsRingMaximumIsRoundedToOneDecimal)
{
    struct Case
    {
        float max;
        float stored;
    } cases[] = {{0.96f, 1.f}, {0.44f, 0.4f}, {0.46f, 0.5f}, {1.f, 1.f}};
    for (const auto& c : cases)
    {
        ControlFixture fx;
        auto* knob = addBandKnob(fx, nullptr);
        knob->setOuterMax(c.max);
        EXPECT_NEAR(knob->getOuterMax(), c.stored, 1e-6) << c.max;
        knob->setOuterValue(0.f);
        // Twelve notches are more than the nine steps of the full range, so the ring is sure to
        // reach its end. With a maximum of 0.4 it has to stop exactly there, between 3 / 9 and 4 /
        // 9, and not on a whole step.
        for (int i = 0; i < 12; ++i)
            fx.window->wheel(at(kBandCentre, 25, 0), 1.f);
        EXPECT_NEAR(knob->getOuterValue(), c.stored, 1e-6) << "the ring stops at its maximum";
    }
}
