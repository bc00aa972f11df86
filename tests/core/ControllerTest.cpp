// Controller: channel link, open-editor fan-out, views and the unit of buses.
#include "pluginterfaces/vst/ivstcomponent.h"
#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

constexpr int kClearOffset = -1; // a step that calls clearLinkOffset(value) instead of setting a value

struct Step
{
    int id;
    double value;
};

struct Expect
{
    int id;
    double value;
};

struct LinkCase
{
    const char* name;
    std::vector<Step> steps;
    std::vector<Expect> expected;
    int linkState;
};

class ControllerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        controller = new RecordingController;
        ASSERT_EQ(controller->initialize(nullptr), kResultOk);
    }
    void TearDown() override { controller->release(); }
    RecordingController* controller = nullptr;
};

} // namespace

TEST(ChannelLink, CasesFromOffsetsSwitchesAndClamping)
{
    // Offsets are captured when Link (7) is set: left minus right at that moment.
    const LinkCase cases[] = {
        {"left keeps the captured offset",
         {{7, 0}, {8, 0.6}, {9, 0.5}, {7, 1}, {8, 0.95}},
         {{8, 0.95}, {9, 0.85}},
         1},
        {"right keeps the captured offset",
         {{7, 0}, {8, 0.6}, {9, 0.5}, {7, 1}, {9, 0.2}},
         {{8, 0.3}, {9, 0.2}},
         1},
        {"Link at 0.5 turns on", {{7, 0}, {7, 0.5}, {16, 1}}, {{17, 1}}, 1},
        {"Link at 0.49 turns off", {{7, 0.49}, {8, 0.9}}, {{8, 0.9}, {9, 0.5}}, 0},
        {"cleared offset makes the partner equal",
         {{7, 0}, {8, 0.6}, {9, 0.5}, {7, 1}, {kClearOffset, 9}, {8, 0.7}},
         {{8, 0.7}, {9, 0.7}},
         1},
        {"switch pair takes the same value", {{16, 1}}, {{16, 1}, {17, 1}}, 1},
        {"switch pair from the right", {{53, 1}}, {{52, 1}, {53, 1}}, 1},
        {"second module pair", {{57, 0.25}}, {{56, 0.25}, {57, 0.25}}, 1},
        {"Link off changes only the one", {{7, 0}, {8, 0.7}}, {{8, 0.7}, {9, 0.5}}, 0},
        {"clamped partner, offset not recaptured",
         {{7, 0}, {8, 0.6}, {9, 0.5}, {7, 1}, {8, 0.05}, {8, 0.5}},
         {{8, 0.5}, {9, 0.4}},
         1},
        {"partner of NaN is 0", {{8, std::numeric_limits<double>::quiet_NaN()}}, {{8, 0}, {9, 0}}, 1},
        {"ids 0 to 7 are in no pair", {{2, 1}, {5, 1}}, {{1, 0}, {2, 1}, {5, 1}, {6, 0}}, 1},
        {"clearLinkOffset of an unpaired id does nothing",
         {{7, 0}, {8, 0.6}, {9, 0.5}, {7, 1}, {kClearOffset, 3}, {kClearOffset, 16}, {8, 0.9}},
         {{9, 0.8}},
         1},
    };
    for (const LinkCase& c : cases)
    {
        auto* linked = new RecordingController;
        ASSERT_EQ(linked->initialize(nullptr), kResultOk);
        for (const Step& s : c.steps)
        {
            if (s.id == kClearOffset)
                linked->clearLinkOffset(static_cast<ParamID>(s.value));
            else
                linked->setParamNormalized(static_cast<ParamID>(s.id), s.value);
        }
        for (const Expect& e : c.expected)
            EXPECT_NEAR(linked->getParamNormalized(static_cast<ParamID>(e.id)), e.value, 1e-12)
                << c.name << ", id " << e.id;
        EXPECT_EQ(linked->getLinkState(), c.linkState) << c.name;
        linked->release();
    }
}

