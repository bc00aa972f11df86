// The RTAS bridge against the scripted core: its core host, controls, processes and group.
#include "bridges/rtas/CPluginControl_VST_Learn.h"
#include "bridges/rtas/CPluginControl_VST_linear.h"
#include "bridges/rtas/CPluginWrapper.h"
#include "bridges/rtas/CTEVPluginControl_Learn.h"
#include "bridges/rtas/ParameterOverrideTable.h"
#include "platform/rtas/CPluginControl_Linear.h"
#include "platform/rtas/CPluginControl_OnOff.h"
#include "tests/bridges/rtas/ScriptedCoreFixture.h"

#include <cstring>

namespace
{

audioMasterCallback callback()
{
    return rtasEdition().hostCallback;
}

std::string text(const IRtasControl& control, int32_t value)
{
    char out[64] = {};
    control.valueString(out, 31, value);
    return out;
}

} // namespace

using CoreHostTest = ScriptedCoreTest;

TEST_F(CoreHostTest, EditorSizeFollowsTheCoresRectangleOrOneRowPerSixParameters)
{
    struct Case
    {
        int flags;
        int params;
        int width, height;
    } cases[] = {{0, 8, 480, 120},
                 {0, 6, 480, 60},
                 {0, 1, 480, 60},
                 {0, 0, 480, 60},
                 {effFlagsHasEditor, 4, 600, 300}};
    for (const Case& c : cases)
    {
        core->flags = effFlagsCanReplacing | c.flags;
        core->numParams = c.params;
        CPluginWrapper wrapper(nullptr, callback());
        ASSERT_TRUE(wrapper.loadCoreLibrary(SCRIPTED_CORE));
        int32_t width = -1, height = -1;
        wrapper.getEditorSize(&width, &height);
        EXPECT_EQ(width, c.width) << c.params;
        EXPECT_EQ(height, c.height) << c.params;
    }
    CPluginWrapper empty(nullptr, callback());
    int32_t width = -1, height = -1;
    empty.getEditorSize(&width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

TEST_F(CoreHostTest, AnAutomationOutsideZeroToOneLocksTheParameterForGood)
{
    CPluginWrapper wrapper(nullptr, callback());
    ASSERT_TRUE(wrapper.loadCoreLibrary(SCRIPTED_CORE));
    AEffect* record = wrapper.core();
    core->host(record, audioMasterAutomate, 1, 0, nullptr, 1.0f); // in range: no lock
    EXPECT_FALSE(wrapper.isLocked(1));
    core->host(record, audioMasterAutomate, 1, 0, nullptr, 1.5f);
    EXPECT_TRUE(wrapper.isLocked(1));
    wrapper.setParameter(1, 0.75f);
    EXPECT_EQ(core->params[1], 0.0f);
    wrapper.setParameterRaw(1, 0.75f);
    EXPECT_EQ(core->params[1], 0.75f);
    // An unchanged value never reaches the core.
    const int calls = core->setParameterCalls;
    wrapper.setParameter(0, core->params[0]);
    EXPECT_EQ(core->setParameterCalls, calls);
    wrapper.setParameter(0, 0.25f);
    EXPECT_EQ(core->setParameterCalls, calls + 1);
}

TEST_F(CoreHostTest, MidiBeyond1024EventsPerBlockIsDropped)
{
    CPluginWrapper wrapper(nullptr, callback());
    ASSERT_TRUE(wrapper.loadCoreLibrary(SCRIPTED_CORE));
    for (int i = 0; i < 1025; ++i)
        wrapper.addMidiEvent(0x90, 60, 100, 0, i % 64);
    float buffer[4][64] = {};
    float* in[4] = {buffer[0], buffer[1], buffer[2], buffer[2]};
    float* out[2] = {buffer[3], buffer[3]};
    wrapper.processBlock(in, out, 64, nullptr);
    EXPECT_EQ(core->midiEventsDelivered, 1024);
    wrapper.processBlock(in, out, 64, nullptr); // nothing left over for the next block
    EXPECT_EQ(core->midiEventsDelivered, 1024);
}

TEST_F(CoreHostTest, SampleRatesOutside15000To200000BecomeAnIntegral44100)
{
    const struct
    {
        float rate;
        float expected;
    } cases[] = {{8000.0f, 44100.0f},  {14999.0f, 44100.0f},   {15000.0f, 15000.0f},
                 {96000.5f, 96000.5f}, {200000.0f, 200000.0f}, {200001.0f, 44100.0f}};
    CPluginWrapper wrapper(nullptr, callback());
    ASSERT_TRUE(wrapper.loadCoreLibrary(SCRIPTED_CORE));
    for (const auto& c : cases)
    {
        wrapper.setCoreSampleRate(c.rate);
        EXPECT_EQ(core->lastRate, c.expected) << c.rate;
        EXPECT_EQ(wrapper.getTimeInfo()->sampleRate, c.expected) << c.rate;
        EXPECT_EQ(core->host(wrapper.core(), audioMasterGetSampleRate, 0, 0, nullptr, 0.0f),
                  static_cast<VstIntPtr>(c.expected))
            << c.rate;
    }
}

TEST_F(CoreHostTest, WithoutAUsableCoreEverythingAnswersNeutrally)
{
    struct Case
    {
        const char* file;
        bool badMagic;
        bool noDispatcher;
        size_t messages;
    } cases[] = {{"no such core.so", false, false, 1},
                 {SCRIPTED_CORE, true, false, 0},
                 {SCRIPTED_CORE, false, true, 0}};
    for (const Case& c : cases)
    {
        messages.clear();
        core->badMagic = c.badMagic;
        core->noDispatcher = c.noDispatcher;
        CPluginWrapper wrapper(nullptr, callback());
        EXPECT_FALSE(wrapper.loadCoreLibrary(c.file));
        ASSERT_EQ(messages.size(), c.messages) << c.file;
        if (c.messages == 1)
        {
            EXPECT_EQ(messages[0], "Plug-in core lib failed to load.");
        }
        EXPECT_EQ(wrapper.core(), nullptr);
        EXPECT_EQ(wrapper.getNumParameters(), 0);
        EXPECT_EQ(wrapper.getCoreLatency(), 0);
        int32_t size = 0;
        wrapper.getStateSize(&size);
        EXPECT_EQ(size, 8);
        float buffer[64] = {};
        float* in[4] = {buffer, buffer, buffer, buffer};
        wrapper.processBlock(in, in, 64, nullptr);
    }
}

TEST_F(CoreHostTest, TheTransportReachesTheCoresTimeInformation)
{
    CPluginWrapper wrapper(nullptr, callback());
    ASSERT_TRUE(wrapper.loadCoreLibrary(SCRIPTED_CORE));
    float buffer[64] = {};
    float* in[4] = {buffer, buffer, buffer, buffer};
    const RtasTransportState playing{97.5, true, 960000 * 3 + 480000};
    wrapper.processBlock(in, in, 64, &playing);
    EXPECT_EQ(core->blockTempo, 97.5);
    EXPECT_EQ(core->blockPpq, 3.5);
    EXPECT_EQ(core->blockFlags & (kVstTransportChanged | kVstTransportPlaying),
              kVstTransportChanged | kVstTransportPlaying);
    wrapper.processBlock(in, in, 64, &playing);
    EXPECT_EQ(core->blockFlags & (kVstTransportChanged | kVstTransportPlaying), kVstTransportPlaying);
    wrapper.processBlock(in, in, 64, nullptr); // no record: the last state stays
    EXPECT_EQ(core->blockTempo, 97.5);
    const RtasTransportState stopped{97.5, false, 0};
    wrapper.processBlock(in, in, 64, &stopped);
    EXPECT_EQ(core->blockFlags & (kVstTransportChanged | kVstTransportPlaying), kVstTransportChanged);
}

using ControlTest = ScriptedCoreTest;

TEST_F(ControlTest, LearnedTextsMarkInfinityCutAtEightAndShowPlainNumbersFormatted)
{
    struct Case
    {
        const char* core;
        const char* learned;    // CPluginControl_VST_Learn
        const char* shown;      // its value text
        const char* tevLearned; // CTEVPluginControl_Learn
    } cases[] = {
        {"-\x88 dB", "-oo dB", "-oo dB", "-\x88 dB"},
        {"12{34", "12oo dB", "12oo dB", "12{34"},
        {"a~b", "aoo dB", "aoo dB", "a~b"},
        {"123456789012", "12345678", "12345678.00 dB", "12345678"},
        {"12.5", "12.5", "12.50 dB", "12.5"},
        {"12.5 dB", "12.5 dB", "12.5 dB", "12.5 dB"},
        {"Side", "Side", "Side", "Side"},
    };
    core->numParams = 1;
    core->display[0] = displayLiteral;
    for (const Case& c : cases)
    {
        std::strcpy(core->literal[0], c.core);
        CPluginWrapper wrapper(nullptr, callback());
        ASSERT_TRUE(wrapper.loadCoreLibrary(SCRIPTED_CORE));
        CPluginControl_VST_Learn learned(2, "0: P\nP\nP\n", 0.0, 1.0, 0.01, 0.5, true, &kDecimalUnitPrefixes);
        learned.learnParameterTexts(&wrapper);
        CTEVPluginControl_Learn tev(2, "0: P\nP\nP\n", 0.0, 1.0, 0.01, 0.5, true, &kDecimalUnitPrefixes);
        tev.learnParameterTexts(&wrapper);
        EXPECT_STREQ(learned.texts().text(37), c.learned) << c.core;
        EXPECT_EQ(text(learned, learned.GetValue()), c.shown) << c.core;
        EXPECT_EQ(text(tev, tev.GetValue()), std::string(c.tevLearned).substr(0, 8)) << c.core;
    }
}

TEST_F(ControlTest, ValueTextsPickTheirPositionTruncatedOrRounded)
{
    core->numParams = 1;
    CPluginWrapper wrapper(nullptr, callback());
    ASSERT_TRUE(wrapper.loadCoreLibrary(SCRIPTED_CORE));
    core->label[0] = '\0';
    CPluginControl_VST_Learn learned(2, "n", 0.0, 1.0, 0.01, 0.5, true, &kDecimalUnitPrefixes);
    learned.learnParameterTexts(&wrapper);
    CTEVPluginControl_Learn tev(2, "n", 0.0, 1.0, 0.01, 0.5, true, &kDecimalUnitPrefixes);
    tev.learnParameterTexts(&wrapper);
    EXPECT_EQ(learned.GetNumSteps(), 101);
    EXPECT_EQ(core->params[0], 0.5f); // the sweep put the value back
    const int32_t half = CPluginControl::controlFromRange(0.5, 0.0, 1.0);
    // Entry 50 is "0.00", entry 49 "-0.32".
    EXPECT_EQ(text(learned, half), "0.00");
    EXPECT_EQ(text(tev, half), "0.00");
    EXPECT_EQ(text(learned, half - 1000), "-0.32");
    EXPECT_EQ(text(tev, half - 1000), "0.00");
}

TEST(LinearControl, StepsAndDisplayedRange)
{
    CPluginControl_VST_linear flat(2, "n", 5.0, 5.0, 0.01, 0.5, true, "", &kDecimalUnitPrefixes);
    EXPECT_EQ(flat.GetNumSteps(), 100);
    EXPECT_EQ(text(flat, INT32_MAX), "1.00");
    EXPECT_EQ(text(flat, INT32_MIN), "0.00");
    CPluginControl_VST_linear gain(2, "n", -16.0, 16.0, 0.01, 0.5, true, "dB", &kDecimalUnitPrefixes);
    EXPECT_EQ(text(gain, CPluginControl::controlFromRange(0.75, 0.0, 1.0)), "8.00 dB");
    EXPECT_EQ(text(gain, INT32_MAX), "16.00 dB");
}

using ProcessTest = ScriptedCoreTest;

TEST_F(ProcessTest, ProbingChoosesLinearTwoStateOrLearnedAndRestoresEveryValue)
{
    core->numParams = 5;
    core->display[4] = displayLinear;
    std::strcpy(core->names[4], "LFreqL2");
    core->params[1] = 0.75f;
    const std::vector<float> before(core->params, core->params + 5);
    auto* p = create<CWrapperRTASProcess>(2);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->numControls(), 6);
    EXPECT_STREQ(p->control(1)->names(), "Master Bypass\nMstr Byp\nMBYP");
    auto* linear = dynamic_cast<CPluginControl_VST_linear*>(p->GetControl(2));
    ASSERT_NE(linear, nullptr);
    EXPECT_EQ(linear->displayedMinimum(), -16.0);
    EXPECT_EQ(linear->displayedMaximum(), 16.0);
    EXPECT_STREQ(linear->names(), "0: OutputL\nOutpu\nOut\n");
    auto* onOff = dynamic_cast<CPluginControl_OnOff*>(p->GetControl(3));
    ASSERT_NE(onOff, nullptr);
    EXPECT_EQ(onOff->onString(), "On");
    EXPECT_EQ(onOff->offString(), "Off");
    EXPECT_EQ(onOff->GetValue(), onOff->GetDefaultValue());
    EXPECT_TRUE(onOff->IsOn(onOff->GetValue()));                                   // 0.75 rounds to on
    EXPECT_NE(dynamic_cast<CPluginControl_VST_Learn*>(p->GetControl(4)), nullptr); // Off Off Off On
    EXPECT_NE(dynamic_cast<CPluginControl_VST_Learn*>(p->GetControl(5)), nullptr); // words read as 0
    EXPECT_STREQ(p->control(5)->names(), "3: MS\nMS\nMS\n");
    EXPECT_EQ(std::vector<float>(core->params, core->params + 5), before);
}

TEST_F(ProcessTest, OverrideEntriesChooseTheControlWithoutProbing)
{
    // Parameter 3 shows words; entries of kinds 0, 2 and 3 take it as told.
    struct Case
    {
        int32_t kind;
        const char* controlKind;
        int32_t steps;
        const char* textAtOne;
    } cases[] = {{0, "linear", 11, "1.0"}, {2, "learned, stepped", 11, "Side"}, {3, "two-state", 2, "On"},
                 {99, "learned", 101, "Side"}};
    const ParameterOverride saved = parameterOverrideTable[3];
    for (const Case& c : cases)
    {
        parameterOverrideTable[3] = ParameterOverride{};
        parameterOverrideTable[3].kind = c.kind;
        parameterOverrideTable[3].step = 0.1;
        parameterOverrideTable[3].precision = 1.0;
        auto* p = create<CWrapperRTASProcess>(2);
        const IRtasControl* control = p->control(5);
        EXPECT_STREQ(control->kind(), c.controlKind) << c.kind;
        EXPECT_EQ(control->numSteps(), c.steps) << c.kind;
        EXPECT_EQ(text(*control, INT32_MAX), c.textAtOne) << c.kind;
    }
    parameterOverrideTable[3] = saved;
}

TEST_F(ProcessTest, TheHostsQuantumOr32)
{
    struct Case
    {
        int32_t gestalt;
        bool entry;
        int32_t quantum;
        int32_t expected;
    } cases[] = {{1, true, 256, 256}, {0, true, 256, 32}, {1, false, 256, 32},
                 {1, true, 0, 32},    {1, true, -5, 32},  {1, true, 100000, 65536}};
    for (const Case& c : cases)
    {
        host.settings().gestaltQuantumAnswer = c.gestalt;
        host.settings().hasQuantumEntry = c.entry;
        host.settings().maximumQuantum = c.quantum;
        host.apply();
        auto* p = create<CWrapperRTASProcess>(2);
        EXPECT_EQ(p->getBlockSizeUsed(), c.expected) << c.quantum;
    }
}

TEST_F(ProcessTest, AHostBlockOf1000RunsTheCoreInQuantaOf256)
{
    auto* p = create<CWrapperRTASProcess>(2);
    std::vector<float> in0(1000, 0.25f), in1(1000, -0.25f), out0(1000), out1(1000);
    p->setInputSignal(0, in0.data(), 1000);
    p->setInputSignal(1, in1.data(), 1000);
    p->setOutputSignal(0, out0.data());
    p->setOutputSignal(1, out1.data());
    core->processCalls = 0;
    EXPECT_EQ(p->render(), 1000);
    ASSERT_EQ(core->processCalls, 4);
    EXPECT_EQ(std::vector<int>(core->processFrames, core->processFrames + 4),
              (std::vector<int>{256, 256, 256, 232}));
    EXPECT_EQ(core->lastSideChain, 0.0f); // no side chain: zeros on the core's inputs 2 and 3
    EXPECT_EQ(core->lastInputs[2], core->lastInputs[3]);
    EXPECT_EQ(p->inputCount(0), 0);
    EXPECT_EQ(p->outputCount(1), 1000);
}

TEST_F(ProcessTest, MonoInStereoOutFeedsOneBufferToBothCoreInputs)
{
    auto* p = create<CWrapperRTASProcess>(1);
    std::vector<float> in(300), out0(300), out1(300);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<float>(i);
    p->setInputSignal(0, in.data(), 300);
    p->setOutputSignal(0, out0.data());
    p->setOutputSignal(1, out1.data());
    p->render();
    EXPECT_EQ(core->lastInputs[0], core->lastInputs[1]);
    EXPECT_NE(core->lastOutputs[0], core->lastOutputs[1]);
    for (size_t i = 120; i < 300; ++i)
    {
        ASSERT_EQ(out0[i], static_cast<float>(i - 120));
        ASSERT_EQ(out1[i], static_cast<float>(i - 120));
    }
}

// The core delays by 120 samples, as the bypass does: a ramp comes out as the same ramp 120 samples
// later whether the bypass is on, off or switched between host blocks.
TEST_F(ProcessTest, TheBypassKeepsTheLatencyAcrossBlocksWithNoGapOrRepeat)
{
    struct Case
    {
        int32_t block;
        int32_t switchAt; // the host block index from which the bypass is on (-1 never, 0 always)
    } cases[] = {{100, 0}, {100, 3}, {1000, 1}, {37, 5}, {64, -1}};
    for (const Case& c : cases)
    {
        auto* p = create<CWrapperRTASProcess>(2);
        const int32_t total = 3000;
        std::vector<float> in0(total), in1(total), out0(total), out1(total);
        for (int32_t i = 0; i < total; ++i)
        {
            in0[i] = static_cast<float>(i + 1);
            in1[i] = -static_cast<float>(i + 1);
        }
        for (int32_t start = 0, n = 0; start < total; start += c.block, ++n)
        {
            if (n == c.switchAt) p->hostSetControlValue(p->masterBypassIndex(), INT32_MAX);
            const int32_t count = std::min(c.block, total - start);
            p->setInputSignal(0, in0.data() + start, count);
            p->setInputSignal(1, in1.data() + start, count);
            p->setOutputSignal(0, out0.data() + start);
            p->setOutputSignal(1, out1.data() + start);
            ASSERT_EQ(p->render(), count);
        }
        for (int32_t i = 0; i < total; ++i)
        {
            const float expected = i < 120 ? 0.0f : static_cast<float>(i - 119);
            ASSERT_EQ(out0[i], expected) << "block " << c.block << ", sample " << i;
            ASSERT_EQ(out1[i], -expected) << "block " << c.block << ", sample " << i;
        }
    }
}

TEST_F(ProcessTest, AudioSuitePassesPreRollOnceAndMapPositionsBehindByTheLatency)
{
    auto* p = create<CWrapperASPProcess>(4);
    std::vector<float> in0(1024), in1(1024), out0(1024), out1(1024);
    auto renderFrom = [&](int32_t first)
    {
        for (int32_t i = 0; i < 1024; ++i)
        {
            in0[i] = static_cast<float>(first + i + 1);
            in1[i] = static_cast<float>(-(first + i + 1));
        }
        p->setInputSignal(0, in0.data(), 1024);
        p->setInputSignal(1, in1.data(), 1024);
        p->setOutputSignal(0, out0.data());
        p->setOutputSignal(1, out1.data());
        return p->render();
    };
    for (int pass = 0; pass < 2; ++pass)
    {
        p->startPass();
        p->setInputSignal(0, in0.data(), 1024);
        int64_t mapped = -1;
        p->mapPosition(1, 7, &mapped);
        EXPECT_EQ(mapped, 7) << "pass " << pass; // no offset before the pre-roll
        core->processCalls = 0;
        EXPECT_EQ(renderFrom(0), 0) << "pass " << pass;
        EXPECT_EQ(core->processFrames[0], 120);
        EXPECT_EQ(p->inputCount(0), 0);
        p->mapPosition(1, 7, &mapped);
        EXPECT_EQ(mapped, 127);
        EXPECT_EQ(renderFrom(120), 1024);
        EXPECT_EQ(core->processFrames[1], 1024);
        // Output position k is input position k: the latency is gone.
        for (int32_t i = 0; i < 1024; ++i)
            ASSERT_EQ(out0[i], static_cast<float>(i + 1)) << "pass " << pass << ", sample " << i;
        EXPECT_EQ(renderFrom(1144), 1024);
        EXPECT_EQ(out1[0], -1025.0f);
    }
    int64_t untouched = 99;
    EXPECT_EQ(p->mapPosition(3, 0, &untouched), noErr); // no input signal 2
    EXPECT_EQ(untouched, 99);
}

// A first block shorter than the latency would have the pre-roll read past its end: the pre-roll
// takes what the block holds and goes on in the next one.
TEST_F(ProcessTest, APreRollLongerThanTheFirstBlockGoesOnInTheNext)
{
    auto* p = create<CWrapperASPProcess>(4);
    std::vector<float> in(1024), out0(1024), out1(1024);
    int32_t position = 0;
    auto render = [&](int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            in[static_cast<size_t>(i)] = static_cast<float>(position + i + 1);
        position += n;
        p->setInputSignal(0, in.data(), n);
        p->setInputSignal(1, in.data(), n);
        p->setOutputSignal(0, out0.data());
        p->setOutputSignal(1, out1.data());
        return p->render();
    };
    p->startPass();
    core->processCalls = 0;
    EXPECT_EQ(render(100), 0);
    EXPECT_TRUE(p->isPreRollPending());
    EXPECT_EQ(core->processFrames[0], 100);
    EXPECT_EQ(render(20), 0);
    EXPECT_FALSE(p->isPreRollPending());
    EXPECT_EQ(p->getPreRollLength(), 120);
    EXPECT_EQ(render(1024), 1024);
    EXPECT_EQ(out0[0], 1.0f);
    EXPECT_EQ(out1[1023], 1024.0f);
}

TEST_F(ProcessTest, ABypassedAudioSuitePassIsAPlainCopy)
{
    for (int32_t type : {3, 4})
    {
        auto* p = create<CWrapperASPProcess>(type);
        p->hostSetControlValue(p->masterBypassIndex(), INT32_MAX);
        p->startPass();
        std::vector<float> in(500), out0(500), out1(500);
        for (size_t i = 0; i < in.size(); ++i)
            in[i] = static_cast<float>(i) * 0.5f;
        p->setInputSignal(0, in.data(), 500);
        p->setOutputSignal(0, out0.data());
        p->setOutputSignal(1, type == 4 ? out1.data() : nullptr);
        EXPECT_EQ(p->render(), 500);
        EXPECT_EQ(out0, in);
        if (type == 4)
        {
            EXPECT_EQ(out1, in); // without input signal 1, input 0 goes to both outputs
        }
        EXPECT_TRUE(p->isPreRollPending());
    }
}

TEST_F(ProcessTest, TheStateChunkCarriesTheCoreStateBlob)
{
    auto* p = create<CWrapperRTASProcess>(2);
    const OSType all = rtasFourCC('A', 'l', 'l', ' ');
    const int32_t size = p->chunkSize(all);
    ASSERT_EQ(size, 56 + 32 + 8);
    std::vector<uint8_t> record(static_cast<size_t>(size) + 8);
    auto* chunk = reinterpret_cast<SFicPlugInChunk*>(record.data());
    core->params[2] = 0.125f;
    ASSERT_EQ(p->getChunk(all, chunk), noErr);
    EXPECT_EQ(chunk->fSize, size);
    EXPECT_EQ(std::vector<uint8_t>(record.begin() + 88, record.begin() + 96),
              (std::vector<uint8_t>{0, 0, 0x30, 0, 0, 0, 0x30, 0}));
    core->params[2] = 0.875f;
    ASSERT_EQ(p->setChunk(all, chunk), noErr);
    EXPECT_EQ(core->params[2], 0.125f);
    chunk->fSize = 40; // shorter than the header: no state
    p->setChunk(all, chunk);
    EXPECT_EQ(core->params[2], 0.125f);
    // A core whose state outgrew the registered size is refused rather than overrun the host's record.
    AEffect* effect = p->getCoreHost()->core();
    effect->flags &= ~effFlagsProgramChunks; // the program form: 16 + 4 x 2 x (4 + 16) bytes
    std::fill(record.begin(), record.end(), uint8_t{0xee});
    EXPECT_NE(p->getChunk(all, chunk), noErr);
    EXPECT_EQ(record.back(), 0xee);
}

TEST_F(ProcessTest, CoreAutomationBecomesHostAutomationAndComesBackOnce)
{
    auto* p = create<CWrapperRTASProcess>(2);
    CPluginWrapper* wrapper = p->getCoreHost();
    core->host(wrapper->core(), audioMasterAutomate, 0, 0, nullptr, 0.75f);
    int32_t index[4] = {}, value[4] = {};
    ASSERT_EQ(p->takePlugInChanges(index, value, 4), 1);
    EXPECT_EQ(index[0], 2);
    EXPECT_EQ(value[0], CPluginControl::controlFromRange(0.75, 0.0, 1.0));
    core->host(wrapper->core(), audioMasterAutomate, 9, 0, nullptr, 0.75f); // no such parameter
    EXPECT_EQ(p->takePlugInChanges(index, value, 4), 0);
}

TEST_F(ProcessTest, CoreRequestsWaitForTheControlsAndReachTheHost)
{
    core->automateOnSet = true; // the probes' writes come back as automation: ignored while building
    auto* p = create<CWrapperRTASProcess>(2);
    int32_t index[8] = {}, value[8] = {};
    EXPECT_EQ(p->takePlugInChanges(index, value, 8), 0);
    core->automateOnSet = false;
    AEffect* record = p->getCoreHost()->core();

    core->params[3] = 1.0f;
    core->program = 1;
    core->host(record, audioMasterUpdateDisplay, 0, 0, nullptr, 0.0f);
    ASSERT_EQ(p->takePlugInChanges(index, value, 8), 4);
    EXPECT_EQ(index[3], 5);
    EXPECT_EQ(value[3], INT32_MAX);
    EXPECT_EQ(p->getCoreHost()->cachedProgram(), 1);

    core->host(record, audioMasterSizeWindow, 700, 500, nullptr, 0.0f);
    const auto tokens = host.tokens();
    ASSERT_EQ(tokens.size(), 1u);
    const uint8_t tag[] = {'V', 'T', 'E', 'S', 'S', 'R', 'N', 'W', 'N', 'D', 'G', 'D', 'c', 'o', 'r', 'P'};
    EXPECT_EQ(std::vector<uint8_t>(tokens[0].begin() + 4, tokens[0].begin() + 20),
              std::vector<uint8_t>(tag, tag + 16));
    EXPECT_EQ(std::vector<uint8_t>(tokens[0].begin(), tokens[0].begin() + 4),
              std::vector<uint8_t>(tokens[0].begin() + 20, tokens[0].begin() + 24));
    EXPECT_EQ(tokens[0][36], 38);

    core->host(record, audioMasterIdle, 0, 0, nullptr, 0.0f);
    EXPECT_EQ(host.plugIn()->groupIdleCount(), 1);

    int32_t latency = -1;
    EXPECT_EQ(p->delaySamples(&latency), noErr);
    EXPECT_EQ(latency, 120);
    for (int32_t rate : {96000, 0, 8000})
    {
        p->setSampleRate(rate);
        EXPECT_EQ(core->lastRate, rate == 96000 ? 96000.0f : 44100.0f) << rate;
    }
}

TEST_F(ProcessTest, GroupDeclaresFiveTypesInOrder)
{
    host.create(&NewPlugIn);
    IRtasPlugIn& plugIn = *host.plugIn();
    EXPECT_STREQ(plugIn.groupName(), "TEV Oro");
    EXPECT_STREQ(plugIn.manufacturerName(), "Tevarion\nTEV");
    ASSERT_EQ(plugIn.numEffectTypes(), 5);
    const char* ids[5] = {"Ormm", "Orms", "Orss", "Oram", "Oras"};
    for (int32_t t = 0; t < 5; ++t)
    {
        RtasEffectTypeInfo info{};
        ASSERT_TRUE(plugIn.effectType(t, &info));
        EXPECT_EQ(info.typeID, rtasFourCC(ids[t][0], ids[t][1], ids[t][2], ids[t][3]));
        EXPECT_EQ(info.productID, rtasFourCC('T', 'v', 'R', '1'));
        EXPECT_EQ(info.kind, t < 3 ? kEffectKindRTAS : kEffectKindAudioSuite);
        EXPECT_EQ(std::vector<int32_t>(info.properties, info.properties + info.numProperties),
                  (std::vector<int32_t>{8, t < 3 ? 48 : 2, 29}));
    }
    EXPECT_NE(create<CWrapperRTASProcess>(1), nullptr);
    EXPECT_NE(create<CWrapperASPProcess>(3), nullptr);
    EXPECT_NE(create<CWrapperASPProcess>(4), nullptr);
}
