// The built plug-in "TEV Oro.so" loaded as a host loads it: record, identity, parameters, programs,
// channels and the requests it sends to its host.
#include "platform/os/DynamicLibrary.h"
#include "platform/vst2/host/HostedEffect.h"
#if !defined(_WIN32)
#include "tests/platform/os/BlockingGuard.h"
#include "tests/platform/os/TemporaryFolder.h"
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

using tev::HostedEffect;
using tev::HostRequest;

namespace
{

// Builds a new instance on each call. An ASSERT cannot be used in a function that returns a value,
// so a failed load is only recorded here and the callers check for null before they use the
// result.
std::unique_ptr<HostedEffect> loadOro()
{
    std::string error;
    auto host = HostedEffect::load(TEV_ORO_PATH, error);
    EXPECT_NE(host, nullptr) << error;
    return host;
}

// Answers 0 for the version and 1 for everything else, so the version is the only answer that
// gives a reason to refuse.
VstIntPtr VSTCALLBACK refusingHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 0 : 1;
}

// A C++ host whose callback throws at the request with opcode failingOpcode.
VstInt32 failingOpcode = -1;
// The callback is a plain function pointer without user data, so the opcode to fail at is passed
// through the variable above. At -1 it throws for none of the requests the tests name and acts as
// a 2400 host that answers 0.
VstIntPtr VSTCALLBACK throwingHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    if (opcode == failingOpcode) throw std::runtime_error("host failed");
    return opcode == audioMasterVersion ? 2400 : 0;
}

} // namespace

TEST(OroPlugin, RecordAndIdentity)
{
    auto host = loadOro();
    ASSERT_NE(host, nullptr);
    // The pointer is taken once and read again after each change of rate below, so the effect must
    // update this same record in place.
    const AEffect* record = host->effect();
    EXPECT_EQ(record->magic, kEffectMagic);
    EXPECT_EQ(record->version, 1);
    // One program is declared, although the indexed names of 24 can be read, as the program name
    // test shows.
    EXPECT_EQ(record->numPrograms, 1);
    // Valid indices therefore run from 0 to 57.
    EXPECT_EQ(record->numParams, 58);
    EXPECT_EQ(record->numInputs, 2);
    EXPECT_EQ(record->numOutputs, 2);
    EXPECT_EQ(record->uniqueID, vstFourCC('T', 'O', 'r', 'o'));
    // The flags are compared as a whole, so an extra flag fails as surely as a missing one.
    EXPECT_EQ(record->flags, effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks |
                                 effFlagsNoSoundInStop | effFlagsCanDoubleReplacing);
    EXPECT_EQ(record->initialDelay, 120);
    EXPECT_EQ(host->getEffectName(), "TEV Oro");
    EXPECT_EQ(host->getProductString(), "TEV Oro");
    EXPECT_EQ(host->getVendorString(), EXPECTED_VENDOR);
    EXPECT_EQ(host->getVendorVersion(), 1500);
    EXPECT_EQ(host->getVstVersion(), 2400);
    EXPECT_EQ(host->getPlugCategory(), kPlugCategMastering);
    EXPECT_EQ(host->getProgram(), 0);

    // The delay is in samples and depends on the rate: 120 at 44100, 96 at 96000 and none at
    // 192000. Going back to 44100 shows that it is computed anew at each change and can grow
    // again.
    host->setSampleRate(96000);
    EXPECT_EQ(record->initialDelay, 96);
    host->setSampleRate(192000);
    EXPECT_EQ(record->initialDelay, 0);
    host->setSampleRate(44100);
    EXPECT_EQ(record->initialDelay, 120);
}

