// The channel link: the host's values reach their own channel only; the editor's change moves both
// channels and reports both, and against a host that answers every automation request by setting that
// parameter at once, from inside the request (Audacity does), it settles, both values are held, and
// the host hears exactly what a host that does not answer hears.
#include "EffectTestSupport.h"

#include <cmath>
#include <functional>

using tev::HostedEffect;
using tev::HostRequest;

namespace
{

struct LinkedPair
{
    const char* name;
    int left;
    double leftValue; // before Link is set: the offset is left minus right
    double rightValue;
};

// Drive, output, a band gain, a band frequency and a switch pair.
const LinkedPair kPairs[] = {
    {"Drive", 8, 0.6, 0.5},  {"Output", 12, 0.55, 0.4}, {"LGain", 28, 0.7, 0.75},
    {"MFreq", 30, 0.3, 0.2}, {"Phase", 16, 0.0, 0.0},
};

bool isSwitch(const LinkedPair& pair)
{
    return pair.left == 16;
}

// Link off, the pair at its two values, Link on: the offset is captured.
void linkWithOffset(HostedEffect& host, const LinkedPair& pair)
{
    host.setParameter(7, 0.0f);
    host.setParameter(pair.left, static_cast<float>(pair.leftValue));
    host.setParameter(pair.left + 1, static_cast<float>(pair.rightValue));
    host.setParameter(7, 1.0f);
}

// One effect hosted silently and one by a host that answers automation; every step runs on both.
struct EchoPair
{
    EchoPair()
    {
        answering.host->answerAutomation(true);
        for (HostedProbe* probe : {&silent, &answering})
            probe->effect->drainQueue();
    }
    void run(const std::function<void(HostedProbe&)>& step)
    {
        for (HostedProbe* probe : {&silent, &answering})
        {
            probe->host->clearRequests();
            step(*probe);
        }
    }
    // The answering host settled within two nested setParameter calls and hears what the silent
    // host hears; both effects hold the same values and queue the same for the processor.
    void expectSettledAlike(const std::string& what)
    {
        SCOPED_TRACE(what);
        EXPECT_EQ(answering.host->refusedAnswers(), 0) << "the link never settled";
        EXPECT_LE(answering.host->deepestSetParameterNesting(), 2);
        const std::vector<HostRequest> heard = silent.host->requests();
        const std::vector<HostRequest> answered = answering.host->requests();
        ASSERT_EQ(answered.size(), heard.size());
        for (size_t i = 0; i < heard.size(); ++i)
        {
            EXPECT_EQ(answered[i].opcode, heard[i].opcode) << i;
            EXPECT_EQ(answered[i].index, heard[i].index) << i;
            EXPECT_EQ(answered[i].opt, heard[i].opt) << i;
        }
        for (int id = 0; id < 58; ++id)
            EXPECT_EQ(answering.host->getParameter(id), silent.host->getParameter(id)) << id;
        EXPECT_EQ(answering.effect->drainQueue(), silent.effect->drainQueue());
    }
    int automations(int index)
    {
        int n = 0;
        for (const HostRequest& r : answering.host->requestsOf(audioMasterAutomate))
            n += r.index == index;
        return n;
    }

    HostedProbe silent;
    HostedProbe answering;
};

// What the editor does for a knob turn or a click.
void editorSets(HostedProbe& p, int id, double value)
{
    p.effect->setParamNormalized(static_cast<Steinberg::Vst::ParamID>(id), value);
    p.effect->performEdit(static_cast<Steinberg::Vst::ParamID>(id), value);
}

} // namespace

TEST(LinkEcho, TheHostsValuesReachTheirOwnChannelOnly)
{
    // The host holds a lane per channel: with Link on, automation of both channels with values that
    // disagree with the offset plays each lane on its own channel, and nothing goes back to the host.
    for (const LinkedPair& pair : kPairs)
    {
        SCOPED_TRACE(pair.name);
        HostedProbe p;
        linkWithOffset(*p.host, pair);
        ASSERT_EQ(p.effect->getLinkState(), 1);
        p.effect->drainQueue();
        p.host->clearRequests();
        const float left = isSwitch(pair) ? 1.0f : 0.27f;
        const float right = isSwitch(pair) ? 0.0f : 0.83f;
        for (int cycle = 0; cycle < 3; ++cycle)
        {
            p.host->setParameter(pair.left, left);
            p.host->setParameter(pair.left + 1, right);
        }
        EXPECT_EQ(p.host->getParameter(pair.left), left);
        EXPECT_EQ(p.host->getParameter(pair.left + 1), right);
        EXPECT_TRUE(p.host->requestsOf(audioMasterAutomate).empty());
        EXPECT_EQ(p.effect->drainQueue(), (std::vector<std::pair<int, float>>{{pair.left, left}, {pair.left + 1, right}}));
    }
}

