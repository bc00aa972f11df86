// The effect object: record, parameter queue, audio paths, host requests and bad input.
#include "EffectTestSupport.h"

#include <cmath>
#include <cstring>
#include <limits>

using tev::HostedEffect;
using tev::HostRequest;

namespace
{

using Delivered = std::vector<std::pair<int, float>>;

std::vector<std::pair<VstInt32, VstInt32>> requestsOf(const HostedEffect& host)
{
    std::vector<std::pair<VstInt32, VstInt32>> out;
    for (const HostRequest& r : host.requests())
        out.emplace_back(r.opcode, r.index);
    return out;
}

} // namespace

TEST(EffectRecord, InitialDelayFollowsTheSampleRate)
{
    HostedProbe probe;
    AEffect* record = probe.host->effect();
    EXPECT_EQ(record->initialDelay, 120);
    const struct
    {
        double rate;
        VstInt32 delay;
    } cases[] = {{96000, 96}, {192000, 0}, {44100, 120}, {88200, 96}, {176400, 0}, {22050, 120}};
    for (const auto& c : cases)
    {
        probe.host->setSampleRate(c.rate);
        EXPECT_EQ(record->initialDelay, c.delay) << c.rate;
        EXPECT_NE(record->flags & effFlagsNoSoundInStop, 0);
    }
    EXPECT_TRUE(probe.host->requestsOf(audioMasterIOChanged).empty()); // the host is not told
}

TEST(EffectQueue, WhatReachesTheProcessor)
{
    HostedProbe probe;
    ProbeEffect& fx = *probe.effect;
    // Construction's program selection is discarded: the processor keeps its own defaults.
    EXPECT_TRUE(fx.drainQueue().empty());

    const float nan = std::numeric_limits<float>::quiet_NaN();
    probe.host->setParameter(7, 0.0f); // Link off, so no partner is queued below
    fx.drainQueue();
    probe.host->setParameter(12, 0.2f);
    probe.host->setParameter(12, 0.7f); // only the last value of a slot is delivered
    probe.host->setParameter(8, 1.5f);  // both sides take the value held to 0..1
    probe.host->setParameter(59, 0.0027f);
    probe.host->setParameter(62, 0.5f);
    probe.host->setParameter(-3, 0.5f);
    probe.host->setParameter(20, -1.0f); // 0, not the queue's "nothing pending"
    probe.host->setParameter(21, 1.0f);
    probe.host->setParameter(21, nan); // changes neither side
    EXPECT_EQ(fx.drainQueue(), (Delivered{{8, 1.0f}, {12, 0.7f}, {20, 0.0f}, {21, 1.0f}, {59, 0.0027f}}));
    EXPECT_EQ(probe.host->getParameter(8), 1.0f);
    EXPECT_EQ(probe.host->getParameter(21), 1.0f);
    EXPECT_EQ(probe.host->getParameter(20), 0.0f);
    EXPECT_TRUE(fx.drainQueue().empty());

    // A process call drains: the next drain finds nothing.
    probe.host->setParameter(0, 0.0f);
    float left[32] = {};
    float right[32] = {};
    float* io[] = {left, right};
    probe.host->processReplacing(io, io, 32);
    EXPECT_TRUE(fx.drainQueue().empty());
}

