// The editor on the offscreen backend, driven as a user and a host drive it: the four layouts and the
// window size, what each control sends to the controller, Power's unpowered behaviour, hover hints,
// the bypass LEDs' blink, which panel shows which id, values from other threads, and reopening.
#include "params/ParameterTable.h"
#include "editor/CAnimCoaxOroCustomKnob.h"
#include "editor/CAnimDriveKnob.h"
#include "editor/CBlinkLEDButton.h"
#include "editor/CChannelLabel.h"
#include "editor/CInfo.h"
#include "editor/CPowerLED.h"
#include "editor/CPoweredResizeButton.h"
#include "editor/CPoweredVerticalSwitch.h"
#include "editor/CTVKickButton.h"
#include "editor/CTVKickButton2.h"
#include "editor/MainPanel.h"
#include "editor/StripEditorKelo.h"
#include "editor/StripEditorOro.h"
#include "editor/StripSeparator.h"
#include "platform/vstgui/CMovieBitmap.h"
#include "platform/vstgui/CTextLabel.h"
#include "platform/vstgui/CViewContainer.h"
#include "tests/core/SettingsSandbox.h"
#include "tests/editor/EditorTestSupport.h"

#include <string>
#include <thread>

using namespace VSTGUI;
using namespace Steinberg;

namespace
{
const char* const kVendor = TEV_VENDOR_STRING;

// Left edge of a panel's container, or -1 while it is detached.
double panelX(StripEditor* panel)
{
    return panel->isAttached() ? panel->getContainer()->getViewSize().left : -1;
}
} // namespace

using TemplateEditorTest = EditorFixture;

TEST(TemplateEditorView, TheControllerMakesItForExactlyTheNameEditor)
{
    // As the plug-in's entry does.
    TemplateController3::installViewFactory(&TemplateEditor::create);
    auto* controller = new RecordingController;
    ASSERT_EQ(controller->initialize(nullptr), kResultOk);
    IPlugView* view = controller->createView("editor");
    ASSERT_NE(dynamic_cast<TemplateEditor*>(view), nullptr);
    ViewRect size;
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.getWidth(), 394);
    EXPECT_EQ(size.getHeight(), 505);
    view->release();
    EXPECT_EQ(controller->createView("Editor"), nullptr);
    controller->release();
    TemplateController3::installViewFactory(nullptr);
}

TEST_F(TemplateEditorTest, EachLayoutPlacesThePanelsAndResizesTheWindowOnce)
{
    struct Case
    {
        int sora, second;
        int code, width;
        // x of drive L, eq L, eq2 L, separator, drive R, eq R, eq2 R (-1: detached)
        double x[7];
        double statusLeft, labelRight;
    } cases[] = {
        {1, 1, 3, 894, {42, 167, 292, 417, 430, 555, 680}, 520, 804},
        {1, 0, 1, 644, {42, 167, -1, 292, 305, 430, -1}, 395, 554},
        {0, 1, 2, 644, {-1, 42, 167, 292, -1, 305, 430}, 395, 554},
        {0, 0, 0, 394, {-1, 42, -1, 167, -1, 180, -1}, 395, 304},
    };
    EXPECT_EQ(editor->getLayoutCode(), 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE("layout " + std::to_string(c.code));
        plugFrame.sizes.clear();
        set(ParameterTable::kSora, c.sora);
        set(ParameterTable::k2x, c.second);
        EXPECT_EQ(editor->getLayoutCode(), c.code);
        ASSERT_FALSE(plugFrame.sizes.empty());
        EXPECT_EQ(plugFrame.sizes.back(), std::make_pair(c.width, 505));
        EXPECT_EQ(editor->getFrame()->getViewSize(), CRect(0, 0, c.width, 505));
        EXPECT_EQ(editor->getMinimumSize(), CPoint(c.width, 505));
        EXPECT_EQ(editor->getMaximumSize(), CPoint(c.width, 505));
        StripEditor* panels[] = {editor->getDriveStrip(0),    editor->getEqStrip(0),
                                 editor->getSecondEqStrip(0), editor->getSeparator(),
                                 editor->getDriveStrip(1),    editor->getEqStrip(1),
                                 editor->getSecondEqStrip(1)};
        for (int i = 0; i < 7; ++i)
        {
            EXPECT_EQ(panelX(panels[i]), c.x[i]) << "panel " << i;
            if (panels[i]->isAttached())
            {
                EXPECT_EQ(panels[i]->getContainer()->getViewSize().top, 7);
            }
        }
        EXPECT_EQ(panelX(editor->getMainPanel()), c.width - 89);
        EXPECT_EQ(editor->getStatusLabel()->getViewSize().left, c.statusLeft);
        EXPECT_EQ(editor->getChannelLabel()->getViewSize().right, c.labelRight);
        // The Sora button's hover rectangle moves with the main panel.
        EXPECT_EQ(editor->getHoverRect(ParameterTable::kSora), CRect(c.width - 84, 86, c.width - 40, 122));
    }
    plugFrame.sizes.clear();
    set(ParameterTable::kSora, 0.2); // still off: no new layout, no request
    EXPECT_TRUE(plugFrame.sizes.empty());
}

