// The RTAS bridge against the scripted core: its core host, controls, processes and group.
#include "bridges/rtas/CPluginControl_VST_Learn.h"
#include "bridges/rtas/CPluginControl_VST_linear.h"
#include "bridges/rtas/CPluginWrapper.h"
#include "bridges/rtas/CTEVPluginControl_Learn.h"
#include "bridges/rtas/ParameterOverrideTable.h"
#include "platform/rtas/CPluginControl_Linear.h"
#include "platform/rtas/CPluginControl_OnOff.h"
#include "tests/bridges/rtas/ScriptedCoreFixture.h"

#include <algorithm>
#include <cstring>
#if !defined(_WIN32)
#include "tests/platform/os/TemporaryFolder.h"

#include <sys/stat.h>
#endif

namespace
{

// The core host tests build their CPluginWrapper directly instead of through a process, so they
// must pass the host callback themselves; it comes from the edition record and not from a stub.
audioMasterCallback callback()
{
    return rtasEdition().hostCallback;
}

std::string text(const IRtasControl& control, int32_t value)
{
    // Zero-filled and larger than the limit of 31 handed to valueString, so the string ends inside
    // the buffer even when a control fills that limit completely.
    char out[64] = {};
    control.valueString(out, 31, value);
    return out;
}

// One AudioSuite pass as a host runs it: blocks of blockLength from the first input sample not yet
// consumed, silence past the input's end, until as many samples came out as went in.
std::vector<float> audioSuitePass(IRtasProcess& p, const std::vector<float>& input, int32_t blockLength)
{
    std::vector<float> out;
    std::vector<float> in(static_cast<size_t>(blockLength)), out0(in.size()), out1(in.size());
    // Index of the first input sample the process has not consumed. It moves by what render took,
    // not by the block length, because a pre-roll may take only part of a block.
    size_t position = 0;
    p.startPass();
    // The bound on renders turns a process that never delivers output into a failed size check
    // instead of an endless loop. The longest case in blocks of one sample needs 600 renders plus
    // 120 for the pre-roll, far below it.
    for (int renders = 0; out.size() < input.size() && renders < 100000; ++renders)
    {
        // Reading past the input is expected: the last samples leave the core only after a
        // latency's worth of further input, so silence has to push them out.
        for (size_t i = 0; i < in.size(); ++i)
            in[i] = position + i < input.size() ? input[position + i] : 0.0f;
        p.setInputSignal(0, in.data(), blockLength);
        p.setInputSignal(1, in.data(), blockLength);
        p.setOutputSignal(0, out0.data());
        p.setOutputSignal(1, out1.data());
        const int32_t produced = p.render();
        // inputCount is what render left over. With blocks of 1024 and a latency of 120, the first
        // render leaves 904, so position becomes 120 and the next block starts again at sample
        // 120.
        position += static_cast<size_t>(blockLength - p.inputCount(0));
        // Only channel 0 is collected, and only the samples render reports. A pre-roll render
        // reports 0 and adds nothing.
        out.insert(out.end(), out0.begin(), out0.begin() + produced);
    }
    // The last block may run past the input's length and is trimmed. Taking the smaller size keeps
    // a pass that came out short visibly short, where a plain resize would pad it with zeros.
    out.resize(std::min(out.size(), input.size()));
    return out;
}

// Sample i has the value i + 1, so a value names its own position and even the first sample
// differs from silence. The lengths used here stay well inside the integers a float holds exactly.
std::vector<float> ramp(size_t length)
{
    std::vector<float> values(length);
    for (size_t i = 0; i < length; ++i)
        values[i] = static_cast<float>(i + 1);
    return values;
}

} // namespace

using CoreHostTest = ScriptedCoreTest;

TEST_F(CoreHostTest, EditorSizeFollowsTheCoresRectangleOrOneRowPerSixParameters)
{
    // Without an editor a row holds six parameters and is 60 high: 8 parameters take two rows,
    // 120, while 1 and even 0 still get one row. In the last case the editor flag makes the core's
    // rectangle count and the number of parameters irrelevant.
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
        // Starting at -1 shows that both values are written by the call and not merely left as
        // they were.
        int32_t width = -1, height = -1;
        wrapper.getEditorSize(&width, &height);
        EXPECT_EQ(width, c.width) << c.params;
        EXPECT_EQ(height, c.height) << c.params;
    }
    // With no core loaded the size is 0 by 0, not the one-row minimum that a loaded core without
    // parameters gets.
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
    // The value 1.5 itself is what locks the parameter; the 1.0 before it is the upper edge of the
    // range and still counts as inside.
    core->host(record, audioMasterAutomate, 1, 0, nullptr, 1.5f);
    EXPECT_TRUE(wrapper.isLocked(1));
    // The lock makes setParameter drop the write, so the core keeps 0. setParameterRaw goes past
    // the lock, which is why the same 0.75 arrives two lines further on.
    wrapper.setParameter(1, 0.75f);
    EXPECT_EQ(core->params[1], 0.0f);
    wrapper.setParameterRaw(1, 0.75f);
    EXPECT_EQ(core->params[1], 0.75f);
    // An unchanged value never reaches the core.
    const int calls = core->setParameterCalls;
    wrapper.setParameter(0, core->params[0]);
    EXPECT_EQ(core->setParameterCalls, calls);
    // Parameter 0 was never locked, so a changed value reaches the core in exactly one call; the
    // lock belongs to a single parameter and not to the wrapper.
    wrapper.setParameter(0, 0.25f);
    EXPECT_EQ(core->setParameterCalls, calls + 1);
}