// Pins down the exact sequence of requests sent while the instance is built. There are 58 * 2 =
// 116 for the parameter values and 6 more that end with Link switched on, 122 in all.
TEST(OroPlugin, ConstructionSelectsProgramZeroThroughTheHost)
{
    auto host = loadOro();
    ASSERT_NE(host, nullptr);
    const std::vector<HostRequest> requests = host->requests();
    ASSERT_EQ(requests.size(), 58u * 2 + 6);
    for (const HostRequest& r : requests)
        EXPECT_TRUE(r.duringEntry);
    // Each value of "Default" twice (setParamNormalized, then performEdit), Link held at 0 meanwhile.
    for (int id = 0; id < 58; ++id)
    {
        // Link already reads 1 by the time the test looks, so its earlier 0 cannot come from
        // getParameter and is given by hand.
        const float expected = id == 7 ? 0.0f : host->getParameter(id);
        for (int k = 0; k < 2; ++k)
        {
            // The two requests of a parameter lie side by side, so id 7 is found at 14 and 15.
            const HostRequest& r = requests[2 * id + k];
            EXPECT_EQ(r.opcode, audioMasterAutomate) << id;
            EXPECT_EQ(r.index, id);
            EXPECT_EQ(r.opt, expected) << id;
        }
    }
    // Link gets its real value only after all the others, as two more automation requests between
    // two pairs of begin and end. The begin and end requests carry index 0, not Link's 7.
    const struct
    {
        VstInt32 opcode;
        VstInt32 index;
        float opt;
    } tail[] = {{audioMasterBeginEdit, 0, 0}, {audioMasterEndEdit, 0, 0},   {audioMasterAutomate, 7, 1},
                {audioMasterAutomate, 7, 1},  {audioMasterBeginEdit, 0, 0}, {audioMasterEndEdit, 0, 0}};
    for (size_t i = 0; i < 6; ++i)
    {
        // The tail starts right after the 58 * 2 = 116 value requests.
        const HostRequest& r = requests[116 + i];
        EXPECT_EQ(r.opcode, tail[i].opcode) << i;
        EXPECT_EQ(r.index, tail[i].index) << i;
        EXPECT_EQ(r.opt, tail[i].opt) << i;
    }
    EXPECT_EQ(host->getParameter(7), 1.0f);
}