TEST_F(TemplateEditorTest, ClicksOnTheModuleButtonsChangeTheLayoutInTheirOwnEvent)
{
    MainPanel* panel = editor->getMainPanel();
    window()->click(centreOf(panel->getSoraButton()));
    EXPECT_EQ(value(ParameterTable::kSora), 1.0);
    EXPECT_EQ(editor->getLayoutCode(), 1);
    // The main panel was rebuilt at x 555 while its old Sora button was still reporting.
    window()->click(centreOf(editor->getMainPanel()->getSecondEqButton()));
    EXPECT_EQ(editor->getLayoutCode(), 3);
    EXPECT_EQ(plugFrame.sizes.back(), std::make_pair(894, 505));
    tick();
    window()->click(centreOf(editor->getMainPanel()->getSoraButton()));
    EXPECT_EQ(editor->getLayoutCode(), 2);
}

// A host may set parameters from inside our requests: one that answers every resize by switching Sora
// again gets one layout per change, each after the last has ended, and ends at the last value's size.
TEST_F(TemplateEditorTest, AHostThatAnswersEachResizeBySwitchingSoraNeverNestsLayouts)
{
    int answers = 8;
    plugFrame.answer = [&]
    {
        if (answers-- > 0) set(ParameterTable::kSora, 1.0 - value(ParameterTable::kSora));
    };
    plugFrame.sizes.clear();
    set(ParameterTable::kSora, 1);
    for (int idle = 0; idle < 20; ++idle)
        editor->applyPendingUpdates();
    plugFrame.answer = nullptr;

    EXPECT_EQ(plugFrame.maxDepth, 1) << "a layout made inside another";
    EXPECT_EQ(plugFrame.sizes.size(), 9u) << "one layout per change";
    EXPECT_EQ(plugFrame.staleSizes, 0);
    EXPECT_EQ(value(ParameterTable::kSora), 1.0);
    EXPECT_EQ(editor->getLayoutCode(), 1);
    EXPECT_EQ(editor->getFrame()->getViewSize(), CRect(0, 0, 644, 505));
    EXPECT_EQ(plugFrame.sizes.back(), std::make_pair(644, 505));
}

