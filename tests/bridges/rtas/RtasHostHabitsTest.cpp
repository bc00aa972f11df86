// The RTAS bridge under hosts with the answering habits real hosts have, on a linked pair with an
// offset, a gain, a stepped control, a switch and a state load: the posting settles within a few
// rounds once the edits stop, every later edit of the host's own reaches the core, and at rest the
// core holds what the host's copy holds.
#include "bridges/rtas/CPluginWrapper.h"
#include "platform/rtas/CPluginControl.h"
#include "platform/rtas/host/RtasHostLanes.h"
#include "tests/bridges/HostHabitCases.h"
#include "tests/bridges/rtas/ScriptedCoreFixture.h"

#include <algorithm>
#include <cstring>
#include <thread>

using namespace hosthabits;

namespace
{

constexpr float pairOffset = 0.1f; // the linked pair: 4 (left) minus 5 (right)
constexpr int gain = 0, toggle = 1, stepped = 3, left = 4, right = 5;

int32_t controlOf(float value)
{
    return CPluginControl::controlFromRange(value, 0.0, 1.0);
}

struct Subject
{
    const char* name;
    int index;                   // the core parameter edited (-1: a state load)
    std::vector<float> values;   // edited in turn in the core's editor
    std::vector<int> hostEdited; // parameters the host's automation plays afterwards
};

const Subject subjects[] = {
    {"linked pair with an offset", left, drag(), {left, right}},
    {"gain", gain, drag(), {gain}},
    {"stepped", stepped, {0.0f, 0.5f, 1.0f, 0.5f, 0.0f}, {stepped}},
    {"switch", toggle, {0.0f, 1.0f, 0.0f, 1.0f, 0.5f, 0.0f}, {toggle}},
    {"state load", -1, {}, {gain, toggle, left, right}},
};

class RtasHostHabits : public ScriptedCoreTest, public testing::WithParamInterface<HabitAndLink>
{
  protected:
    // The user turns a knob in the core's editor: the core takes the value and, linked, moves the
    // partner by the pair's offset; it reports the partner, then the value.
    void userEdits(AEffect* record, bool linked, int index, float value)
    {
        if (linked && (index == left || index == right))
        {
            const int partner = index == left ? right : left;
            const float moved = std::clamp(index == left ? value - pairOffset : value + pairOffset, 0.0f, 1.0f);
            core->params[partner] = moved;
            core->params[index] = value;
            core->host(record, audioMasterAutomate, partner, 0, nullptr, moved);
            core->host(record, audioMasterAutomate, index, 0, nullptr, value);
            return;
        }
        core->params[index] = value;
        core->host(record, audioMasterAutomate, index, 0, nullptr, value);
    }

    // Rounds of answers until none is owed, controls in a shuffled order; how many.
    static int settle(RtasHostLanes& lanes)
    {
        return hosthabits::settle([&](uint32_t round) { return lanes.deliver(tev::AnswerOrder::shuffled, SIZE_MAX, round); });
    }

    void expectAtRest(CWrapperRTASProcess* p, RtasHostLanes& lanes, const std::string& what)
    {
        for (int index = 0; index < core->numParams; ++index)
        {
            int32_t copy = 0;
            if (!lanes.copyOf(index + 2, copy)) continue;
            EXPECT_EQ(p->controlValue(index + 2), copy) << what << ": control of parameter " << index;
            EXPECT_NEAR(core->params[index], CPluginControl::rangeFromControl(copy, 0.0, 1.0), 1e-6)
                << what << ": parameter " << index;
        }
    }
};

} // namespace

TEST_P(RtasHostHabits, PostsSettleHostEditsReachTheCoreAndTheCoreRestsAtTheHostsCopy)
{
    const HabitCase& habit = habitCases()[std::get<0>(GetParam())];
    const bool linked = std::get<1>(GetParam());
    for (const Subject& subject : subjects)
    {
        const std::string what = std::string(habit.name) + ", " + subject.name;
        core->numParams = 6;
        std::strcpy(core->names[4], "DriveL");
        std::strcpy(core->names[5], "DriveR");
        core->display[4] = core->display[5] = displayLinear;
        auto* p = create<CWrapperRTASProcess>(2);
        AEffect* record = p->getCoreHost()->core();
        RtasHostLanes lanes(*p);
        lanes.setHabit(habitOf(habit));
        lanes.collect(); // what the set-up posted
        lanes.answer(true);
        lanes.hostEdit(left + 2, controlOf(0.6f));
        lanes.hostEdit(right + 2, controlOf(0.5f));
        settle(lanes);

        std::vector<std::pair<int, float>> posted;
        if (subject.index < 0)
        {
            const OSType all = rtasFourCC('A', 'l', 'l', ' ');
            const float values[2][6] = {{0.678f, 1.0f, 0.0f, 0.5f, 0.4f, 0.3f}, {0.125f, 0.0f, 0.0f, 1.0f, 0.9f, 0.85f}};
            std::vector<uint8_t> states[2];
            for (int s = 0; s < 2; ++s)
            {
                std::copy(values[s], values[s] + 6, core->params);
                states[s].resize(static_cast<size_t>(p->chunkSize(all)) + 8);
                ASSERT_EQ(p->getChunk(all, reinterpret_cast<SFicPlugInChunk*>(states[s].data())), noErr) << what;
            }
            for (int load = 0; load < 3; ++load)
            {
                ASSERT_EQ(p->setChunk(all, reinterpret_cast<SFicPlugInChunk*>(states[load % 2].data())), noErr);
                core->host(record, audioMasterUpdateDisplay, 0, 0, nullptr, 0.0f); // as the core does after a load
                std::thread host([&] { lanes.deliver(tev::AnswerOrder::shuffled, 3, 5); });
                host.join();
            }
            for (int index = 0; index < 6; ++index) posted.emplace_back(index, values[0][index]);
        }
        else
        {
            uint32_t seed = 1;
            for (const float value : subject.values)
            {
                userEdits(record, linked, subject.index, value);
                posted.emplace_back(subject.index, value);
                std::thread host([&] { lanes.deliver(tev::AnswerOrder::shuffled, 1, seed++); });
                host.join();
            }
            if (linked && subject.index == left) posted.emplace_back(right, subject.values[1] - pairOffset);
        }
        EXPECT_LE(settle(lanes), 3) << what << ": the posting did not settle";
        expectAtRest(p, lanes, what + ", after the edits");

        for (const int index : subject.hostEdited)
        {
            std::vector<float> postedHere;
            for (const auto& [postedIndex, value] : posted)
                if (postedIndex == index) postedHere.push_back(value);
            const float revisited = postedHere.empty() ? 0.3f : postedHere[std::min<size_t>(1, postedHere.size() - 1)];
            for (const float value : {0.7f, revisited, 0.7f, revisited})
            {
                lanes.hostEdit(index + 2, controlOf(value));
                EXPECT_NEAR(core->params[index], value, 1e-6) << what << ": host edit of " << index;
            }
        }
        EXPECT_LE(settle(lanes), 3) << what << ": the host's edits started posting";
        expectAtRest(p, lanes, what + ", after the host's edits");
        processes.pop_back();
        p->release();
    }
}

INSTANTIATE_TEST_SUITE_P(Habits, RtasHostHabits,
                         testing::Combine(testing::Range<size_t>(0, habitCases().size()), testing::Bool()),
                         habitAndLinkName);