TEST_F(CoreHostTest, MidiBeyond1024EventsPerBlockIsDropped)
{
    CPluginWrapper wrapper(nullptr, callback());
    ASSERT_TRUE(wrapper.loadCoreLibrary(SCRIPTED_CORE));
    // One event more than the limit. The modulo keeps each event's offset inside the block of 64
    // samples, so that the count alone can be the reason for dropping one.
    for (int i = 0; i < 1025; ++i)
        wrapper.addMidiEvent(0x90, 60, 100, 0, i % 64);
    float buffer[4][64] = {};
    // The wrapper takes four inputs, the main pair and the side chain pair. The side chain pair
    // shares one silent buffer, and both outputs may share another because this test does not look
    // at the audio.
    float* in[4] = {buffer[0], buffer[1], buffer[2], buffer[2]};
    float* out[2] = {buffer[3], buffer[3]};
    wrapper.processBlock(in, out, 64, nullptr);
    // The counter runs on over both blocks. If the surplus event were kept it would read 1025
    // after the second block, and if the queue were not emptied it would read 2048.
    EXPECT_EQ(core->midiEventsDelivered, 1024);
    wrapper.processBlock(in, out, 64, nullptr); // nothing left over for the next block
    EXPECT_EQ(core->midiEventsDelivered, 1024);
}

TEST_F(CoreHostTest, SampleRatesOutside15000To200000BecomeAnIntegral44100)
{
    // Both limits belong to the accepted range: 15000 and 200000 pass unchanged, while 14999 and
    // 200001 do not.
    const struct
    {
        float rate;
        float expected;
    } cases[] = {{8000.0f, 44100.0f},  {14999.0f, 44100.0f},   {15000.0f, 15000.0f},
                 {96000.5f, 96000.5f}, {200000.0f, 200000.0f}, {200001.0f, 44100.0f}};
    // One wrapper serves all the cases, so 200001 comes right after an accepted 200000. The
    // expected 44100 shows that a refused rate falls back to the fixed value instead of keeping
    // the previous one.
    CPluginWrapper wrapper(nullptr, callback());
    ASSERT_TRUE(wrapper.loadCoreLibrary(SCRIPTED_CORE));
    for (const auto& c : cases)
    {
        wrapper.setCoreSampleRate(c.rate);
        EXPECT_EQ(core->lastRate, c.expected) << c.rate;
        EXPECT_EQ(wrapper.getTimeInfo()->sampleRate, c.expected) << c.rate;
        // The callback answers in an integer, so the fraction is cut here only: 96000.5 stays
        // whole in the core and in the time information but is answered as 96000.
        EXPECT_EQ(core->host(wrapper.core(), audioMasterGetSampleRate, 0, 0, nullptr, 0.0f),
                  static_cast<VstIntPtr>(c.expected))
            << c.rate;
    }
}

TEST_F(CoreHostTest, WithoutAUsableCoreEverythingAnswersNeutrally)
{
    // A library that cannot be loaded gives one message. One that loads but returns a record with
    // a wrong magic or without a dispatcher is refused silently, hence the count of 0 in the last
    // two cases.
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
        // The fixture gathers the messages of the whole test, so each case has to start from an
        // empty list.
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
        // Even with no core to ask, the state is not empty: its size is still reported as 8 bytes.
        EXPECT_EQ(size, 8);
        float buffer[64] = {};
        float* in[4] = {buffer, buffer, buffer, buffer};
        // Inputs and outputs are the same pointers here; the call only has to return without
        // reaching for a core.
        wrapper.processBlock(in, in, 64, nullptr);
    }
}

TEST_F(CoreHostTest, TheTransportReachesTheCoresTimeInformation)
{
    CPluginWrapper wrapper(nullptr, callback());
    ASSERT_TRUE(wrapper.loadCoreLibrary(SCRIPTED_CORE));
    float buffer[64] = {};
    float* in[4] = {buffer, buffer, buffer, buffer};
    // The position counts 960000 ticks to the quarter note: 3 x 960000 + 480000 ticks arrive at
    // the core as 3.5 quarters.
    const RtasTransportState playing{97.5, true, 960000 * 3 + 480000};
    wrapper.processBlock(in, in, 64, &playing);
    EXPECT_EQ(core->blockTempo, 97.5);
    EXPECT_EQ(core->blockPpq, 3.5);
    // The changed flag accompanies only the block in which playing starts or stops. The mask hides
    // the other flags of the time information, which this test does not cover.
    EXPECT_EQ(core->blockFlags & (kVstTransportChanged | kVstTransportPlaying),
              kVstTransportChanged | kVstTransportPlaying);
    wrapper.processBlock(in, in, 64, &playing);
    EXPECT_EQ(core->blockFlags & (kVstTransportChanged | kVstTransportPlaying), kVstTransportPlaying);
    wrapper.processBlock(in, in, 64, nullptr); // no record: the last state stays
    EXPECT_EQ(core->blockTempo, 97.5);
    const RtasTransportState stopped{97.5, false, 0};
    wrapper.processBlock(in, in, 64, &stopped);
    // Stopping is a change as well, so this block has the changed flag without the playing flag.
    EXPECT_EQ(core->blockFlags & (kVstTransportChanged | kVstTransportPlaying), kVstTransportChanged);
}