TEST(OroPlugin, ParameterNamesDisplaysAndProperties)
{
    auto host = loadOro();
    ASSERT_NE(host, nullptr);
    // The first four values are row numbers in the steps table below, so the order here and there
    // must stay the same. None has no row and must stay out of that lookup.
    enum Kind
    {
        Switch,
        Channel,
        Gain,
        HighPass,
        None
    };
    // The last three rows lie outside the 58 parameters. Index 58 still has a name but no display
    // text, while 59 and -1 give empty texts for both, and none of the three can be automated.
    const struct
    {
        VstInt32 index;
        const char* name;
        const char* display;
        Kind kind;
        bool automatable;
    } rows[] = {
        {0, "Power", "On", Switch, true},
        {1, "BpsCh1", "Off", Switch, true},
        {3, "Channel", "Stereo", Channel, true},
        {4, "MS", "Stereo", Switch, true},
        {6, "2x", "Off", Switch, true},
        {7, "Link", "On", Switch, true},
        {8, "DriveL", "0.00", Gain, true},
        {10, "HpfL", "Off", HighPass, true},
        {11, "HpfR", "Off", HighPass, true},
        {13, "OutputR", "0.00", Gain, true},
        {14, "28kL", "Off", Switch, true},
        {22, "ProcL", "On", Switch, true},
        {25, "LShelfR", "Off", Switch, true},
        {26, "LFreqL", "Off", None, true},
        {31, "MFreqR", "Off", None, true},
        {34, "HShelfL", "Off", Switch, true},
        {37, "HFreqR", "Off", None, true},
        {42, "LShlfL2", "Off", Switch, true},
        {44, "LFreqL2", "Off", None, true},
        {47, "LGainR2", "0.00", Gain, true},
        {53, "HShlfR2", "Off", Switch, true},
        {55, "HFreqR2", "Off", None, true},
        {57, "HGainR2", "0.00", Gain, true},
        {58, "Latency", "", None, false},
        {59, "", "", None, false},
        {-1, "", "", None, false},
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(host->getParameterName(row.index), row.name) << row.index;
        EXPECT_EQ(host->getParameterDisplay(row.index), row.display) << row.index;
        // The label is two spaces for every index tried, even those out of range.
        EXPECT_EQ(host->getParameterLabel(row.index), "  ") << row.index;
        EXPECT_EQ(host->canBeAutomated(row.index), row.automatable) << row.index;

        VstParameterProperties properties{};
        const bool has = host->getParameterProperties(row.index, properties);
        // Having no properties does not mean having no automation: the frequency parameters, such
        // as 26, can be automated but report none.
        EXPECT_EQ(has, row.kind != None) << row.index;
        // Skips the rows of kind None, for which steps has no entry.
        if (!has) continue;
        EXPECT_STREQ(properties.label, row.name);
        // The short label has room for 8 characters with the terminator, so 7 remain for the name.
        EXPECT_EQ(std::string(properties.shortLabel), std::string(row.name).substr(0, 7));
        const int switchFlag = row.kind == Switch ? kVstParameterIsSwitch : 0;
        EXPECT_EQ(properties.flags, kVstParameterUsesFloatStep | switchFlag) << row.index;
        // One row per kind, holding the normal, small and large step. A gain moves by 1/32, or by
        // a tenth of that for the small step. A step of 0.25 gives the channel switch 5 positions,
        // and 1/11 gives the high-pass 12.
        const float steps[][3] = {{1, 1, 1},
                                  {0.25f, 0.25f, 0.25f},
                                  {0.03125f, 0.003125f, 0.03125f},
                                  {1.0f / 11, 1.0f / 11, 1.0f / 11}};
        EXPECT_EQ(properties.stepFloat, steps[row.kind][0]) << row.index;
        EXPECT_EQ(properties.smallStepFloat, steps[row.kind][1]) << row.index;
        EXPECT_EQ(properties.largeStepFloat, steps[row.kind][2]) << row.index;
    }

    // Display texts follow the values; a 'DAE1' marker shows its own value, clamped, and changes nothing.
    host->setParameter(28, 0.503f);
    // The texts fit (value - 0.5) * 32 with two decimals: 0.003 * 32 = 0.096, shown as 0.10.
    EXPECT_EQ(host->getParameterDisplay(28), "0.10");
    // The same buffer carries the question in and the text out. The marker fills bytes 0 to 3 and
    // the float bytes 4 to 7, copied with memcpy because a char array promises no alignment for
    // either type.
    char buffer[64] = {};
    const VstInt32 marker = 0x44414531;
    const float shown = 2.0f;
    std::memcpy(buffer, &marker, 4);
    std::memcpy(buffer + 4, &shown, 4);
    host->dispatch(effGetParamDisplay, 28, 0, buffer);
    // The 2.0 is clamped to 1.0 before it is turned into text: (1 - 0.5) * 32 = 16.
    EXPECT_STREQ(buffer, "16.00");
    EXPECT_EQ(host->getParameter(28), 0.503f);
    EXPECT_EQ(host->getParameterDisplay(3), "Stereo");
    // Lies just below 0.375, the middle between the steps 0.25 and 0.5, so a value between two
    // steps must still give one of the fixed texts.
    host->setParameter(3, 0.374f);
    EXPECT_EQ(host->getParameterDisplay(3), "Left");
}

