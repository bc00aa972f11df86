// The channel link against a host that answers every automation request by setting that parameter at
// once, from inside the request (Audacity does): each change settles, both values are held, and the
// host hears exactly what a host that does not answer hears.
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

} // namespace

TEST(LinkEcho, HostAndEditorChangesSettleOnEveryKindOfPair)
{
    for (const LinkedPair& pair : kPairs)
    {
        const double offset = pair.leftValue - pair.rightValue;
        const int right = pair.left + 1;
        struct Change
        {
            const char* source;
            bool fromEditor;
            int id;
            double value;
            double left, right; // expected afterwards
        };
        const Change changes[] = {
            // A switch partner takes the same value; a continuous one keeps the offset.
            {"host sets the left", false, pair.left, isSwitch(pair) ? 1.0 : 0.73, isSwitch(pair) ? 1.0 : 0.73,
             isSwitch(pair) ? 1.0 : 0.73 - offset},
            {"host sets the right", false, right, isSwitch(pair) ? 0.0 : 0.41,
             isSwitch(pair) ? 0.0 : 0.41 + offset, isSwitch(pair) ? 0.0 : 0.41},
            {"editor sets the left", true, pair.left, isSwitch(pair) ? 1.0 : 0.35,
             isSwitch(pair) ? 1.0 : 0.35, isSwitch(pair) ? 1.0 : 0.35 - offset},
            // The partner comes out clamped; its echo must not move the value that was set.
            {"host sets the left to the edge", false, pair.left, isSwitch(pair) ? 0.0 : 0.05,
             isSwitch(pair) ? 0.0 : 0.05, isSwitch(pair) ? 0.0 : (offset > 0.05 ? 0.0 : 0.05 - offset)},
            {"editor sets the right to the edge", true, right, isSwitch(pair) ? 1.0 : 0.98,
             isSwitch(pair) ? 1.0 : (0.98 + offset > 1.0 ? 1.0 : 0.98 + offset), isSwitch(pair) ? 1.0 : 0.98},
        };
        EchoPair echo;
        echo.run([&](HostedProbe& p) { linkWithOffset(*p.host, pair); });
        echo.expectSettledAlike(std::string(pair.name) + ": linking");
        for (const Change& c : changes)
        {
            const std::string what = std::string(pair.name) + ": " + c.source;
            echo.run(
                [&](HostedProbe& p)
                {
                    if (c.fromEditor)
                    {
                        // What the editor does for a knob turn or a click.
                        p.effect->setParamNormalized(static_cast<Steinberg::Vst::ParamID>(c.id), c.value);
                        p.effect->performEdit(static_cast<Steinberg::Vst::ParamID>(c.id), c.value);
                    }
                    else
                    {
                        p.host->setParameter(c.id, static_cast<float>(c.value));
                    }
                });
            echo.expectSettledAlike(what);
            EXPECT_NEAR(echo.answering.host->getParameter(pair.left), c.left, 1e-6) << what;
            EXPECT_NEAR(echo.answering.host->getParameter(right), c.right, 1e-6) << what;
            // The partner's change is reported once; the value set is reported by the editor only,
            // twice (its setParamNormalized and its performEdit).
            const int partner = c.id == pair.left ? right : pair.left;
            EXPECT_EQ(echo.automations(partner), 1) << what;
            EXPECT_EQ(echo.automations(c.id), c.fromEditor ? 2 : 0) << what;
        }
    }
}

TEST(LinkEcho, AValueThatComesBackUnchangedEndsTheMirror)
{
    EchoPair echo;
    echo.run([&](HostedProbe& p) { linkWithOffset(*p.host, kPairs[0]); });
    echo.run([&](HostedProbe& p) { p.host->setParameter(8, 0.8f); });
    echo.expectSettledAlike("first set");
    // The same value again: the partner already holds its value, so the host hears nothing, and the
    // processor still receives both.
    echo.run([&](HostedProbe& p) { p.host->setParameter(8, 0.8f); });
    echo.expectSettledAlike("same value again");
    EXPECT_TRUE(echo.answering.host->requests().empty());
    echo.run([&](HostedProbe& p) { p.host->setParameter(8, 0.8f); });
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
        echo.run([&](HostedProbe& p) { p.host->setParameter(pair.left, set); });
        echo.expectSettledAlike(std::string(pair.name) + ": set after the load");
        EXPECT_NEAR(echo.answering.host->getParameter(pair.left + 1),
                    isSwitch(pair) ? 1.0 : set - (pair.leftValue - pair.rightValue), 1e-6);
    }
}