// Whatever a host sends, the processor works with the value the host reads back. Two instances
// with one history: the first gets each wild value, the second what the first then reads back;
// their outputs must be the same bits, and finite. NaN leaves both sides as they were.
TEST(EffectQueue, WildValuesReachTheProcessorAsTheHostReadsThem)
{
    HostedProbe wild, mirror;
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), inf, -inf, 1e30f, -1e30f, -1.0f, 2.0f};
    float in[2][64], out[2][2][64];
    for (int i = 0; i < 64; ++i)
    {
        in[0][i] = 0.5f * std::sin(0.1f * static_cast<float>(i));
        in[1][i] = 0.5f * std::cos(0.07f * static_cast<float>(i));
    }
    auto processBoth = [&](const char* what, int id)
    {
        HostedProbe* probes[] = {&wild, &mirror};
        for (int k = 0; k < 2; ++k)
        {
            float l[64], r[64];
            std::memcpy(l, in[0], sizeof l);
            std::memcpy(r, in[1], sizeof r);
            float* inputs[] = {l, r};
            float* outputs[] = {out[k][0], out[k][1]};
            probes[k]->host->processReplacing(inputs, outputs, 64);
        }
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 64; ++i)
            {
                ASSERT_TRUE(std::isfinite(out[0][c][i])) << what << " id " << id << " sample " << i;
                ASSERT_EQ(std::memcmp(&out[0][c][i], &out[1][c][i], sizeof(float)), 0)
                    << what << " id " << id << " sample " << i;
            }
    };
    for (HostedProbe* p : {&wild, &mirror})
    {
        p->host->setSampleRate(44100.0);
        p->host->resume();
        // Every module in the chain, every band on, so that every id is heard.
        for (int id = 0; id < 58; ++id)
            p->host->setParameter(id, id == 1 || id == 2 || id == 4 ? 0.0f : 0.6f);
    }
    processBoth("start", -1);
    for (int id = 0; id < 58; ++id)
    {
        for (float value : values)
        {
            const float before = wild.host->getParameter(id);
            wild.host->setParameter(id, value);
            const float read = wild.host->getParameter(id);
            if (std::isnan(value))
                EXPECT_EQ(read, before) << id;
            else
            {
                EXPECT_EQ(read, value < 0.0f ? 0.0f : 1.0f) << id << " " << value;
                mirror.host->setParameter(id, read);
            }
            processBoth("wild value", id);
        }
        const float back = id == 1 || id == 2 || id == 4 ? 0.0f : 0.3f;
        wild.host->setParameter(id, back);
        mirror.host->setParameter(id, back);
        processBoth("back in range", id);
    }
}

TEST(EffectQueue, EditorEditsAndTheLinkPartnerAreQueued)
{
    HostedProbe probe;
    ProbeEffect& fx = *probe.effect;
    fx.performEdit(60, 0.25); // editor-only tag: queued, never sent to the host
    fx.performEdit(61, 0.5);
    fx.performEdit(62, 0.5);
    EXPECT_TRUE(probe.host->requests().empty());
    fx.setParamNormalized(28, 0.75); // the editor with Link on: 29 follows through performEdit
    EXPECT_EQ(fx.drainQueue(), (Delivered{{28, 0.75f}, {29, 0.75f}, {60, 0.25f}, {61, 0.5f}}));
    EXPECT_EQ(requestsOf(*probe.host), (std::vector<std::pair<VstInt32, VstInt32>>{
                                           {audioMasterAutomate, 29}, {audioMasterAutomate, 28}}));
    probe.host->setParameter(28, 0.25f); // the host's value: its own channel only
    EXPECT_EQ(fx.drainQueue(), (Delivered{{28, 0.25f}}));
    EXPECT_EQ(requestsOf(*probe.host).size(), 2u);
}