TEST(OroPlugin, CanDoPinsAndSpeakerArrangements)
{
    auto host = loadOro();
    ASSERT_NE(host, nullptr);
    const struct
    {
        const char* text;
        VstIntPtr answer;
    } canDo[] = {{"offline", 1},
                 {"1in1out", 1},
                 {"1in2out", 1},
                 {"2in2out", 1},
                 {"plugAsChannelInsert", 1},
                 {"Offline", 0},
                 {"2in1out", 0},
                 {"offline ", 0},
                 {"receiveVstMidiEvent", 0},
                 {"", 0},
                 {"sendVstTimeInfo", 0}};
    // The texts must match exactly: a capital letter or a trailing space is enough for a 0.
    for (const auto& c : canDo)
        EXPECT_EQ(host->canDo(c.text), c.answer) << c.text;

    for (VstInt32 index : {0, 1})
    {
        VstPinProperties in{};
        VstPinProperties out{};
        ASSERT_TRUE(host->getInputProperties(index, in));
        ASSERT_TRUE(host->getOutputProperties(index, out));
        // Pins are indexed from 0 but labelled from 1, so index 0 reads "TEV Oro 1 In".
        EXPECT_EQ(std::string(in.label), "TEV Oro " + std::to_string(index + 1) + " In");
        EXPECT_EQ(std::string(out.label), "TEV Oro " + std::to_string(index + 1) + " Out");
        EXPECT_EQ(in.flags, kVstPinIsActive | kVstPinIsStereo);
        EXPECT_EQ(out.flags, kVstPinIsActive | kVstPinIsStereo);
    }
    VstPinProperties pin{};
    // Index 2 is the first one past the two channels.
    EXPECT_FALSE(host->getInputProperties(2, pin));
    EXPECT_FALSE(host->getOutputProperties(2, pin));

    // Mono to mono, mono to stereo and stereo to stereo are accepted, in line with the canDo
    // answers above. Stereo to mono is refused here just as "2in1out" is there.
    const struct
    {
        VstInt32 in;
        VstInt32 out;
        bool accepted;
    } arrangements[] = {{1, 1, true},  {1, 2, true},  {2, 2, true},
                        {2, 1, false}, {0, 0, false}, {8, 8, false}};
    for (const auto& a : arrangements)
    {
        VstSpeakerArrangement input = HostedEffect::makeArrangement(a.in);
        VstSpeakerArrangement output = HostedEffect::makeArrangement(a.out);
        EXPECT_EQ(host->setSpeakerArrangement(input, output), a.accepted) << a.in << " to " << a.out;
    }
}

TEST(OroPlugin, ProgramNamesAndRename)
{
    auto host = loadOro();
    ASSERT_NE(host, nullptr);
    // Names need not be unique: the last three programs are all called "Init", so a program can
    // only be told apart by its index.
    const char* const names[24] = {"Default",
                                   "Fat Kick",
                                   "Give it air",
                                   "Vox",
                                   "Female",
                                   "LowFi Bass",
                                   "Metal Kick",
                                   "Drum group",
                                   "Drums1",
                                   "Drums2",
                                   "Round",
                                   "Mastering 96k Gentle",
                                   "Mastering 96k Open",
                                   "Mastering round",
                                   "Mastering loudness",
                                   "Old phone",
                                   "Wide warm guitar",
                                   "Pseudo amp",
                                   "Experimental Bass",
                                   "R101",
                                   "Tshirt",
                                   "Init",
                                   "Init",
                                   "Init"};
    for (VstInt32 index = 0; index < 24; ++index)
    {
        std::string name;
        ASSERT_TRUE(host->getProgramNameIndexed(index, name)) << index;
        EXPECT_EQ(name, names[index]);
    }
    std::string name;
    // Index 24 is the first one past the end and is answered with false, not with an empty name.
    EXPECT_FALSE(host->getProgramNameIndexed(24, name));
    EXPECT_EQ(host->getProgramName(), "Default");
    // Drops the automation requests sent during construction, which would otherwise fail the check
    // for none below.
    host->clearRequests();
    host->setProgramName("A name far longer than twenty-three");
    // The name is cut to 23 characters, and the last one kept here is the space after "than".
    EXPECT_EQ(host->getProgramName(), "A name far longer than ");
    // The editors' refresh notice is no host parameter: the host hears nothing of it.
    EXPECT_TRUE(host->requestsOf(audioMasterAutomate).empty());
}