using ControlTest = ScriptedCoreTest;

TEST_F(ControlTest, LearnedTextsMarkInfinityCutAtEightAndShowPlainNumbersFormatted)
{
    // The learned text replaces \x88, { or ~ and everything after it by "oo dB", so "12{34"
    // becomes "12oo dB", and is then at most eight characters long. When the whole text is a plain
    // number the value text is formatted anew, 12.5 as "12.50 dB"; "12.5 dB" is no plain number
    // and stays. The TEV control cuts at eight too but leaves the marks alone.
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
        // The literal text has to be in place before learnParameterTexts asks the core for it, and
        // a fresh wrapper and fresh controls keep one case's texts out of the next.
        std::strcpy(core->literal[0], c.core);
        CPluginWrapper wrapper(nullptr, callback());
        ASSERT_TRUE(wrapper.loadCoreLibrary(SCRIPTED_CORE));
        CPluginControl_VST_Learn learned(2, "0: P\nP\nP\n", 0.0, 1.0, 0.01, 0.5, true, &kDecimalUnitPrefixes);
        learned.learnParameterTexts(&wrapper);
        CTEVPluginControl_Learn tev(2, "0: P\nP\nP\n", 0.0, 1.0, 0.01, 0.5, true, &kDecimalUnitPrefixes);
        tev.learnParameterTexts(&wrapper);
        // The literal is the same at every parameter value, so any entry of the learned table
        // would do; 37 stands for all of them.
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
    // With an empty label no unit follows the numbers, which leaves bare texts such as "0.00" to
    // compare.
    core->label[0] = '\0';
    CPluginControl_VST_Learn learned(2, "n", 0.0, 1.0, 0.01, 0.5, true, &kDecimalUnitPrefixes);
    learned.learnParameterTexts(&wrapper);
    CTEVPluginControl_Learn tev(2, "n", 0.0, 1.0, 0.01, 0.5, true, &kDecimalUnitPrefixes);
    tev.learnParameterTexts(&wrapper);
    // Steps of 0.01 from 0 to 1 with both ends included make 101 positions, 0 to 100.
    EXPECT_EQ(learned.GetNumSteps(), 101);
    EXPECT_EQ(core->params[0], 0.5f); // the sweep put the value back
    const int32_t half = CPluginControl::controlFromRange(0.5, 0.0, 1.0);
    // Entry 50 is "0.00", entry 49 "-0.32".
    EXPECT_EQ(text(learned, half), "0.00");
    EXPECT_EQ(text(tev, half), "0.00");
    // A control value 1000 below the middle lies at about position 49.99998 of 100. The first
    // control truncates this to entry 49, the TEV control rounds it to entry 50; exactly at the
    // middle the two agree.
    EXPECT_EQ(text(learned, half - 1000), "-0.32");
    EXPECT_EQ(text(tev, half - 1000), "0.00");
}

TEST(LinearControl, StepsAndDisplayedRange)
{
    // A minimum equal to the maximum leaves no range to display, so the texts run from 0.00 to
    // 1.00. The step count is 100 here, one fewer than the learned control gives for the same step
    // of 0.01.
    CPluginControl_VST_linear flat(2, "n", 5.0, 5.0, 0.01, 0.5, true, "", &kDecimalUnitPrefixes);
    EXPECT_EQ(flat.GetNumSteps(), 100);
    EXPECT_EQ(text(flat, INT32_MAX), "1.00");
    EXPECT_EQ(text(flat, INT32_MIN), "0.00");
    CPluginControl_VST_linear gain(2, "n", -16.0, 16.0, 0.01, 0.5, true, "dB", &kDecimalUnitPrefixes);
    // Three quarters of the way from -16 to 16 is -16 + 0.75 x 32 = 8.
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
    // Taken before the process exists, because probing writes test values into the core while the
    // controls are being built.
    const std::vector<float> before(core->params, core->params + 5);
    auto* p = create<CWrapperRTASProcess>(2);
    ASSERT_NE(p, nullptr);
    // Control 1 is the master bypass, so parameter n is control n + 2 and five parameters make six
    // controls. The other process tests rely on the same offset.
    ASSERT_EQ(p->numControls(), 6);
    EXPECT_STREQ(p->control(1)->names(), "Master Bypass\nMstr Byp\nMBYP");
    auto* linear = dynamic_cast<CPluginControl_VST_linear*>(p->GetControl(2));
    ASSERT_NE(linear, nullptr);
    EXPECT_EQ(linear->displayedMinimum(), -16.0);
    EXPECT_EQ(linear->displayedMaximum(), 16.0);
    // The three names are the index with the full name, then the name cut to five characters and
    // to three.
    EXPECT_STREQ(linear->names(), "0: OutputL\nOutpu\nOut\n");
    auto* onOff = dynamic_cast<CPluginControl_OnOff*>(p->GetControl(3));
    ASSERT_NE(onOff, nullptr);
    EXPECT_EQ(onOff->onString(), "On");
    EXPECT_EQ(onOff->offString(), "Off");
    // The default comes from the value the core held when the control was built, so both are on at
    // this point.
    EXPECT_EQ(onOff->GetValue(), onOff->GetDefaultValue());
    EXPECT_TRUE(onOff->IsOn(onOff->GetValue()));                                   // 0.75 rounds to on
    EXPECT_NE(dynamic_cast<CPluginControl_VST_Learn*>(p->GetControl(4)), nullptr); // Off Off Off On
    EXPECT_NE(dynamic_cast<CPluginControl_VST_Learn*>(p->GetControl(5)), nullptr); // words read as 0
    EXPECT_STREQ(p->control(5)->names(), "3: MS\nMS\nMS\n");
    // Compared exactly: although the two-state control rounded 0.75 to on, the core must hold 0.75
    // again and not 1.
    EXPECT_EQ(std::vector<float>(core->params, core->params + 5), before);
}