TEST(EffectRequests, EditorChangesGestureAndProgramNotices)
{
    HostedProbe probe;
    ProbeEffect& fx = *probe.effect;

    // A knob turn in the editor: setParamNormalized then performEdit.
    fx.setParamNormalized(3, 0.25);
    fx.performEdit(3, 0.25);
    auto automations = probe.host->requestsOf(audioMasterAutomate);
    ASSERT_EQ(automations.size(), 2u);
    for (const HostRequest& r : automations)
    {
        EXPECT_EQ(r.index, 3);
        EXPECT_EQ(r.opt, 0.25f);
    }
    probe.host->clearRequests();

    fx.beginEdit(3);
    fx.endEdit(3);
    fx.beginEdit(58);
    fx.endEdit(1000);
    EXPECT_EQ(requestsOf(*probe.host), (std::vector<std::pair<VstInt32, VstInt32>>{{audioMasterBeginEdit, 3},
                                                                                   {audioMasterEndEdit, 3}}));
    probe.host->clearRequests();

    // A host's rename reaches the program and, as notice 1002, the editors; the host hears nothing of it.
    probe.host->setProgramName("Bright");
    EXPECT_EQ(probe.host->getProgramName(), "Bright");
    EXPECT_TRUE(probe.host->requests().empty());
    // A name longer than the field loses the whole character the cut would split.
    probe.host->setProgramName("ABCDEFGHIJKLMNOPQRSTUV\xC3\xBC\xC3\xBC");
    EXPECT_EQ(probe.host->getProgramName(), "ABCDEFGHIJKLMNOPQRSTUV");
    probe.host->setProgramName("Bright");
    probe.host->clearRequests();

    // The host's program opcodes change nothing.
    probe.host->setProgram(5);
    EXPECT_EQ(probe.host->getProgram(), 0);
    EXPECT_EQ(fx.getCurrentProgram(), 0);

    // Selecting a program ends with the controller's Link restore and the effect's gesture.
    fx.selectProgram(3);
    auto requests = requestsOf(*probe.host);
    ASSERT_GE(requests.size(), 6u);
    const std::vector<std::pair<VstInt32, VstInt32>> tail(requests.end() - 6, requests.end());
    EXPECT_EQ(tail, (std::vector<std::pair<VstInt32, VstInt32>>{{audioMasterBeginEdit, 0},
                                                                {audioMasterEndEdit, 0},
                                                                {audioMasterAutomate, 7},
                                                                {audioMasterAutomate, 7},
                                                                {audioMasterBeginEdit, 0},
                                                                {audioMasterEndEdit, 0}}));
    EXPECT_EQ(probe.host->getProgramName(), "Vox");
}

// A host writing touch automation (Ardour in Touch) records only parameters inside a gesture: a drag
// on a linked knob brackets its partner's report in a gesture too, and the end matches the begin even
// when Link changes in between.
TEST(EffectRequests, LinkedDragGivesThePartnerItsOwnGesture)
{
    using Requests = std::vector<std::pair<VstInt32, VstInt32>>;
    HostedProbe probe;
    ProbeEffect& fx = *probe.effect;
    probe.host->clearRequests();

    fx.beginEdit(8);
    fx.setParamNormalized(8, 0.7); // the editor's change reports both channels
    fx.endEdit(8);
    EXPECT_EQ(requestsOf(*probe.host), (Requests{{audioMasterBeginEdit, 8},
                                                 {audioMasterBeginEdit, 9},
                                                 {audioMasterAutomate, 9},
                                                 {audioMasterAutomate, 8},
                                                 {audioMasterEndEdit, 9},
                                                 {audioMasterEndEdit, 8}}));
    probe.host->clearRequests();

    fx.beginEdit(9); // the right knob: its partner is the left one
    probe.host->setParameter(7, 0.0f);
    fx.endEdit(9);
    EXPECT_EQ(requestsOf(*probe.host), (Requests{{audioMasterBeginEdit, 9},
                                                 {audioMasterBeginEdit, 8},
                                                 {audioMasterEndEdit, 8},
                                                 {audioMasterEndEdit, 9}}));
    probe.host->clearRequests();

    fx.beginEdit(8); // Link off: its own gesture only
    fx.endEdit(8);
    fx.beginEdit(3); // no linked pair
    fx.endEdit(3);
    probe.host->setParameter(7, 1.0f);
    probe.host->clearRequests();
    fx.beginEdit(3);
    fx.endEdit(3);
    EXPECT_EQ(requestsOf(*probe.host), (Requests{{audioMasterBeginEdit, 3}, {audioMasterEndEdit, 3}}));
}