// Ctrl on a drive knob clears the link offset first, so that the right channel takes the same value.
TEST_F(TemplateEditorTest, DriveKnobDragsSendTheValueAndCtrlClearsTheLinkOffset)
{
    struct Case
    {
        const char* name;
        int32 modifiers;
        double expectedRight;
    } cases[] = {{"plain drag keeps the offset", 0, 0.6}, {"Ctrl drag clears it", kControl, 0.7}};
    set(ParameterTable::kSora, 1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        set(ParameterTable::kLink, 0);
        set(ParameterTable::kDriveL, 0.6);
        set(ParameterTable::kDriveR, 0.5);
        set(ParameterTable::kLink, 1);
        auto* knob = editor->getDriveStrip(0)->getDriveKnob();
        // Each case presses elsewhere on the disc: the same point twice would be a double-click.
        const CPoint start = centreOf(knob).offset(&c == cases ? -10 : 10, 0);
        window()->mouseDown(start, kLButton | c.modifiers);
        window()->mouseMoved(CPoint(start.x, start.y - 20), kLButton | c.modifiers); // 20 steps of 0.005
        window()->mouseUp(CPoint(start.x, start.y - 20), kLButton | c.modifiers);
        EXPECT_NEAR(value(ParameterTable::kDriveL), 0.7, 1e-6);
        EXPECT_NEAR(value(ParameterTable::kDriveR), c.expectedRight, 1e-6);
        EXPECT_NEAR(editor->getDriveStrip(1)->getDriveKnob()->getValue(), c.expectedRight, 1e-6)
            << "the right knob shows its partner's change";
    }
}

TEST_F(TemplateEditorTest, BandKnobsSendTheFrequencyFromTheRingAndTheGainFromTheDisc)
{
    struct Case
    {
        const char* name;
        double dy; // from the knob's centre: beyond the 21-pixel disc or inside it
        int id;
        double expected;
    } cases[] = {
        {"ring: low frequency left", -30, ParameterTable::kLFreqL, 1.0 / 9},
        {"disc: low gain left", 0, ParameterTable::kLGainL, 0.5 + 1.0 / 32},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* knob = editor->getEqStrip(0)->getLowKnob();
        controller->calls.clear();
        controller->recording = true;
        const CPoint centre = centreOf(knob);
        window()->wheel(CPoint(centre.x, centre.y + c.dy), 1.f);
        controller->recording = false;
        EXPECT_NEAR(value(c.id), c.expected, 1e-6);
        bool performed = false;
        for (const auto& call : controller->calls)
            if (call.what == "perform" && call.id == static_cast<Vst::ParamID>(c.id)) performed = true;
        EXPECT_TRUE(performed);
    }
    EXPECT_NEAR(value(ParameterTable::kLFreqR), 1.0 / 9, 1e-6) << "linked";
}

TEST_F(TemplateEditorTest, MainPanelClicksReachTheControllerAndComeBack)
{
    MainPanel* panel = editor->getMainPanel();
    // Both-bypasses area: ids 1 and 2 together; it shows on only while both are on.
    window()->click(centreOf(panel->getBothBypasses()));
    EXPECT_EQ(value(ParameterTable::kBpsCh1), 1.0);
    EXPECT_EQ(value(ParameterTable::kBpsCh2), 1.0);
    EXPECT_EQ(panel->getBothBypasses()->getValue(), 1.f);
    window()->click(centreOf(panel->getBypassLeft()));
    EXPECT_EQ(value(ParameterTable::kBpsCh1), 0.0);
    EXPECT_EQ(panel->getBothBypasses()->getValue(), 0.f);

    // The channel label toggles mid/side, which the label and the M/S button then show.
    window()->click(centreOf(editor->getChannelLabel()));
    EXPECT_EQ(value(ParameterTable::kMS), 1.0);
    EXPECT_EQ(editor->getChannelLabel()->getMidSide(), 1);
    EXPECT_EQ(panel->getMidSideButton()->getValue(), 1.f);

    // Info shows the about box over the whole window; a click on the box hides it.
    window()->click(centreOf(panel->getInfoButton()));
    ASSERT_TRUE(editor->isAboutShown());
    EXPECT_EQ(editor->getAboutBox()->getViewSize(), CRect(0, 0, 394, 505));
    window()->click(CPoint(100, 100));
    EXPECT_FALSE(editor->isAboutShown());
    // Shown, then Sora turned on: the new layout hides it; the next info click shows it at 644.
    window()->click(centreOf(panel->getInfoButton()));
    set(ParameterTable::kSora, 1);
    EXPECT_FALSE(editor->isAboutShown());
    window()->click(centreOf(editor->getMainPanel()->getInfoButton()));
    EXPECT_TRUE(editor->isAboutShown());
    EXPECT_EQ(editor->getAboutBox()->getViewSize(), CRect(0, 0, 644, 505));
}