TEST_F(ProcessTest, OverrideEntriesChooseTheControlWithoutProbing)
{
    // Parameter 3 shows words; entries of every kind but probe take it as told.
    struct Case
    {
        ParameterKind kind;
        const char* controlKind;
        int32_t steps;
        const char* textAtOne;
    } cases[] = {{ParameterKind::linear, "linear", 11, "1.0"},
                 {ParameterKind::learnedStepped, "learned, stepped", 11, "Side"},
                 {ParameterKind::twoState, "two-state", 2, "On"},
                 {ParameterKind::probe, "learned", 101, "Side"}};
    // The table is global, so the entry is saved here and put back at the end; otherwise later
    // tests would build their controls from the last case.
    const ParameterOverride saved = parameterOverrideTable[3];
    for (const Case& c : cases)
    {
        // Starting from a default entry keeps the fields set for one case from leaking into the
        // next.
        parameterOverrideTable[3] = ParameterOverride{};
        parameterOverrideTable[3].kind = c.kind;
        parameterOverrideTable[3].step = 0.1;
        parameterOverrideTable[3].precision = 1.0;
        auto* p = create<CWrapperRTASProcess>(2);
        const IRtasControl* control = p->control(5);
        // Checks in this loop have to stay EXPECTs: an ASSERT would leave the test before the
        // table entry is restored.
        EXPECT_STREQ(control->kind(), c.controlKind) << c.controlKind;
        EXPECT_EQ(control->numSteps(), c.steps) << c.controlKind;
        EXPECT_EQ(text(*control, INT32_MAX), c.textAtOne) << c.controlKind;
    }
    parameterOverrideTable[3] = saved;
}