// The latency the idle reports and the program-bar notices are no host parameters: a host that maps
// automation indexes onto its own parameters must never receive them.
TEST(EffectRequests, OnlyHostParametersReachTheHostAsAutomation)
{
    HostedProbe probe;
    ProbeEffect& fx = *probe.effect;
    const std::vector<uint8_t> bank = probe.host->getChunk(false);
    probe.host->setSampleRate(96000);
    probe.host->clearRequests();

    for (int idle = 0; idle < 12; ++idle)
        probe.host->idleEditor();
    probe.host->setProgramName("Bright");
    probe.host->setChunk(bank.data(), bank.size(), false);
    fx.selectProgram(2);
    fx.setParamNormalized(1002, 0.0);
    fx.setParamNormalized(3, 0.5);

    int hostParameters = 0;
    for (const HostRequest& r : probe.host->requestsOf(audioMasterAutomate))
    {
        EXPECT_GE(r.index, 0);
        EXPECT_LT(r.index, TEVEffectWrapper::kNumParameters) << "automation for index " << r.index;
        ++hostParameters;
    }
    EXPECT_GT(hostParameters, 0) << "a program change and an edit are still automation";
}

TEST(EffectAudio, OutputArrangementChoosesTheStereoOrMonoPath)
{
    const struct
    {
        VstInt32 in;
        VstInt32 out;
        bool accepted;
        bool inputStereo;
        bool outputStereo;
    } cases[] = {
        {1, 1, true, false, false}, {1, 2, true, false, true}, {2, 2, true, true, true},
        {2, 1, false, true, true},  {0, 2, false, true, true}, {6, 6, false, true, true},
    };
    for (const auto& c : cases)
    {
        HostedProbe probe;
        VstSpeakerArrangement input = HostedEffect::makeArrangement(c.in);
        VstSpeakerArrangement output = HostedEffect::makeArrangement(c.out);
        EXPECT_EQ(probe.host->setSpeakerArrangement(input, output), c.accepted) << c.in << "x" << c.out;
        EXPECT_EQ(probe.effect->isInputStereo(), c.inputStereo) << c.in << "x" << c.out;
        EXPECT_EQ(probe.effect->isOutputStereo(), c.outputStereo) << c.in << "x" << c.out;

        // The mono path leaves the second output alone; the stereo path writes it.
        constexpr int frames = 64;
        float inL[frames], inR[frames], outL[frames], outR[frames];
        double dInL[frames], dInR[frames], dOutL[frames], dOutR[frames];
        for (int i = 0; i < frames; ++i)
        {
            inL[i] = inR[i] = 0.5f * std::sin(0.1f * i);
            dInL[i] = dInR[i] = inL[i];
            outL[i] = outR[i] = 7.0f;
            dOutL[i] = dOutR[i] = 7.0;
        }
        float* inputs[] = {inL, inR};
        float* outputs[] = {outL, outR};
        double* dInputs[] = {dInL, dInR};
        double* dOutputs[] = {dOutL, dOutR};
        probe.host->resume();
        probe.host->processReplacing(inputs, outputs, frames);
        probe.host->processDoubleReplacing(dInputs, dOutputs, frames);
        EXPECT_EQ(outR[frames - 1] == 7.0f, !c.outputStereo) << c.in << "x" << c.out;
        EXPECT_EQ(dOutR[frames - 1] == 7.0, !c.outputStereo) << c.in << "x" << c.out;
        EXPECT_NE(outL[frames - 1], 7.0f);
        EXPECT_NE(dOutL[frames - 1], 7.0);
    }
}

TEST(EffectParameters, PropertiesOfEveryIndex)
{
    enum Kind
    {
        kNone,
        kSwitch,
        kChannelMode,
        kGain,
        kHighPass
    };
    Kind kinds[62] = {}; // the band frequencies and 58 on have none
    for (int id : {0,  1,  2,  4,  5,  6,  7,  14, 15, 16, 17, 18, 19, 20,
                   21, 22, 23, 24, 25, 34, 35, 40, 41, 42, 43, 52, 53})
        kinds[id] = kSwitch;
    kinds[3] = kChannelMode;
    for (int id : {8, 9, 12, 13, 28, 29, 32, 33, 38, 39, 46, 47, 50, 51, 56, 57})
        kinds[id] = kGain;
    kinds[10] = kinds[11] = kHighPass;

    HostedProbe probe;
    const float eleventh = static_cast<float>(1.0 / 11.0);
    for (VstInt32 index = 0; index < 62; ++index)
    {
        SCOPED_TRACE(testing::Message() << "index " << index);
        VstParameterProperties p{};
        const bool answered = probe.host->getParameterProperties(index, p);
        ASSERT_EQ(answered, kinds[index] != kNone);
        if (!answered) continue;
        const bool isSwitch = kinds[index] == kSwitch;
        EXPECT_EQ(p.flags, kVstParameterUsesFloatStep | (isSwitch ? kVstParameterIsSwitch : 0));
        const float step = isSwitch                       ? 1.0f
                           : kinds[index] == kChannelMode ? 0.25f
                           : kinds[index] == kGain        ? 0.03125f
                                                          : eleventh;
        const float smallStep = kinds[index] == kGain ? 0.003125f : step;
        EXPECT_EQ(p.stepFloat, step);
        EXPECT_EQ(p.largeStepFloat, step);
        EXPECT_EQ(p.smallStepFloat, smallStep);
    }
}