TEST(ChannelLink, EveryPairAndNoOtherId)
{
    // Each id is set to 0.6 with Link off, its partner to 0.5, Link on (offset 0.1), then the id to
    // 0.9: a continuous partner follows to 0.8, a switch partner to 0.9, and no other id moves.
    const int continuous[][2] = {{8, 9},   {10, 11}, {12, 13}, {26, 27}, {28, 29},
                                 {30, 31}, {32, 33}, {36, 37}, {38, 39}, {44, 45},
                                 {46, 47}, {48, 49}, {50, 51}, {54, 55}, {56, 57}};
    const int switches[][2] = {{14, 15}, {16, 17}, {18, 19}, {20, 21}, {22, 23},
                               {24, 25}, {34, 35}, {40, 41}, {42, 43}, {52, 53}};
    int partner[58];
    double followed[58] = {};
    std::fill(std::begin(partner), std::end(partner), -1);
    for (const auto& pair : continuous)
    {
        partner[pair[0]] = pair[1], partner[pair[1]] = pair[0];
        followed[pair[0]] = followed[pair[1]] = 0.8;
    }
    for (const auto& pair : switches)
    {
        partner[pair[0]] = pair[1], partner[pair[1]] = pair[0];
        followed[pair[0]] = followed[pair[1]] = 0.9;
    }

    for (int id = 0; id < 58; ++id)
    {
        if (id == 7) continue; // Link itself
        auto* c = new RecordingController;
        ASSERT_EQ(c->initialize(nullptr), kResultOk);
        c->setParamNormalized(7, 0.0);
        c->setParamNormalized(static_cast<ParamID>(id), 0.6);
        if (partner[id] >= 0) c->setParamNormalized(static_cast<ParamID>(partner[id]), 0.5);
        c->setParamNormalized(7, 1.0);
        double before[58];
        for (int other = 0; other < 58; ++other)
            before[other] = c->getParamNormalized(static_cast<ParamID>(other));
        c->setParamNormalized(static_cast<ParamID>(id), 0.9);
        for (int other = 0; other < 58; ++other)
        {
            if (other == id) continue;
            const double expected = other == partner[id] ? followed[id] : before[other];
            EXPECT_NEAR(c->getParamNormalized(static_cast<ParamID>(other)), expected, 1e-12)
                << "set " << id << ", read " << other;
        }
        c->release();
    }
}

TEST_F(ControllerTest, MirrorReachesThePartnersProgramHostAndEditorsBeforeTheValueItself)
{
    auto* editor = new FakeEditor(controller);
    controller->editorAttached(editor);
    controller->recording = true;
    controller->setParamNormalized(28, 0.75);

    ASSERT_EQ(controller->calls.size(), 1u); // performEdit only for the partner; the caller reports its own
    EXPECT_EQ(controller->calls[0].what, "perform");
    EXPECT_EQ(controller->calls[0].id, 29u);
    EXPECT_EQ(controller->calls[0].value, 0.75);
    ASSERT_EQ(editor->updates.size(), 2u);
    EXPECT_EQ(editor->updates[0], std::make_pair(ParamID(29), 0.75));
    EXPECT_EQ(editor->updates[1], std::make_pair(ParamID(28), 0.75));
    EXPECT_EQ(controller->program(0).values[29], 0.75f);

    controller->editorRemoved(editor);
    editor->release();
}

TEST_F(ControllerTest, EditorListFansOutEveryIdAndForgetsRemovedEditors)
{
    auto* first = new FakeEditor(controller);
    auto* second = new FakeEditor(controller);
    controller->editorAttached(first);
    controller->editorAttached(second);
    EXPECT_EQ(controller->getOpenEditorCount(), 2);

    // Notices and the latency have no stored value but still reach every editor.
    EXPECT_EQ(controller->setParamNormalized(1002, 0.0), kResultOk);
    EXPECT_EQ(controller->setParamNormalized(59, 0.0027), kResultOk);
    for (FakeEditor* editor : {first, second})
    {
        ASSERT_EQ(editor->updates.size(), 2u);
        EXPECT_EQ(editor->updates[0], std::make_pair(ParamID(1002), 0.0));
        EXPECT_EQ(editor->updates[1], std::make_pair(ParamID(59), 0.0027));
    }

    controller->editorRemoved(first);
    controller->setParamNormalized(0, 0.0);
    EXPECT_EQ(first->updates.size(), 2u);
    EXPECT_EQ(second->updates.size(), 3u);

    // A view that is no editor of ours is ignored, and removing an unknown view does nothing.
    auto* plain = new EditorView(controller);
    controller->editorAttached(plain);
    controller->editorRemoved(first);
    EXPECT_EQ(controller->getOpenEditorCount(), 1);

    controller->terminate();
    EXPECT_EQ(controller->getOpenEditorCount(), 0);
    plain->release();
    first->release();
    second->release();
}

TEST_F(ControllerTest, ViewsUnitsAndComponentState)
{
    // The view comes from the factory the plug-in's entry installs, for exactly "editor"; no factory, no view.
    static EditController* askedBy = nullptr;
    static FakeEditor* made = nullptr;
    EXPECT_EQ(controller->createView("editor"), nullptr);
    TemplateController3::installViewFactory([](EditController* c) -> IPlugView* {
        askedBy = c;
        return made = new FakeEditor(c);
    });
    IPlugView* view = controller->createView("editor");
    EXPECT_EQ(askedBy, static_cast<EditController*>(controller));
    EXPECT_EQ(view, static_cast<IPlugView*>(made));
    askedBy = nullptr;
    EXPECT_EQ(controller->createView("Editor"), nullptr);
    EXPECT_EQ(controller->createView(nullptr), nullptr);
    EXPECT_EQ(askedBy, nullptr);
    TemplateController3::installViewFactory(nullptr);
    if (view) view->release();
    UnitID unit = 7;
    EXPECT_EQ(controller->getUnitByBus(MediaTypes::kAudio, BusDirections::kInput, 0, 0, unit), kResultOk);
    EXPECT_EQ(unit, 0);
    EXPECT_EQ(controller->setComponentState(nullptr), kResultOk);
}