TEST(OroPlugin, AHostsValueMovesItsOwnChannelAndReportsNothing)
{
    // Link is on in a fresh instance; the host holds a lane for each channel.
    auto host = loadOro();
    ASSERT_NE(host, nullptr);
    ASSERT_EQ(host->getParameter(7), 1.0f);
    host->clearRequests();
    // This parameter also decides the editor's width. No editor is open, so setting it must not
    // lead to a size request either.
    host->setParameter(5, 1.0f);
    host->setParameter(28, 0.75f);
    host->setParameter(17, 1.0f);
    // Looks at requests of every kind, not only automation, so a begin or end of an edit would
    // fail as well.
    EXPECT_TRUE(host->requests().empty());
    EXPECT_EQ(host->getParameter(28), 0.75f);
    // Parameters 28 and 29 are a linked pair, as are 16 and 17. With Link on, the partner still
    // keeps its old value, so a host that plays back a lane per channel does not have one lane
    // overwrite the other.
    EXPECT_EQ(host->getParameter(29), 0.5f);
    EXPECT_EQ(host->getParameter(17), 1.0f);
    EXPECT_EQ(host->getParameter(16), 0.0f);
}

// Audacity answers every automation request by setting that parameter at once: a set of either
// channel of every kind of pair, and a chunk load, settle there.
TEST(OroPlugin, LinkSettlesUnderAHostThatAnswersAutomation)
{
    auto host = loadOro();
    ASSERT_NE(host, nullptr);
    // From here on the host sets a parameter from within its callback, so a setParameter that
    // reported itself would be entered again before it had returned.
    host->answerAutomation(true);
    const struct
    {
        const char* name;
        VstInt32 left;
        float value;
    } pairs[] = {{"Drive", 8, 0.7f},
                 {"Output", 12, 0.25f},
                 {"LGain", 28, 0.6f},
                 {"MFreq", 30, 0.4f},
                 {"Phase", 16, 1.0f}};
    for (const auto& pair : pairs)
    {
        for (VstInt32 id : {pair.left, pair.left + 1})
        {
            SCOPED_TRACE(std::string(pair.name) + (id == pair.left ? " left" : " right"));
            // Left channels have even indices, so flipping the lowest bit gives the other channel
            // both ways: 8 becomes 9 and 9 becomes 8. A pair with an odd left index would break
            // this.
            const VstInt32 partner = id ^ 1;
            // The right channel gets the complement, about 0.3 for a left Drive of 0.7. The two
            // sides differ for every pair, so a value copied across by Link would show.
            const float value = id == pair.left ? pair.value : 1.0f - pair.value;
            const float partnerBefore = host->getParameter(partner);
            host->clearRequests();
            host->setParameter(id, value);
            EXPECT_EQ(host->refusedAnswers(), 0);
            // Allows the host's own call and one answer nested in it. Partners that kept answering
            // each other would go deeper.
            EXPECT_LE(host->deepestSetParameterNesting(), 2);
            EXPECT_EQ(host->getParameter(id), value);
            EXPECT_EQ(host->getParameter(partner), partnerBefore);
            EXPECT_TRUE(host->requestsOf(audioMasterAutomate).empty());
        }
    }

    // A chunk holding other values loads through the same host and keeps them.
    const std::vector<uint8_t> chunk = host->getChunk(false);
    // Moves the left channels away from the saved values, so that the load has something to
    // restore.
    for (const auto& pair : pairs)
        host->setParameter(pair.left, 0.0f);
    host->clearRequests();
    EXPECT_EQ(host->setChunk(chunk.data(), chunk.size(), false), 0);
    EXPECT_EQ(host->refusedAnswers(), 0);
    EXPECT_LE(host->deepestSetParameterNesting(), 2);
    // Saving again must give the same bytes, which covers every value in the chunk and not only
    // the pairs listed here.
    EXPECT_EQ(host->getChunk(false), chunk);
    // The right channels must still hold their complements. Had Link acted during the load, the
    // right Drive would have taken on the 0.7 of the left.
    for (const auto& pair : pairs)
        EXPECT_EQ(host->getParameter(pair.left + 1), 1.0f - pair.value) << pair.name;
}

