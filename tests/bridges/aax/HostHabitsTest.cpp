// The AAX bridge under hosts with the answering habits real hosts have, on a linked pair with an
// offset, a gain, a stepped value, a switch and a state load: the posting settles within a few rounds
// once the edits stop, every later edit of the host's own reaches the core, and at rest the core holds
// what the host's copy holds.
#include "tests/bridges/HostHabitCases.h"
#include "tests/bridges/aax/BridgeTestSupport.h"

#include <cstring>
#include <thread>

using namespace bridgetest;
using namespace hosthabits;

namespace
{

constexpr AAX_CTypeID allChunk = AAX_FourCC('A', 'l', 'l', ' ');
constexpr float pairOffset = 0.1f; // the linked pair: 2 (left) minus 3 (right)
constexpr int gain = 0, toggle = 1, left = 2, right = 3;

std::vector<uint8_t> getAllChunk(AAX_IEffectParameters& parameters)
{
    uint32_t size = 0;
    EXPECT_EQ(parameters.GetChunkSize(allChunk, &size), AAX_SUCCESS);
    std::vector<char> memory(AAX_ChunkAllocationSize(size));
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(memory.data());
    EXPECT_EQ(parameters.GetChunk(allChunk, chunk), AAX_SUCCESS);
    return std::vector<uint8_t>(chunk->fData, chunk->fData + chunk->fSize);
}

void setAllChunk(AAX_IEffectParameters& parameters, const std::vector<uint8_t>& bytes)
{
    std::vector<char> memory(AAX_ChunkAllocationSize(bytes.size()));
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(memory.data());
    chunk->fSize = static_cast<int32_t>(bytes.size());
    std::memcpy(chunk->fData, bytes.data(), bytes.size());
    EXPECT_EQ(parameters.SetChunk(allChunk, chunk), AAX_SUCCESS);
}

// The user turns a knob in the core's editor: the core takes the value and, linked, moves the partner
// by the pair's offset; it reports the partner, then the value.
void userEdits(FakeCoreState* core, int index, float value)
{
    if (core->linked && (index == left || index == right))
    {
        const int partner = index == left ? right : left;
        const float moved = std::clamp(index == left ? value - pairOffset : value + pairOffset, 0.0f, 1.0f);
        core->params[core->program][partner] = moved;
        core->params[core->program][index] = value;
        coreAsks(audioMasterAutomate, partner, 0, moved);
        coreAsks(audioMasterAutomate, index, 0, value);
        return;
    }
    core->params[core->program][index] = value;
    coreAsks(audioMasterAutomate, index, 0, value);
}

// Rounds of answers until none is owed, parameters in a shuffled order; how many.
int settle(tev::AAXHostInstance& instance)
{
    return hosthabits::settle([&](uint32_t round) { return instance.deliverAnswers(tev::AnswerOrder::shuffled, SIZE_MAX, round); });
}

void expectAtRest(tev::AAXHostInstance& instance, FakeCoreState* core, const std::string& what)
{
    for (int index = 0; index < 4; ++index)
    {
        double copy = 0.0;
        if (!instance.lanes().copyOf(std::to_string(index), copy)) continue;
        EXPECT_EQ(core->params[core->program][index], static_cast<float>(copy)) << what << ": parameter " << index;
    }
}

struct Subject
{
    const char* name;
    int index;                    // the parameter edited (-1: a state load)
    std::vector<float> values;    // edited in turn in the core's editor
    std::vector<int> hostEdited;  // parameters the host's automation plays afterwards
};

const Subject subjects[] = {
    {"linked pair with an offset", left, drag(), {left, right}},
    {"gain", gain, drag(), {gain}},
    {"stepped", gain, {0.0f, 1 / 11.0f, 2 / 11.0f, 5 / 11.0f, 7 / 11.0f, 3 / 11.0f}, {gain}},
    {"switch", toggle, {0.0f, 1.0f, 0.0f, 1.0f, 0.5f, 0.0f}, {toggle}},
    {"state load", -1, {}, {gain, toggle, left, right}},
};

class AaxHostHabits : public testing::TestWithParam<HabitAndLink>
{
};

} // namespace

TEST_P(AaxHostHabits, PostsSettleHostEditsReachTheCoreAndTheCoreRestsAtTheHostsCopy)
{
    const HabitCase& habit = habitCases()[std::get<0>(GetParam())];
    const bool linked = std::get<1>(GetParam());
    for (const Subject& subject : subjects)
    {
        const std::string what = std::string(habit.name) + ", " + subject.name;
        auto instance = insert(configStereo);
        AAX_IEffectParameters& p = instance->parameters();
        FakeCoreState* core = fakeCore();
        core->linked = linked;
        instance->setAnsweringHabit(habitOf(habit));
        instance->answerSetRequests(true);
        // The pair apart by its offset, from the host's lanes.
        instance->hostEdit("2", 0.6);
        instance->hostEdit("3", 0.5);
        settle(*instance);

        // What the plug-in posts for the host to answer: the values the core had before, then edits.
        std::vector<std::pair<int, float>> posted;
        if (subject.index < 0)
        {
            const float values[2][4] = {{0.678f, 1.0f, 0.4f, 0.3f}, {0.125f, 0.0f, 0.9f, 0.85f}};
            std::vector<uint8_t> states[2];
            for (int s = 0; s < 2; ++s)
            {
                std::copy(values[s], values[s] + 4, core->params[core->program]);
                states[s] = getAllChunk(p);
            }
            for (int load = 0; load < 3; ++load)
            {
                setAllChunk(p, states[load % 2]);
                std::thread host([&] { instance->deliverAnswers(tev::AnswerOrder::shuffled, 3, 5); });
                host.join();
            }
            for (int index = 0; index < 4; ++index) posted.emplace_back(index, values[0][index]);
        }
        else
        {
            // The answers fall behind: one after each edit.
            uint32_t seed = 1;
            for (const float value : subject.values)
            {
                userEdits(core, subject.index, value);
                posted.emplace_back(subject.index, value);
                std::thread host([&] { instance->deliverAnswers(tev::AnswerOrder::shuffled, 1, seed++); });
                host.join();
            }
            if (linked && subject.index == left) posted.emplace_back(right, subject.values[1] - pairOffset);
        }
        EXPECT_LE(settle(*instance), 3) << what << ": the posting did not settle";
        expectAtRest(*instance, core, what + ", after the edits");

        // The host's automation plays afterwards, over values the plug-in posted (the returns a
        // record of posts would take for answers), and a touch released back to the lane's value.
        for (const int index : subject.hostEdited)
        {
            const std::string id = std::to_string(index);
            std::vector<float> postedHere;
            for (const auto& [postedIndex, value] : posted)
                if (postedIndex == index) postedHere.push_back(value);
            const float revisited = postedHere.empty() ? 0.3f : postedHere[std::min<size_t>(1, postedHere.size() - 1)];
            for (const float value : {0.7f, revisited, 0.7f, revisited})
            {
                instance->hostEdit(id, value);
                EXPECT_EQ(core->params[core->program][index], value) << what << ": host edit of " << index;
            }
        }
        EXPECT_LE(settle(*instance), 3) << what << ": the host's edits started posting";
        expectAtRest(*instance, core, what + ", after the host's edits");
        instance->answerSetRequests(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Habits, AaxHostHabits,
                         testing::Combine(testing::Range<size_t>(0, habitCases().size()), testing::Bool()),
                         habitAndLinkName);