TEST_F(ProcessTest, TheHostsQuantumOr32)
{
    // The host's quantum counts only if the gestalt answer is 1, the entry exists and the number
    // is positive; otherwise 32 is used. A quantum above 65536 is cut to 65536 and not replaced by
    // 32.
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
        // The settings must be applied before create, since the block size checked is the one of a
        // process built afterwards.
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
    // Reset once the process is built, so that the count and the list of block lengths start with
    // this render.
    core->processCalls = 0;
    EXPECT_EQ(p->render(), 1000);
    // 1000 samples are 3 x 256 with 232 left over, and the short remainder goes to the core in the
    // same render instead of waiting for the next host block.
    ASSERT_EQ(core->processCalls, 4);
    EXPECT_EQ(std::vector<int>(core->processFrames, core->processFrames + 4),
              (std::vector<int>{256, 256, 256, 232}));
    EXPECT_EQ(core->lastSideChain, 0.0f); // no side chain: zeros on the core's inputs 2 and 3
    // These compare addresses: one buffer of zeros stands in for both side chain inputs.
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
    // Addresses again, not samples. Sharing the input buffer is harmless, but the core writes both
    // outputs and so needs two separate ones.
    EXPECT_EQ(core->lastInputs[0], core->lastInputs[1]);
    EXPECT_NE(core->lastOutputs[0], core->lastOutputs[1]);
    // The first 120 samples are the core's delay; from there on output i must be input i - 120, on
    // both channels.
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
    // The lengths are chosen against the latency of 120: blocks of 37, 64 and 100 are shorter, so
    // the delayed signal spans several of them, and 1000 exceeds a quantum. 3000 samples in blocks
    // of 37 also end in a block of only 3.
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
            // The ramp starts at 1 so that no sample of it looks like silence, and the second
            // channel is negated so that swapped channels would show.
            in0[i] = static_cast<float>(i + 1);
            in1[i] = -static_cast<float>(i + 1);
        }
        for (int32_t start = 0, n = 0; start < total; start += c.block, ++n)
        {
            // Switched just before the block is rendered: in the case {100, 3} the bypass takes
            // over at sample 300, while the 120 samples before it are still inside the delay.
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
            // Output i carries input i - 120, whose value is (i - 120) + 1 = i - 119. Output 120
            // is therefore 1, the first sample of the ramp.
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
    // Fills both channels as the host would from input sample first on and renders once. The
    // values depend on the position only, so handing samples over again after a partial
    // consumption gives the same data.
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
    // The second pass shows that startPass sets up the pre-roll and the position offset anew.
    for (int pass = 0; pass < 2; ++pass)
    {
        p->startPass();
        // mapPosition needs a connected input: for one without a signal it leaves the result
        // untouched, as the end of this test checks.
        p->setInputSignal(0, in0.data(), 1024);
        int64_t mapped = -1;
        p->mapPosition(1, 7, &mapped);
        EXPECT_EQ(mapped, 7) << "pass " << pass; // no offset before the pre-roll
        core->processCalls = 0;
        // The first render only feeds the latency into the core and delivers nothing, so the host
        // must accept a count of 0 without taking it for the end of the pass.
        EXPECT_EQ(renderFrom(0), 0) << "pass " << pass;
        EXPECT_EQ(core->processFrames[0], 120);
        EXPECT_EQ(p->inputCount(0), 904); // the pre-roll consumes its 120; the host hands the rest again
        p->mapPosition(1, 7, &mapped);
        // After the pre-roll the input runs ahead of the output by the latency: output position 7
        // needs input position 7 + 120.
        EXPECT_EQ(mapped, 127);
        // The host continues at sample 120, the first one not consumed. The core, 120 samples
        // behind, now puts out input sample 0.
        EXPECT_EQ(renderFrom(120), 1024);
        EXPECT_EQ(core->processFrames[1], 1024);
        // Output position k is input position k: the latency is gone.
        for (int32_t i = 0; i < 1024; ++i)
            ASSERT_EQ(out0[i], static_cast<float>(i + 1)) << "pass " << pass << ", sample " << i;
        // 1144 is 120 + 1024, the next input position. Its first output is input sample 1024,
        // which is -1025 on the negated channel.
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
    auto render = [&](int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
            in[static_cast<size_t>(i)] = static_cast<float>(position + i + 1);
        // Moving on by the whole block is right in this test because each render consumes all it
        // is given; after a partly used block the rest would have to be handed over again.
        position += n;
        p->setInputSignal(0, in.data(), n);
        p->setInputSignal(1, in.data(), n);
        p->setOutputSignal(0, out0.data());
        p->setOutputSignal(1, out1.data());
        return p->render();
    };
    p->startPass();
    core->processCalls = 0;
    // All 100 samples go into the pre-roll, and 20 of the 120 are still owed.
    EXPECT_EQ(render(100), 0);
    EXPECT_TRUE(p->isPreRollPending());
    EXPECT_EQ(core->processFrames[0], 100);
    EXPECT_EQ(render(20), 0);
    EXPECT_FALSE(p->isPreRollPending());
    // The length is that of the whole pre-roll, not what remained of it for the second block.
    EXPECT_EQ(p->getPreRollLength(), 120);
    // This block starts at input position 120, so the output opens with the ramp's first value, 1,
    // and ends with 1024.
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
        // Type 3 is run with a single output, so the second output pointer is null.
        p->setOutputSignal(1, type == 4 ? out1.data() : nullptr);
        EXPECT_EQ(p->render(), 500);
        EXPECT_EQ(out0, in);
        if (type == 4)
        {
            EXPECT_EQ(out1, in); // without input signal 1, input 0 goes to both outputs
        }
        // The copy starts at the first sample and does not go through the core's delay, so no
        // pre-roll is needed and none is used up.
        EXPECT_TRUE(p->isPreRollPending());
    }
}

TEST_F(ProcessTest, TheStateChunkCarriesTheCoreStateBlob)
{
    auto* p = create<CWrapperRTASProcess>(2);
    const OSType all = rtasFourCC('A', 'l', 'l', ' ');
    const int32_t size = p->chunkSize(all);
    ASSERT_EQ(size, 56 + 32 + 8);
    // Eight bytes more than the chunk's size serve as a guard zone behind it.
    std::vector<uint8_t> record(static_cast<size_t>(size) + 8);
    auto* chunk = reinterpret_cast<SFicPlugInChunk*>(record.data());
    // 0.125 and 0.875 are exact in binary, so the value can be compared for equality after its
    // trip through the chunk.
    core->params[2] = 0.125f;
    ASSERT_EQ(p->getChunk(all, chunk), noErr);
    EXPECT_EQ(chunk->fSize, size);
    EXPECT_EQ(std::vector<uint8_t>(record.begin() + 88, record.begin() + 96),
              (std::vector<uint8_t>{0, 0, 0x30, 0, 0, 0, 0x30, 0}));
    // The core has to move away from the saved value, otherwise a setChunk that did nothing would
    // pass as well.
    core->params[2] = 0.875f;
    ASSERT_EQ(p->setChunk(all, chunk), noErr);
    EXPECT_EQ(core->params[2], 0.125f);
    chunk->fSize = 40; // shorter than the header: no state
    p->setChunk(all, chunk);
    EXPECT_EQ(core->params[2], 0.125f);
    // A core whose state outgrew the registered size is refused rather than overrun the host's record.
    AEffect* effect = p->getCoreHost()->core();
    // That makes 176 bytes of state, more than the whole chunk of 96 that was registered while the
    // core still used its own chunks.
    effect->flags &= ~effFlagsProgramChunks; // the program form: 16 + 4 x 2 x (4 + 16) bytes
    std::fill(record.begin(), record.end(), uint8_t{0xee});
    EXPECT_NE(p->getChunk(all, chunk), noErr);
    // The last guard byte still holds the fill value, so the refusal came before anything was
    // written that far.
    EXPECT_EQ(record.back(), 0xee);
}