TEST_F(TemplateEditorTest, WithPowerOffMainPanelButtonsAreInertAndStripButtonsStillWork)
{
    set(ParameterTable::kSora, 1);
    set(ParameterTable::kPower, 0);
    MainPanel* panel = editor->getMainPanel();
    EXPECT_EQ(panel->getPowerLed()->getValue(), 0.f);
    EXPECT_FALSE(editor->getEqStrip(0)->getModuleLed()->isPowered());
    struct Case
    {
        const char* name;
        CControl* control;
        int id;
        bool changes;
    } cases[] = {
        {"mid/side", panel->getMidSideButton(), ParameterTable::kMS, false},
        {"link", panel->getLinkButton(), ParameterTable::kLink, false},
        {"bypass left", panel->getBypassLeft(), ParameterTable::kBpsCh1, false},
        {"both bypasses", panel->getBothBypasses(), ParameterTable::kBpsCh2, false},
        {"channel mode", panel->getChannelSwitch(), ParameterTable::kChannel, false},
        {"28 kHz", editor->getDriveStrip(0)->getAirButton(), ParameterTable::k28kL, true},
        {"low shelf", editor->getEqStrip(1)->getLowShelfButton(), ParameterTable::kLShelfR, true},
        {"module on", editor->getEqStrip(0)->getModuleButton(), ParameterTable::kProcL, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const double before = value(c.id);
        CPoint at = centreOf(c.control);
        at.y -= 10; // the upper half of the channel switch, away from its current position
        window()->click(at);
        EXPECT_EQ(value(c.id) != before, c.changes);
    }
    // The Sora button is inert too: the layout stays.
    window()->click(centreOf(panel->getSoraButton()));
    EXPECT_EQ(editor->getLayoutCode(), 1);

    window()->click(centreOf(panel->getPowerButton()));
    EXPECT_EQ(value(ParameterTable::kPower), 1.0);
    EXPECT_TRUE(panel->getMidSideButton()->isPowered());
    EXPECT_TRUE(editor->getDriveStrip(1)->getPolarityButton()->isPowered());
    EXPECT_TRUE(editor->getSecondEqStrip(0)->getModuleLed() == nullptr) << "detached in layout 1";
}

TEST_F(TemplateEditorTest, HoverHintsFollowThePointerAndTheModuleState)
{
    MainPanel* panel = editor->getMainPanel();
    struct Case
    {
        CView* control;
        const char* hint;
    } cases[] = {
        {panel->getBypassLeft(), "Turns off left channel processing."},
        {panel->getBypassRight(), "Turns off right channel processing."},
        {panel->getSoraButton(), "Click to enable Soras"},
        {panel->getSecondEqButton(), "Click to enable secondary Oros"},
        {panel->getPowerButton(), kVendor},
    };
    for (const Case& c : cases)
    {
        window()->mouseMoved(centreOf(c.control));
        tick();
        EXPECT_STREQ(editor->getStatusLabel()->getText(), c.hint);
    }
    // The bypass rectangles overlap in y 305 to 307: left wins.
    window()->mouseMoved(CPoint(305 + 20, 306));
    tick();
    EXPECT_EQ(editor->getHoverId(), ParameterTable::kBpsCh1);
    // The info button lights its hover frame.
    window()->mouseMoved(centreOf(panel->getInfoButton()));
    tick();
    EXPECT_TRUE(panel->getInfoButton()->isHovered());
    window()->mouseMoved(CPoint(10, 10));
    tick();
    EXPECT_FALSE(panel->getInfoButton()->isHovered());

    // "2x" hovered while automation swaps the modules (the button stays at x 555): the hint follows.
    set(ParameterTable::k2x, 1);
    window()->mouseMoved(centreOf(editor->getMainPanel()->getSecondEqButton()));
    tick();
    EXPECT_STREQ(editor->getStatusLabel()->getText(), "Click to disable and hide secondary Oros");
    std::thread host(
        [this]
        {
            set(ParameterTable::kSora, 1);
            set(ParameterTable::k2x, 0);
        });
    host.join();
    tick();
    EXPECT_EQ(editor->getLayoutCode(), 1);
    EXPECT_STREQ(editor->getStatusLabel()->getText(), "Click to enable secondary Oros");

    // The manual button moved to the right edge of the 644-pixel window and lights under the pointer.
    auto* manual = dynamic_cast<CTVKickButton*>(editor->barControl(1020));
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->getViewSize(), CRect(622, 488, 634, 503));
    window()->mouseMoved(CPoint(628, 495));
    tick();
    EXPECT_EQ(editor->getHoverId(), 1020);
    EXPECT_TRUE(manual->isHovered());
}