TEST(EffectBadInput, EveryOpcodeSurvivesNullPointersAndWildIndices)
{
    HostedProbe probe;
    HostedEffect& host = *probe.host;
    for (VstInt32 opcode = 0; opcode <= 80; ++opcode)
    {
        if (opcode == effClose) continue;
        for (VstInt32 index : {-1, 24, 58, 62, 1000000})
            for (VstIntPtr value : {VstIntPtr(-1), VstIntPtr(0), VstIntPtr(1) << 30})
                host.dispatch(opcode, index, value, nullptr, std::numeric_limits<float>::quiet_NaN());
    }

    // Out-of-range indices with real buffers answer 0 or empty and write nothing they should not.
    char text[256];
    const struct
    {
        VstInt32 opcode;
        VstInt32 index;
    } emptyTexts[] = {{effGetParamName, -1},    {effGetParamName, 59},    {effGetParamDisplay, 58},
                      {effGetParamDisplay, 59}, {effGetParamDisplay, -1}, {effGetParamDisplay, 100}};
    for (const auto& c : emptyTexts)
    {
        std::memset(text, 'x', sizeof text);
        EXPECT_EQ(host.dispatch(c.opcode, c.index, 0, text), 0);
        EXPECT_STREQ(text, "") << c.opcode << "/" << c.index;
    }
    const struct
    {
        VstInt32 opcode;
        VstInt32 index;
    } refused[] = {{effGetProgramNameIndexed, 24},  {effGetProgramNameIndexed, -1},
                   {effGetInputProperties, 2},      {effGetInputProperties, -1},
                   {effGetOutputProperties, 2},     {effGetParameterProperties, 26},
                   {effGetParameterProperties, 58}, {effGetParameterProperties, -1},
                   {effCanBeAutomated, 58},         {effCanBeAutomated, -1}};
    for (const auto& c : refused)
    {
        std::memset(text, 'x', sizeof text);
        EXPECT_EQ(host.dispatch(c.opcode, c.index, 0, text), 0) << c.opcode << "/" << c.index;
        EXPECT_EQ(text[0], 'x') << c.opcode << "/" << c.index;
    }
    EXPECT_EQ(host.dispatch(effSetSpeakerArrangement, 0, 0, nullptr), 0);
    EXPECT_EQ(host.dispatch(effSetChunk, 0, 100, nullptr), -1);

    // setParameter and getParameter with wild values and indices.
    const float wild[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), 1e30f, -5.0f};
    for (VstInt32 index : {-100, -1, 0, 8, 58, 59, 61, 62, 1002, 1 << 30})
        for (float value : wild)
            host.setParameter(index, value);
    for (VstInt32 index : {-1, 58, 59, 60, 1 << 30})
        EXPECT_EQ(host.getParameter(index), 0.0f) << index;
    EXPECT_EQ(host.getParameter(0), 0.0f); // -5 clamps to 0
    EXPECT_EQ(host.getParameter(8), 0.0f); // the last wild value, -5
    float* none[] = {nullptr, nullptr};
    host.processReplacing(nullptr, nullptr, 64);
    host.processReplacing(none, none, 64);
    host.processDoubleReplacing(nullptr, nullptr, -5);
}