TEST_F(ProcessTest, CoreAutomationBecomesHostAutomationAndComesBackOnce)
{
    auto* p = create<CWrapperRTASProcess>(2);
    CPluginWrapper* wrapper = p->getCoreHost();
    core->host(wrapper->core(), audioMasterAutomate, 0, 0, nullptr, 0.75f);
    int32_t index[4] = {}, value[4] = {};
    ASSERT_EQ(p->takePlugInChanges(index, value, 4), 1);
    // Parameter 0 is control 2. The change is queued for the host as a control index with a value
    // on the control's own scale.
    EXPECT_EQ(index[0], 2);
    EXPECT_EQ(value[0], CPluginControl::controlFromRange(0.75, 0.0, 1.0));
    core->host(wrapper->core(), audioMasterAutomate, 9, 0, nullptr, 0.75f); // no such parameter
    // An empty queue shows two things at once: the first change was handed out a single time, and
    // the unknown parameter 9 queued nothing.
    EXPECT_EQ(p->takePlugInChanges(index, value, 4), 0);
}

TEST_F(ProcessTest, ARepeatedAnswerLeavesTheCoreAtTheHostsLastWord)
{
    auto* p = create<CWrapperRTASProcess>(2);
    AEffect* record = p->getCoreHost()->core();
    // The core changes its own value first and then reports it, twice in a row, so two changes are
    // outstanding before the host answers.
    for (const float value : {0.3f, 0.4f})
    {
        core->params[0] = value;
        core->host(record, audioMasterAutomate, 0, 0, nullptr, value);
    }
    // The host answers with the values posted, the first one twice.
    for (const float answer : {0.3f, 0.3f, 0.4f})
        p->hostSetControlValue(2, CPluginControl::controlFromRange(answer, 0.0, 1.0));
    // The value went through an integer control value and back, hence the tolerance.
    EXPECT_NEAR(core->params[0], 0.4f, 1e-6f);
    EXPECT_EQ(p->GetControlValue(2), CPluginControl::controlFromRange(0.4f, 0.0, 1.0));
}

TEST_F(ProcessTest, CoreRequestsWaitForTheControlsAndReachTheHost)
{
    core->automateOnSet = true; // the probes' writes come back as automation: ignored while building
    auto* p = create<CWrapperRTASProcess>(2);
    int32_t index[8] = {}, value[8] = {};
    EXPECT_EQ(p->takePlugInChanges(index, value, 8), 0);
    core->automateOnSet = false;
    AEffect* record = p->getCoreHost()->core();

    // Changed behind the bridge's back, with no automation call; the display update is what makes
    // the bridge read the core's values and program again.
    core->params[3] = 1.0f;
    core->program = 1;
    core->host(record, audioMasterUpdateDisplay, 0, 0, nullptr, 0.0f);
    // All four parameters are reported, not just the changed one. Parameter 3 is the last entry,
    // control 5, and its 1.0 is the top of the control range.
    ASSERT_EQ(p->takePlugInChanges(index, value, 8), 4);
    EXPECT_EQ(index[3], 5);
    EXPECT_EQ(value[3], INT32_MAX);
    EXPECT_EQ(p->getCoreHost()->cachedProgram(), 1);

    core->host(record, audioMasterSizeWindow, 700, 500, nullptr, 0.0f);
    const auto tokens = host.tokens();
    // The display update before this sent no token; the only one belongs to the window size.
    ASSERT_EQ(tokens.size(), 1u);
    const uint8_t tag[] = {'V', 'T', 'E', 'S', 'S', 'R', 'N', 'W', 'N', 'D', 'G', 'D', 'c', 'o', 'r', 'P'};
    EXPECT_EQ(std::vector<uint8_t>(tokens[0].begin() + 4, tokens[0].begin() + 20),
              std::vector<uint8_t>(tag, tag + 16));
    EXPECT_EQ(std::vector<uint8_t>(tokens[0].begin(), tokens[0].begin() + 4),
              std::vector<uint8_t>(tokens[0].begin() + 20, tokens[0].begin() + 24));
    EXPECT_EQ(tokens[0][36], 38);

    core->host(record, audioMasterIdle, 0, 0, nullptr, 0.0f);
    // An idle request from the core ends up as an idle call on the plug-in group.
    EXPECT_EQ(host.plugIn()->groupIdleCount(), 1);

    int32_t latency = -1;
    EXPECT_EQ(p->delaySamples(&latency), noErr);
    EXPECT_EQ(latency, 120);
    // 96000 goes first, so the 44100 expected for 0 and 8000 cannot be the old rate simply left in
    // place.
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
    // The index is the type number the tests give to create: 0 to 2 are RTAS types, 3 and 4
    // AudioSuite types.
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

// The scripted core delays by its latency: an AudioSuite pass must give back its input, aligned, for
// any block length, also one beyond the stem buffers and a pass shorter than the latency.
TEST_F(ProcessTest, AudioSuitePassesOfAnyBlockLengthGiveTheInputAligned)
{
    // 119, 120 and 121 surround the latency, where the pre-roll ends just after, with or just
    // before the end of the first block. A pass of 50 samples ends before the latency does, so its
    // output appears only once silence has been fed in.
    struct Case
    {
        int32_t block;
        size_t length;
    } cases[] = {{1, 600},   {7, 600},     {64, 600}, {100, 600}, {119, 600},     {120, 600},
                 {121, 600}, {1024, 3000}, {7, 50},   {1024, 50}, {70000, 150000}};
    for (const Case& c : cases)
    {
        auto* p = create<CWrapperASPProcess>(4);
        core->processCalls = 0;
        const std::vector<float> input = ramp(c.length);
        const std::vector<float> out = audioSuitePass(*p, input, c.block);
        ASSERT_EQ(out.size(), input.size()) << "block " << c.block;
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], input[i]) << "block " << c.block << ", length " << c.length << ", sample " << i;
        if (c.block > 65536)
        {
            // Entry 0 is the pre-roll of 120. The next block of 70000 is split into 65536 and
            // 4464.
            EXPECT_EQ(core->processFrames[1], 65536); // the stem buffers' length, then the rest
            EXPECT_EQ(core->processFrames[2], 70000 - 65536);
        }
    }
}