TEST(LinkEcho, EditorChangesMoveBothChannelsAndSettleOnEveryKindOfPair)
{
    for (const LinkedPair& pair : kPairs)
    {
        const double offset = pair.leftValue - pair.rightValue;
        const int right = pair.left + 1;
        struct Change
        {
            const char* source;
            int id;
            double value;
            double left, right; // expected afterwards
        };
        const Change changes[] = {
            // A switch partner takes the same value; a continuous one keeps the offset.
            {"editor sets the left", pair.left, isSwitch(pair) ? 1.0 : 0.35, isSwitch(pair) ? 1.0 : 0.35,
             isSwitch(pair) ? 1.0 : 0.35 - offset},
            {"editor sets the right", right, isSwitch(pair) ? 0.0 : 0.41, isSwitch(pair) ? 0.0 : 0.41 + offset,
             isSwitch(pair) ? 0.0 : 0.41},
            // The partner comes out clamped; the host's answer must not move the value that was set.
            {"editor sets the left to the edge", pair.left, isSwitch(pair) ? 1.0 : 0.05, isSwitch(pair) ? 1.0 : 0.05,
             isSwitch(pair) ? 1.0 : (offset > 0.05 ? 0.0 : 0.05 - offset)},
            {"editor sets the right to the edge", right, isSwitch(pair) ? 0.0 : 0.98,
             isSwitch(pair) ? 0.0 : (0.98 + offset > 1.0 ? 1.0 : 0.98 + offset), isSwitch(pair) ? 0.0 : 0.98},
        };
        EchoPair echo;
        echo.run([&](HostedProbe& p) { linkWithOffset(*p.host, pair); });
        echo.expectSettledAlike(std::string(pair.name) + ": linking");
        for (const Change& c : changes)
        {
            const std::string what = std::string(pair.name) + ": " + c.source;
            echo.run([&](HostedProbe& p) { editorSets(p, c.id, c.value); });
            echo.expectSettledAlike(what);
            EXPECT_NEAR(echo.answering.host->getParameter(pair.left), c.left, 1e-6) << what;
            EXPECT_NEAR(echo.answering.host->getParameter(right), c.right, 1e-6) << what;
            // Both channels are reported: the partner once, the value set twice (the editor's
            // setParamNormalized and its performEdit).
            const int partner = c.id == pair.left ? right : pair.left;
            EXPECT_EQ(echo.automations(partner), 1) << what;
            EXPECT_EQ(echo.automations(c.id), 2) << what;
        }
    }
}

TEST(LinkEcho, AValueThatComesBackUnchangedEndsTheMirror)
{
    EchoPair echo;
    echo.run([&](HostedProbe& p) { linkWithOffset(*p.host, kPairs[0]); });
    echo.run([&](HostedProbe& p) { editorSets(p, 8, 0.8); });
    echo.expectSettledAlike("first set");
    // The same value again: the partner already holds its value, so only the value set is reported,
    // and the processor still receives both.
    echo.run([&](HostedProbe& p) { editorSets(p, 8, 0.8); });
    echo.expectSettledAlike("same value again");
    EXPECT_EQ(echo.automations(9), 0);
    echo.run([&](HostedProbe& p) { p.effect->setParamNormalized(8, 0.8); });
    EXPECT_EQ(echo.answering.effect->drainQueue(),
              (std::vector<std::pair<int, float>>{{8, 0.8f}, {9, static_cast<float>(0.8 - 0.1)}}));
}

TEST(LinkEcho, ProgramAndChunkLoadsSettleAndKeepTheLoadedOffsets)
{
    for (const LinkedPair& pair : kPairs)
    {
        EchoPair echo;
        // Program 2 holds the pair at its two values with Link on.
        echo.run(
            [&](HostedProbe& p)
            {
                p.effect->selectProgram(2);
                linkWithOffset(*p.host, pair);
            });
        std::vector<uint8_t> chunk = echo.silent.host->getChunk(false);
        ASSERT_FALSE(chunk.empty());

        echo.run([&](HostedProbe& p) { p.effect->selectProgram(1); });
        echo.expectSettledAlike(std::string(pair.name) + ": another program");
        echo.run([&](HostedProbe& p) { p.effect->selectProgram(2); });
        echo.expectSettledAlike(std::string(pair.name) + ": program selected");
        EXPECT_EQ(echo.answering.host->getParameter(pair.left), static_cast<float>(pair.leftValue));
        EXPECT_EQ(echo.answering.host->getParameter(pair.left + 1), static_cast<float>(pair.rightValue));
        EXPECT_EQ(echo.answering.host->getParameter(7), 1.0f);

        echo.run(
            [&](HostedProbe& p)
            {
                p.effect->selectProgram(1);
                p.host->setChunk(chunk.data(), chunk.size(), false);
            });
        echo.expectSettledAlike(std::string(pair.name) + ": chunk loaded");
        EXPECT_EQ(echo.answering.effect->getCurrentProgram(), 2);
        EXPECT_EQ(echo.answering.host->getParameter(pair.left), static_cast<float>(pair.leftValue));
        EXPECT_EQ(echo.answering.host->getParameter(pair.left + 1), static_cast<float>(pair.rightValue));

        // The loaded offset holds for the next change.
        const float set = isSwitch(pair) ? 1.0f : 0.9f;
        echo.run([&](HostedProbe& p) { editorSets(p, pair.left, set); });
        echo.expectSettledAlike(std::string(pair.name) + ": set after the load");
        EXPECT_NEAR(echo.answering.host->getParameter(pair.left + 1),
                    isSwitch(pair) ? 1.0 : set - (pair.leftValue - pair.rightValue), 1e-6);
    }
}