TEST_F(TemplateEditorTest, BypassLedsBlinkInAFourteenStepCycleOnlyWhilePoweredAndBypassed)
{
    MainPanel* panel = editor->getMainPanel();
    set(ParameterTable::kBpsCh2, 1);
    const double cycle[] = {1.0, 0.86,  0.7396, 0.6361, 0.547,  0.4704, 0.4046, 0.3479,
                            0.3, 0.588, 0.7723, 0.8903, 0.9658, 1.0141, 1.0,    0.86};
    for (double expected : cycle)
    {
        tick();
        EXPECT_NEAR(panel->getBlinkAlpha(), expected, 1e-4);
        EXPECT_EQ(panel->getBypassLeft()->alpha, panel->getBlinkAlpha());
        EXPECT_EQ(panel->getBypassRight()->alpha, panel->getBlinkAlpha());
    }
    struct Case
    {
        const char* name;
        double power, left, right;
    } stops[] = {{"power off", 0, 0, 1}, {"no bypass", 1, 0, 0}};
    for (const Case& c : stops)
    {
        SCOPED_TRACE(c.name);
        set(ParameterTable::kPower, c.power);
        set(ParameterTable::kBpsCh1, c.left);
        set(ParameterTable::kBpsCh2, c.right);
        tick();
        tick();
        EXPECT_EQ(panel->getBlinkAlpha(), 1.f);
        EXPECT_EQ(panel->getBypassRight()->alpha, 1.f) << "stopped at full brightness";
    }
}