// At 96 kHz the scripted core's latency is 96: the bypass delay and the pre-roll follow it.
TEST_F(ProcessTest, TheBypassDelayAndThePreRollFollowTheLatencyAtTheCurrentRate)
{
    auto* rt = create<CWrapperRTASProcess>(2);
    auto* as = create<CWrapperASPProcess>(4);
    // Both processes must get the new rate before anything is measured, since the latency of 120
    // belongs to the old one.
    for (IRtasProcess* p : std::initializer_list<IRtasProcess*>{rt, as})
        ASSERT_EQ(p->setSampleRate(96000), noErr);
    int32_t latency = 0;
    rt->delaySamples(&latency);
    EXPECT_EQ(latency, 96);

    rt->hostSetControlValue(rt->masterBypassIndex(), INT32_MAX);
    std::vector<float> in(1000), out0(1000), out1(1000);
    for (int block = 0; block < 2; ++block) // the impulse of the second block, after the change
    {
        // The first block is all silence and clears the delay. The single 1 at the start of the
        // second then shows the delay directly, as the index at which it comes out.
        in[0] = block == 1 ? 1.0f : 0.0f;
        rt->setInputSignal(0, in.data(), 1000);
        rt->setInputSignal(1, in.data(), 1000);
        rt->setOutputSignal(0, out0.data());
        rt->setOutputSignal(1, out1.data());
        ASSERT_EQ(rt->render(), 1000);
    }
    for (int32_t i = 0; i < 1000; ++i)
        ASSERT_EQ(out0[i], i == 96 ? 1.0f : 0.0f) << "sample " << i;

    const std::vector<float> input = ramp(500);
    // The pass comes before the position check because the offset stays 0 until the pre-roll has
    // run.
    EXPECT_EQ(audioSuitePass(*as, input, 64), input);
    int64_t mapped = 0;
    as->mapPosition(1, 0, &mapped);
    EXPECT_EQ(mapped, 96);
}

// A host that skips a delivery must not have the last one's events sent again.
TEST_F(ProcessTest, EachMidiEventReachesTheCoreOnce)
{
    auto* p = create<CWrapperRTASProcess>(2);
    const RtasMidiEvent events[3] = {{{0x90, 60, 100, 0}, 0}, {{0x80, 60, 0, 0}, 10}, {{0xb0, 7, 90, 0}, 20}};
    std::vector<float> in(64), out(64);
    p->setInputSignal(0, in.data(), 64);
    p->setOutputSignal(0, out.data());
    ASSERT_TRUE(p->deliverMidi(events, 3));
    // One delivery is followed by three renders. Events kept after the first render would be sent
    // again and raise the count to 9.
    for (int block = 0; block < 3; ++block)
    {
        p->setInputSignal(0, in.data(), 64);
        p->render();
    }
    EXPECT_EQ(core->midiEventsDelivered, 3);
}

// A core whose texts run past every buffer: 62 characters with its infinity sign two before the end
// (the learned text's "oo dB" must stay inside the buffer), and 300 characters.
TEST_F(ProcessTest, CoreTextsLongerThanTheBuffersAreCut)
{
    for (int length : {62, 300})
    {
        core->longTexts = length;
        core->numParams = 2;
        auto* p = create<CWrapperRTASProcess>(2);
        ASSERT_EQ(p->numControls(), 3) << length;
        const std::string kept(63, 'x'); // the longest text the bridge takes, its end included in 64
        // The sign at index 60 stays in the name, since only learned value texts have it replaced.
        // For 300 characters the first 63 are kept.
        const std::string coreName = length > 63 ? kept : std::string(60, 'x') + "\x88x";
        // The index prefix is added after the cut, so the full name may be longer than 63
        // characters, while the short names are cut from the core's name without the prefix.
        EXPECT_EQ(std::string(p->control(2)->names()),
                  "0: " + coreName + "\n" + coreName.substr(0, 5) + "\n" + coreName.substr(0, 3) + "\n");
        auto* learned = dynamic_cast<CPluginControl_VST_Learn*>(p->GetControl(2));
        ASSERT_NE(learned, nullptr) << length;
        // The value text is cut to eight characters, so neither the sign near the end nor its
        // replacement can be seen in it.
        EXPECT_EQ(text(*learned, 0), "xxxxxxxx") << length;
        CPluginWrapper* wrapper = p->getCoreHost();
        char display[CPluginWrapperInterface::coreTextBytes];
        std::memset(display, 0, sizeof display);
        wrapper->getCoreParameterDisplayText(0, display);
        EXPECT_EQ(std::strlen(display), std::min<size_t>(static_cast<size_t>(length), 63)) << length;
    }
}