TEST(OroPlugin, ProcessesAudioDelayedByItsLatency)
{
    auto host = loadOro();
    ASSERT_NE(host, nullptr);
    host->setSampleRate(44100);
    host->setBlockSize(256);
    // The rate and block size are set first, since processing may start only after resume.
    host->resume();
    std::vector<float> left(1024), right(1024);
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = right[i] =
            static_cast<float>(0.5 * std::sin(2 * 3.14159265358979323846 * 1000.0 * i / 44100.0));
    std::vector<float> outLeft(1024, 9.0f), outRight(1024, 9.0f);
    // Feeds the signal as four consecutive blocks of 256, with the pointers moved on each time, so
    // the effect has to carry its state from one block to the next.
    for (size_t start = 0; start < left.size(); start += 256)
    {
        float* inputs[] = {left.data() + start, right.data() + start};
        float* outputs[] = {outLeft.data() + start, outRight.data() + start};
        host->processReplacing(inputs, outputs, 256);
    }
    double energy = 0;
    for (size_t i = 0; i < outLeft.size(); ++i)
    {
        ASSERT_TRUE(std::isfinite(outLeft[i]) && std::isfinite(outRight[i])) << i;
        // Skips the first 200 samples, which cover the 120 samples of latency at this rate and
        // some settling time. The mean is then taken over the remaining 824.
        if (i >= 200) energy += outLeft[i] * outLeft[i];
    }
    // A sine of amplitude 0.5 has a mean square of 0.5 * 0.5 / 2 = 0.125, so the limit leaves room
    // for some change in level but not for silence.
    EXPECT_GT(energy / (outLeft.size() - 200), 0.05); // a 0.5 sine carries 0.125
    host->suspend();
}

TEST(OroLibrary, ExportsExactlyTheEntryPointsAndRefusesAnOldHost)
{
    // The library is opened directly, without HostedEffect, so that the entry points can be called
    // with callbacks of the test's own.
    tev::DynamicLibrary library;
    ASSERT_TRUE(library.open(TEV_ORO_PATH)) << library.error();
    using Entry = AEffect* (*)(audioMasterCallback);
    for (const char* name : {"VSTPluginMain", "main"})
    {
        auto entry = reinterpret_cast<Entry>(library.symbol(name));
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry(refusingHost), nullptr) << name;
        // Without a callback the version cannot be asked, so a null one must be refused before it
        // is called.
        EXPECT_EQ(entry(nullptr), nullptr) << name;
    }
    for (const char* name : {"InitDll", "ExitDll"})
    {
        auto hook = reinterpret_cast<bool (*)()>(library.symbol(name));
        ASSERT_NE(hook, nullptr) << name;
        // ExitDll is called here as well, and the entry point is used again further down, so this
        // call must not leave the library unusable.
        EXPECT_TRUE(hook()) << name;
    }
    // A failure during construction, even one the host throws, answers null instead of unwinding into
    // the host.
    auto entry = reinterpret_cast<Entry>(library.symbol("VSTPluginMain"));
    // The three opcodes fail at different moments: the version is asked of the host at the outset,
    // while the automation and edit requests come in the middle of construction, when part of the
    // instance already exists.
    for (VstInt32 opcode : {audioMasterVersion, audioMasterAutomate, audioMasterBeginEdit})
    {
        failingOpcode = opcode;
        AEffect* effect = nullptr;
        EXPECT_NO_THROW(effect = entry(throwingHost)) << opcode;
        EXPECT_EQ(effect, nullptr) << opcode;
    }
    // After three failed attempts a host that does not throw must still get an instance, so a
    // failure may leave nothing behind that blocks the next one.
    failingOpcode = -1;
    AEffect* effect = entry(throwingHost);
    ASSERT_NE(effect, nullptr);
    // No wrapper owns this effect, so the test has to close it itself. That is its end: the
    // pointer must not be used afterwards.
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    // Nothing of the libraries inside leaks out.
    EXPECT_EQ(library.symbol("_ZN9Steinberg7FObject6addRefEv"), nullptr);
    EXPECT_EQ(library.symbol("_ZN11AudioEffect10dispatcherEiilPvf"), nullptr);
}