TEST_F(TemplateEditorTest, EachPanelShowsOnlyItsOwnIds)
{
    set(ParameterTable::kSora, 1);
    set(ParameterTable::k2x, 1);
    struct Case
    {
        const char* name;
        int id;
        CControl* (*control)(TemplateEditor*);
    } cases[] = {
        {"drive left", ParameterTable::kDriveL,
         [](TemplateEditor* e) -> CControl* { return e->getDriveStrip(0)->getDriveKnob(); }},
        {"drive right", ParameterTable::kDriveR,
         [](TemplateEditor* e) -> CControl* { return e->getDriveStrip(1)->getDriveKnob(); }},
        {"amplifier right", ParameterTable::kAmpDsbR,
         [](TemplateEditor* e) -> CControl* { return e->getDriveStrip(1)->getAmplifierButton(); }},
        {"high gain left", ParameterTable::kHGainL,
         [](TemplateEditor* e) -> CControl* { return e->getEqStrip(0)->getHighKnob(); }},
        {"module 2 right", ParameterTable::kProcR2,
         [](TemplateEditor* e) -> CControl* { return e->getSecondEqStrip(1)->getModuleButton(); }},
        {"high gain 2 left", ParameterTable::kHGainL2,
         [](TemplateEditor* e) -> CControl* { return e->getSecondEqStrip(0)->getHighKnob(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every panel is offered the id; only the one control of that id moves.
        const float before = c.control(editor)->getValue();
        StripEditor* panels[] = {editor->getDriveStrip(0),   editor->getDriveStrip(1),
                                 editor->getEqStrip(0),      editor->getEqStrip(1),
                                 editor->getMainPanel(),     editor->getSecondEqStrip(0),
                                 editor->getSecondEqStrip(1)};
        for (StripEditor* p : panels)
            p->setParameter(c.id, 0.875);
        EXPECT_EQ(c.control(editor)->getValue(), 0.875f);
        EXPECT_NE(before, 0.875f);
        for (const Case& other : cases)
            if (&other != &c)
            {
                EXPECT_NE(other.control(editor)->getValue(), 0.875f) << other.name;
            }
        c.control(editor)->setValue(before);
    }
    // The band frequencies go to the ring of their knob.
    editor->getSecondEqStrip(1)->setParameter(ParameterTable::kMFreqR2, 5.0 / 9);
    EXPECT_FLOAT_EQ(editor->getSecondEqStrip(1)->getMidKnob()->getOuterValue(), 5.0f / 9);

    // Detached panels have no controls: showing a value touches nothing.
    StripEditorKelo* drive = editor->getDriveStrip(0);
    drive->detach();
    drive->setParameter(ParameterTable::kDriveL, 0.3);
    EXPECT_EQ(drive->getDriveKnob(), nullptr);
    editor->getSecondEqStrip(0)->detach();
    editor->getSecondEqStrip(0)->setParameter(ParameterTable::kProcL2, 1);
    editor->getMainPanel()->detach();
    editor->getMainPanel()->setParameter(ParameterTable::kPower, 1);
    editor->getMainPanel()->blinkStep();
    EXPECT_EQ(editor->getMainPanel()->getPowerButton(), nullptr);
}

// Values from another thread are only recorded; the window thread shows them on its next idle.
TEST_F(TemplateEditorTest, ValuesFromAnotherThreadShowAtTheNextIdleAndModuleSwitchesResizeThere)
{
    plugFrame.sizes.clear();
    std::thread host(
        [this]
        {
            set(ParameterTable::kHGainR, 0.25);
            set(ParameterTable::kSora, 1);
            set(ParameterTable::kHGainR, 0.75); // the newer value wins
        });
    host.join();
    EXPECT_NE(editor->getEqStrip(1)->getHighKnob()->getValue(), 0.75f);
    EXPECT_EQ(editor->getLayoutCode(), 0);
    EXPECT_TRUE(plugFrame.sizes.empty());
    editor->applyPendingUpdates();
    EXPECT_EQ(editor->getEqStrip(1)->getHighKnob()->getValue(), 0.75f);
    EXPECT_EQ(editor->getLayoutCode(), 1);
    EXPECT_EQ(plugFrame.sizes, (std::vector<std::pair<int, int>>{{644, 505}}));
}

TEST_F(TemplateEditorTest, ReopeningBuildsEverythingAnewAtTheCurrentLayout)
{
    window()->click(centreOf(editor->getMainPanel()->getInfoButton()));
    ASSERT_TRUE(editor->isAboutShown());
    closeEditor();
    EXPECT_EQ(editor->getFrame(), nullptr);
    EXPECT_EQ(editor->getMainPanel(), nullptr);
    EXPECT_EQ(controller->getOpenEditorCount(), 0);
    set(ParameterTable::k2x, 1); // while closed: nothing to show
    plugFrame.sizes.clear();
    openEditor();
    EXPECT_FALSE(editor->isAboutShown());
    EXPECT_EQ(editor->getLayoutCode(), 2);
    ASSERT_FALSE(plugFrame.sizes.empty());
    EXPECT_EQ(plugFrame.sizes.back(), std::make_pair(644, 505));
    EXPECT_EQ(editor->getSecondEqStrip(0)->getModuleButton()->getValue(), value(ParameterTable::kProcL2));
    tick();
    EXPECT_STREQ(editor->getStatusLabel()->getText(), kVendor);
}