// A program-form blob names its current program in outside bytes: only one the core has is selected.
TEST_F(CoreHostTest, AProgramFormBlobSelectsOnlyAProgramTheCoreHas)
{
    core->flags = effFlagsCanReplacing; // no chunks: the program form
    CPluginWrapper wrapper(nullptr, callback());
    ASSERT_TRUE(wrapper.loadCoreLibrary(SCRIPTED_CORE));
    // The order matters because the selection carries over: after 1 is chosen, 200 and 2 must
    // leave it alone, 2 being the first index past the core's two programs. The 0 at the end shows
    // that a valid index is still accepted.
    struct Case
    {
        uint8_t program;
        int selected;
    } cases[] = {{1, 1}, {200, 1}, {2, 1}, {0, 0}};
    for (const Case& c : cases)
    {
        // Only the header of 16 bytes, with the program index in its last four, high byte first.
        const uint8_t blob[16] = {0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0x20, 0x01, 0, 0, 0, c.program};
        wrapper.setStateInformation(blob, sizeof blob);
        EXPECT_EQ(core->program, c.selected) << int{c.program};
    }
}

// A core the bridge cannot trust: it throws from its entry point or from every call, or reports counts
// no effect has. The bridge refuses it with its message or answers 0 for it, and never ends the host.
TEST_F(ProcessTest, ACoreThatThrowsOrReportsAbsurdCountsNeverReachesTheHost)
{
    struct Case
    {
        const char* what;
        int throwing;
        int numParams;
        int numPrograms;
        bool refused;
    } cases[] = {{"entry point throws", throwFromMain, 4, 2, true},
                 {"2^31 - 1 parameters", throwNowhere, INT32_MAX, 2, true},
                 {"4097 parameters", throwNowhere, 4097, 2, true},
                 {"negative parameters", throwNowhere, -1, 2, true},
                 {"2^31 - 1 programs", throwNowhere, 4, INT32_MAX, true},
                 {"every call throws", throwFromCalls, 4, 2, false}};
    for (const Case& c : cases)
    {
        messages.clear();
        core->throwing = c.throwing;
        core->numParams = c.numParams;
        core->numPrograms = c.numPrograms;
        for (int32_t type : {2, 4})
        {
            // Types 2 and 4 create different classes, so the loop asks for a common base and then
            // casts to the one that gives access to the core host.
            auto* p = dynamic_cast<CWrapperProcess*>(create<CEffectProcess>(type));
            ASSERT_NE(p, nullptr) << c.what;
            EXPECT_EQ(p->getCoreHost()->core() == nullptr, c.refused) << c.what;
            // A refused core leaves just the master bypass. One that throws from its calls keeps
            // its record, and so has the bypass and four parameters.
            EXPECT_EQ(p->numControls(), c.refused ? 1 : 5) << c.what;
            // The outputs start at 9 so that a render that writes nothing is not mistaken for one
            // that writes silence.
            std::vector<float> in(256, 0.5f), out0(256, 9.0f), out1(256, 9.0f);
            p->startPass();
            p->setInputSignal(0, in.data(), 256);
            p->setOutputSignal(0, out0.data());
            p->setOutputSignal(1, out1.data());
            p->render();
            EXPECT_EQ(out0[100], 0.0f) << c.what; // silence, not the buffers' old content
            const OSType all = rtasFourCC('A', 'l', 'l', ' ');
            std::vector<uint8_t> record(static_cast<size_t>(p->chunkSize(all)));
            auto* chunk = reinterpret_cast<SFicPlugInChunk*>(record.data());
            // Saving and loading must both succeed without a working core, so that the host can
            // still store and reopen its session.
            EXPECT_EQ(p->getChunk(all, chunk), noErr) << c.what;
            EXPECT_EQ(p->setChunk(all, chunk), noErr) << c.what;
        }
        // Each of the two processes loads the core for itself, so a refusal is reported twice.
        EXPECT_EQ(messages, std::vector<std::string>(c.refused ? 2 : 0, "Plug-in core lib failed to load."))
            << c.what;
        // Released while the core still throws, so tearing a process down is covered too. Clearing
        // the list afterwards keeps no released pointer in it.
        for (IRtasProcess* p : processes)
            p->release();
        processes.clear();
        core->throwing = throwNowhere; // before the next entry point runs
    }
}

#if !defined(_WIN32)
// A FIFO in the core's place would block the loader for as long as nobody writes to it.
TEST_F(CoreHostTest, AnythingButARegularFileIsRefusedBeforeLoading)
{
    TemporaryFolder temp;
    const std::string fifo = temp / "TEV Oro.so";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The second path is the temporary folder itself. Both are refused with the message a missing
    // library gives; for the FIFO an attempt to load would hang this test, not fail it.
    for (const std::string& path : {fifo, temp.path()})
    {
        messages.clear();
        CPluginWrapper wrapper(nullptr, callback());
        EXPECT_FALSE(wrapper.loadCoreLibrary(path.c_str()));
        EXPECT_EQ(messages, std::vector<std::string>{"Plug-in core lib failed to load."});
    }
}
#endif