TEST(OroPlugin, ChunkCarriesTheProgramsBackIntoANewInstance)
{
    auto first = loadOro();
    ASSERT_NE(first, nullptr);
    first->setProgramName("Renamed");
    first->setParameter(12, 0.25f);
    const std::vector<uint8_t> chunk = first->getChunk(false);
    // The size is fixed, whatever the names and values are. The test stops if it differs, because
    // the chunk is loaded below.
    ASSERT_EQ(chunk.size(), 48625u);
    EXPECT_EQ(first->getChunk(true).size(), 48625u); // isPreset makes no difference

    // The first instance is still alive, so the values found in the second can have come from the
    // chunk only if the two share no state, and the chunk is the one thing handed over.
    auto second = loadOro();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->setChunk(chunk.data(), chunk.size(), false), 0);
    EXPECT_EQ(second->getProgramName(), "Renamed");
    EXPECT_EQ(second->getParameter(12), 0.25f);
    // A size of 100 with no data behind it must be refused with -1, where a load that succeeds
    // gives 0.
    EXPECT_EQ(second->dispatch(effSetChunk, 0, 100, nullptr), -1);
}

#if !defined(_WIN32)
// A FIFO in place of any value read at start-up (a FIFO without a writer blocks whoever opens it to
// read) must not hold the host inside the entry point: the instance starts from the factory programs.
TEST(OroPlugin, ValuesThatAreNoRegularFilesLeaveTheFactoryPrograms)
{
    TemporaryFolder settings;
    // Has to be set before the first load, because the values are read while an instance starts.
    // The empty folder keeps the settings of whoever runs the test out of the comparison.
    ScopedEnvironment home("XDG_CONFIG_HOME", settings.path().c_str());
    auto factory = loadOro();
    ASSERT_NE(factory, nullptr);
    // The reference is taken while the folder holds no values yet, so it shows what an instance
    // contains when there is nothing to read.
    const std::vector<uint8_t> factoryChunk = factory->getChunk(false);

    const std::string folder = settings / "Tevarion-soft/TEVOro";
    std::filesystem::create_directories(folder);
    std::vector<std::string> fifos;
    for (const char* name : {"DefaultBank", "DefaultPreset", "CurrDir", "CurrBank", "CurrPreset"})
    {
        fifos.push_back(folder + "/" + name);
        ASSERT_EQ(::mkfifo(fifos.back().c_str(), 0600), 0) << name;
    }
    // Declared outside the lambda so that the instance outlives the timed call and can be examined
    // after it.
    std::unique_ptr<HostedEffect> host;
    EXPECT_TRUE(returnsWithin(std::chrono::seconds(30), fifos, [&] { host = loadOro(); }));
    ASSERT_NE(host, nullptr);
    // Compares the whole chunk, so a single value picked up from one of the FIFOs would show.
    EXPECT_EQ(host->getChunk(false), factoryChunk);
    EXPECT_EQ(host->getProgramName(), "Default");
}
#endif

// Audacity reads the rectangle of effEditGetRect without checking it: the effect claims an editor, so
// a valid rectangle is written before the first open and after a close alike.
TEST(OroPlugin, EditorRectIsWrittenBeforeTheFirstOpenAndAfterClose)
{
    auto host = loadOro();
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(host->effect()->flags & effFlagsHasEditor);
    // The close at the end of the first round comes without any open before it, so closing an
    // editor that was never opened must leave the rectangle readable too.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round == 0 ? "before the first open" : "after a close");
        ERect* rect = nullptr;
        // The effect hands out a pointer to a rectangle of its own, so the argument is the address
        // of a pointer. It starts null, which lets the next check notice an answer of 1 that wrote
        // nothing.
        EXPECT_EQ(host->dispatch(effEditGetRect, 0, 0, &rect), 1);
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->top, 0);
        EXPECT_EQ(rect->left, 0);
        // 394 is the width with both optional modules off, as they are in a fresh instance.
        EXPECT_EQ(rect->right, 394);
        EXPECT_EQ(rect->bottom, 505);
        host->dispatch(effEditClose);
    }
}
