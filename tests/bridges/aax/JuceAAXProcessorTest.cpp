/*
 * Runs the AAX bridge inside a test host instance and checks both directions: values, chunks and
 * notifications going in from the host, and edits of the core going out to it. A test inserts an
 * instance, calls its AAX parameter interface or speaks for the core through coreAsks, then reads
 * the fake core's state, the instance's automation log or the host's own copy of a value. The
 * instance must be inserted before fakeCore() is called, since the core's library is only looked
 * up, not loaded. Writing into the core's state tells the host nothing by itself; the request that
 * follows does. The later tests answer posts late, twice or from other threads and check where
 * both sides come to rest.
 */
#include "bridges/aax/AAX_CVSTDisplayDelegate.h"
#include "bridges/aax/JuceAAX_Processor.h"
#include "tests/bridges/aax/BridgeTestSupport.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

using namespace bridgetest;

namespace
{

// The chunk that carries the core's state. Its counterpart in these tests is 'elck', which carries
// the values of the AAX parameters.
constexpr AAX_CTypeID allChunk = AAX_FourCC('A', 'l', 'l', ' ');

// Without askSizeFirst the bridge gets GetChunk with no size question before it, and must build
// the data on the spot.
std::vector<uint8_t> getChunk(AAX_IEffectParameters& parameters, AAX_CTypeID id, bool askSizeFirst)
{
    // Room for a chunk whose size was not asked for; it has to exceed what the bridge writes,
    // which is 100 bytes for the core's state here.
    uint32_t size = 1024;
    if (askSizeFirst)
    {
        EXPECT_EQ(parameters.GetChunkSize(id, &size), AAX_SUCCESS);
    }
    std::vector<char> memory(AAX_ChunkAllocationSize(size));
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(memory.data());
    EXPECT_EQ(parameters.GetChunk(id, chunk), AAX_SUCCESS);
    // The length comes from the chunk as the bridge filled it, not from the room allocated.
    return std::vector<uint8_t>(chunk->fData, chunk->fData + chunk->fSize);
}

// Hands the result back unchecked, so that callers decide what to expect. Only the size and the
// data are filled in; the other header fields stay zero from the vector.
AAX_Result setChunk(AAX_IEffectParameters& parameters, AAX_CTypeID id, const std::vector<uint8_t>& bytes)
{
    std::vector<char> memory(AAX_ChunkAllocationSize(bytes.size()));
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(memory.data());
    chunk->fSize = static_cast<int32_t>(bytes.size());
    std::memcpy(chunk->fData, bytes.data(), bytes.size());
    return parameters.SetChunk(id, chunk);
}

} // namespace

TEST(JuceAAXProcessor, DescribesThreeConfigurations)
{
    const tev::AAXHostEffect& effect = bridgeEffect();
    EXPECT_EQ(effect.effectId, "PLUGIN_AAX_BUNDLE");
    EXPECT_EQ(effect.names, (std::vector<std::string>{"TEV Oro", "TEV Oro"}));
    EXPECT_EQ(effect.category, 1u);
    // Stops the test on a wrong count, because the loop below indexes three components.
    ASSERT_EQ(effect.components.size(), 3u);
    // The order is part of the contract: configMono, configMonoStereo and configStereo are the
    // positions 0, 1 and 2 of this list.
    const std::pair<int, int> channels[] = {{1, 1}, {1, 2}, {2, 2}};
    const char* const nativeIds[] = {"Ormm", "Orms", "Orss"};
    for (size_t i = 0; i < 3; ++i)
    {
        const tev::AAXHostComponent& c = *effect.components[i];
        EXPECT_EQ(AAX_StemFormatChannelCount(static_cast<AAX_EStemFormat>(c.property(AAX_eProperty_InputStemFormat))),
                  channels[i].first);
        EXPECT_EQ(AAX_StemFormatChannelCount(static_cast<AAX_EStemFormat>(c.property(AAX_eProperty_OutputStemFormat))),
                  channels[i].second);
        const char* id = nativeIds[i];
        EXPECT_EQ(static_cast<AAX_CTypeID>(c.property(AAX_eProperty_PlugInID_Native)), AAX_FourCC(id[0], id[1], id[2], id[3]));
        EXPECT_EQ(c.property(AAX_eProperty_CanBypass), 1);
        EXPECT_EQ(c.property(AAX_eProperty_UsesClientGUI), 1);
        EXPECT_EQ(c.fields().size(), 5u);
    }
}

TEST(JuceAAXProcessor, ParametersFromLearnedTexts)
{
    auto instance = insert(configStereo);
    AAX_IEffectParameters& p = instance->parameters();
    int32_t count = 0;
    p.GetNumberOfParameters(&count);
    EXPECT_EQ(count, fakeCoreParams + 1); // the master bypass first
    AAX_CString id;
    p.GetParameterIDFromIndex(0, &id);
    EXPECT_STREQ(id.Get(), "MasterBypassID");

    // Two learned texts: a two-state parameter, on from 0.5 (the engine rounds), its texts learned at 0
    // and 0.99.
    struct Case
    {
        const char* id;
        double value;
        const char* text;
    };
    // The odd pair 0.53 and 0.29 fits a float multiplied by 100 and then truncated: 0.53f gives
    // just under 53 and so position 52, while 0.29f rounds to exactly 29. A value above the range,
    // such as 1.5, shows the text of 1.0.
    const Case cases[] = {
        {"1", 0.0, "Off"},    {"1", 0.4999, "Off"},  {"1", 0.5, "On"},      {"1", 1.0, "On"},
        {"0", 0.53, "0.52dB"}, {"0", 0.29, "0.29dB"}, {"0", 1.0, "1.00dB"}, {"0", 1.5, "1.00dB"},
        {"2", 0.45, "B"},      {"MasterBypassID", 0.0, "bypass"}, {"MasterBypassID", 1.0, "on"},
    };
    for (const Case& c : cases) EXPECT_EQ(display(p, c.id, c.value), c.text) << c.id << " at " << c.value;
    // A value with no position (NaN, or beyond any integer) shows no learned text, and converts
    // nothing (the sanitizer build checks float-to-integer conversions here).
    EXPECT_EQ(display(p, "0", std::nan("")), "dB");
    // The cast is to a reference, so it throws and fails the test if the parameters are not the
    // bridge's own class.
    auto& processor = dynamic_cast<AAXClasses::JuceAAX_Processor&>(p).getPluginInstance();
    // Asking the delegate directly goes round the limiting seen above, where 1.5 still found a
    // text, so values far out of range really arrive at the conversion.
    const AAX_CVSTDisplayDelegate<float> delegate(processor.learnedTexts(0));
    for (float odd : {std::nanf(""), 1e30f, -1e30f, 3e9f, -3e9f, 101.0f, -1.0f})
    {
        // Filled beforehand to show that the delegate empties the text instead of leaving it
        // alone, while still returning true.
        AAX_CString text("kept");
        EXPECT_TRUE(delegate.ValueToString(odd, &text));
        EXPECT_EQ(text.StdString(), "") << odd;
    }
    AAX_CString edge;
    // Being slightly negative is not enough to fall out of the table; -1.0 in the loop above does.
    delegate.ValueToString(-0.005f, &edge); // truncated toward zero: position 0
    EXPECT_EQ(edge.StdString(), "0.00");

    struct Kind
    {
        const char* id;
        int32_t steps;
        AAX_EParameterType type;
        bool automatable;
    };
    // Two learned runs make a discrete parameter. Parameter 0 has 101 runs in the processor but is
    // shown to the host as continuous with 100 steps.
    const Kind kinds[] = {{"1", 2, AAX_eParameterType_Discrete, true},
                          {"0", 100, AAX_eParameterType_Continuous, true},
                          {"4", 100, AAX_eParameterType_Continuous, false},
                          {"5", 100, AAX_eParameterType_Continuous, false}};
    for (const Kind& k : kinds)
    {
        int32_t steps = 0;
        AAX_EParameterType type{};
        // Starts as the opposite of the expected answer, so a call that writes nothing fails the
        // check.
        bool automatable = !k.automatable;
        p.GetParameterNumberOfSteps(k.id, &steps);
        p.GetParameterType(k.id, &type);
        p.GetParameterIsAutomatable(k.id, &automatable);
        EXPECT_EQ(steps, k.steps) << k.id;
        EXPECT_EQ(type, k.type) << k.id;
        EXPECT_EQ(automatable, k.automatable) << k.id;
    }

    // Names: numbered and cut; the bypass's by length; a text reads back as 0.
    const std::tuple<const char*, int32_t, const char*> names[] = {
        {"1", 31, "1: Switch"}, {"1", 4, "1: S"}, {"MasterBypassID", 13, "Master Bypass"},
        {"MasterBypassID", 12, "Mast Byp"}, {"MasterBypassID", 7, "MstByp"}, {"MasterBypassID", 5, "MByp"},
        // Room for fewer than four characters still gets the shortest name whole.
        {"MasterBypassID", 3, "MByp"}, {"MasterBypassID", 2, "MByp"}, {"MasterBypassID", 1, "MByp"}};
    // The bypass takes the longest of its names that fits: 13 characters hold "Master Bypass", 12
    // only "Mast Byp", 7 only "MstByp". Other names are simply cut, number included.
    for (const auto& n : names)
    {
        AAX_CString name;
        p.GetParameterNameOfLength(std::get<0>(n), &name, std::get<1>(n));
        EXPECT_STREQ(name.Get(), std::get<2>(n));
    }
    // Starts away from 0, so the check shows that the call really wrote its result; the default
    // value below does the same.
    double parsed = 0.7;
    p.GetParameterValueFromString("0", &parsed, AAX_CString("0.80dB"));
    EXPECT_EQ(parsed, 0.0);
    double defaultValue = 0.5;
    EXPECT_EQ(p.GetParameterDefaultNormalizedValue("0", &defaultValue), AAX_SUCCESS);
    EXPECT_EQ(defaultValue, 0.0);
    EXPECT_EQ(p.GetParameterNormalizedValue("nonsense", &defaultValue), AAX_ERROR_NULL_OBJECT);
}

// The first half sends values in from the host, the second half sends edits out from the core.
// Neither direction may come back as an echo.
TEST(JuceAAXProcessor, HostValuesReachTheCoreAndCoreEditsReachTheHost)
{
    auto instance = insert(configStereo);
    AAX_IEffectParameters& p = instance->parameters();
    FakeCoreState* core = fakeCore();

    // The core is read right after each call, so both ways of setting a value must reach it before
    // they return.
    p.SetParameterNormalizedValue("0", 0.25);
    EXPECT_EQ(core->params[0][0], 0.25f);
    p.UpdateParameterNormalizedValue("2", 0.75, AAX_eUpdateSource_Parameter);
    EXPECT_EQ(core->params[0][2], 0.75f);
    // A relative change is added and then limited: 0.25 + 0.9 would be 1.15, and the core gets
    // 1.0.
    p.SetParameterNormalizedRelative("0", 0.9);
    EXPECT_EQ(core->params[0][0], 1.0f);
    // A NaN from the host never reaches the core.
    p.SetParameterNormalizedValue("0", std::nan(""));
    p.UpdateParameterNormalizedValue("0", std::nan(""), AAX_eUpdateSource_Parameter);
    EXPECT_EQ(core->params[0][0], 1.0f);
    double value = 0.0;
    p.GetParameterNormalizedValue("2", &value);
    EXPECT_EQ(value, 0.75);

    // The core's editor reports an edit: values from 0 to 1 reach the host, others are dropped.
    struct Case
    {
        float value;
        bool reported;
    };
    // Both ends of the range are included, and a value just beyond is dropped, not limited: 1.0001
    // produces no event at all.
    const Case cases[] = {{0.0f, true}, {1.0f, true}, {0.4f, true}, {1.0001f, false}, {-0.5f, false}};
    for (const Case& c : cases)
    {
        instance->clearAutomation();
        // Counted after clearing the log and before the report, so that even a set of an unchanged
        // value would be noticed.
        const int setsBefore = core->setParameterCalls;
        EXPECT_EQ(coreAsks(audioMasterAutomate, 3, 0, c.value), 0);
        const auto events = instance->automation();
        // An assertion, because the first event is read below. The request itself is answered with
        // 0 whether the value was reported or dropped.
        ASSERT_EQ(events.size(), c.reported ? 1u : 0u) << c.value;
        if (c.reported)
        {
            EXPECT_EQ(events[0].id, "3");
            EXPECT_EQ(events[0].value, c.value);
        }
        EXPECT_EQ(core->setParameterCalls, setsBefore) << "the core's own value went back into it";
    }
    // Indices beyond the host's parameters (the core's latency and program-bar notices) are ignored.
    instance->clearAutomation();
    coreAsks(audioMasterAutomate, 59, 0, 0.5f);
    coreAsks(audioMasterAutomate, 1002, 0, 0.5f);
    EXPECT_TRUE(instance->automation().empty());
}

TEST(JuceAAXProcessor, Chunks)
{
    // Declared outside the block so that the first instance is gone before the second is inserted;
    // what the second one holds can then only have come from these bytes.
    std::vector<uint8_t> saved;
    {
        auto instance = insert(configStereo);
        AAX_IEffectParameters& p = instance->parameters();
        int32_t count = 0;
        p.GetNumberOfChunks(&count);
        EXPECT_EQ(count, 2);
        const std::tuple<int32_t, AAX_CTypeID, AAX_Result> ids[] = {
            {0, AAX_FourCC('e', 'l', 'c', 'k'), AAX_SUCCESS},
            {1, allChunk, AAX_SUCCESS},
            {2, 0, AAX_ERROR_INVALID_CHUNK_INDEX},
            {-1, 0, AAX_ERROR_INVALID_CHUNK_INDEX}};
        for (const auto& c : ids)
        {
            // Starts at a value no case expects, which shows that a bad index writes 0 as well as
            // returning the error.
            AAX_CTypeID id = 0xFFFFFFFF;
            EXPECT_EQ(p.GetChunkIDFromIndex(std::get<0>(c), &id), std::get<2>(c)) << std::get<0>(c);
            EXPECT_EQ(id, std::get<1>(c)) << std::get<0>(c);
        }
        p.SetParameterNormalizedValue("0", 0.5);
        // GetChunk without GetChunkSize builds the blob itself: the core's chunk and the two markers.
        saved = getChunk(p, allChunk, false);
        // 92 bytes from the core and 8 bytes appended by the bridge.
        ASSERT_EQ(saved.size(), 92u + 8u);
        EXPECT_EQ(std::vector<uint8_t>(saved.end() - 8, saved.end()),
                  (std::vector<uint8_t>{0, 0, 0x30, 0, 0, 0, 0x30, 0}));
        // Asking for the size first must not change the content: both paths give the same bytes.
        EXPECT_EQ(getChunk(p, allChunk, true), saved);
        EXPECT_EQ(saved[1], 1 + 50); // the fake chunk carries parameter 0
    }
    auto fresh = insert(configStereo);
    FakeCoreState* core = fakeCore();
    EXPECT_EQ(setChunk(fresh->parameters(), allChunk, saved), AAX_SUCCESS);
    // The bridge takes its 8 trailing bytes off again, so the core sees 100 - 8 = 92 bytes. The
    // assertion protects the comparison below, which reads exactly that many.
    ASSERT_EQ(core->loadedChunkSize, 92);
    EXPECT_EQ(std::vector<uint8_t>(core->loadedChunk, core->loadedChunk + 92),
              std::vector<uint8_t>(saved.begin(), saved.end() - 8));

    // The SDK's own chunk of all parameter values round-trips the AAX parameters.
    fresh->parameters().SetParameterNormalizedValue("MasterBypassID", 1.0);
    // Saved with the bypass on, then switched off before loading, so the final 1.0 can only come
    // from the chunk.
    const std::vector<uint8_t> values = getChunk(fresh->parameters(), AAX_FourCC('e', 'l', 'c', 'k'), true);
    fresh->parameters().SetParameterNormalizedValue("MasterBypassID", 0.0);
    EXPECT_EQ(setChunk(fresh->parameters(), AAX_FourCC('e', 'l', 'c', 'k'), values), AAX_SUCCESS);
    double bypass = 0.0;
    fresh->parameters().GetParameterNormalizedValue("MasterBypassID", &bypass);
    EXPECT_EQ(bypass, 1.0);
    // A truncated one sets what it holds whole and stops.
    EXPECT_EQ(setChunk(fresh->parameters(), AAX_FourCC('e', 'l', 'c', 'k'),
                       std::vector<uint8_t>(values.begin(), values.begin() + 5)),
              AAX_SUCCESS);
}

// The event alone decides the mode: both notifications arrive without data. Offline mode lasts
// until the exit event.
TEST(JuceAAXProcessor, OfflineNotificationsSwitchTheProcessor)
{
    auto instance = insert(configStereo);
    auto& processor = dynamic_cast<AAXClasses::JuceAAX_Processor&>(instance->parameters());
    EXPECT_FALSE(processor.getPluginInstance().isNonRealtime());
    processor.NotificationReceived(AAX_eNotificationEvent_EnteringOfflineMode, nullptr, 0);
    EXPECT_TRUE(processor.getPluginInstance().isNonRealtime());
    processor.NotificationReceived(AAX_eNotificationEvent_ExitingOfflineMode, nullptr, 0);
    EXPECT_FALSE(processor.getPluginInstance().isNonRealtime());
}

namespace
{

// The text the host shows for a parameter: its own copy's value through the parameter's display.
std::string hostText(AAX_IEffectParameters& parameters, const char* id)
{
    AAX_CString text;
    parameters.GetParameterValueString(id, &text, 32);
    return text.StdString();
}

} // namespace

// No value is set after insertion, so the agreement has to come from the insertion itself.
TEST(JuceAAXProcessor, HostParametersStartFromTheCoresValues)
{
    auto instance = insert(configStereo);
    AAX_IEffectParameters& p = instance->parameters();
    auto& processor = dynamic_cast<AAXClasses::JuceAAX_Processor&>(p).getPluginInstance();
    for (int i = 0; i < fakeCoreParams; ++i)
    {
        const std::string id = std::to_string(i);
        // The core starts with Switch on and ABA at "B": the host's copies show the same.
        EXPECT_EQ(hostText(p, id.c_str()), display(p, id.c_str(), processor.getParameter(i))) << id;
    }
    // Fixed texts back up the loop, which would also pass if both sides had started from the same
    // wrong values; zeros, for instance, would show "Off" and "A".
    EXPECT_EQ(hostText(p, "1"), "On");
    EXPECT_EQ(hostText(p, "2"), "B");
    EXPECT_EQ(processor.wrapperType, juce::AudioProcessor::wrapperType_AAX);
}

// Loads two chunks that contradict each other, in both orders, and expects the core's state to win
// each time. With the state first, the stale values arrive last and must still lose; if the last
// chunk simply won, the host would show "On" and "A".
TEST(JuceAAXProcessor, TheCoresStateWinsWhateverOrderTheChunksCome)
{
    constexpr AAX_CTypeID valuesChunk = AAX_FourCC('e', 'l', 'c', 'k');
    // The state saved: Switch off, ABA at 0.45, in program 1.
    std::vector<uint8_t> state;
    {
        auto instance = insert(configStereo);
        auto& processor = dynamic_cast<AAXClasses::JuceAAX_Processor&>(instance->parameters()).getPluginInstance();
        // Selected before the values are set, so that they land in program 1; the checks below
        // read them from params[1].
        processor.setCurrentProgram(1);
        instance->parameters().SetParameterNormalizedValue("1", 0.0);
        instance->parameters().SetParameterNormalizedValue("2", 0.45);
        state = getChunk(instance->parameters(), allChunk, true);
    }
    // Host copies that disagree (a session of an older bridge): Switch on, ABA at "A".
    std::vector<uint8_t> staleValues;
    {
        auto instance = insert(configStereo);
        instance->parameters().SetParameterNormalizedValue("1", 1.0);
        instance->parameters().SetParameterNormalizedValue("2", 0.1);
        staleValues = getChunk(instance->parameters(), valuesChunk, true);
    }
    // Each order gets an instance of its own, so nothing restored in one pass helps the other.
    for (const bool stateFirst : {true, false})
    {
        auto instance = insert(configStereo);
        AAX_IEffectParameters& p = instance->parameters();
        FakeCoreState* core = fakeCore();
        if (stateFirst)
        {
            EXPECT_EQ(setChunk(p, allChunk, state), AAX_SUCCESS);
        }
        EXPECT_EQ(setChunk(p, valuesChunk, staleValues), AAX_SUCCESS);
        if (!stateFirst)
        {
            EXPECT_EQ(setChunk(p, allChunk, state), AAX_SUCCESS);
        }
        // The chunk's program is kept (not the one the bridge had selected before), with its values.
        EXPECT_EQ(core->program, 1) << stateFirst;
        EXPECT_EQ(core->params[1][1], 0.0f) << stateFirst;
        EXPECT_EQ(core->params[1][2], 0.45f) << stateFirst;
        EXPECT_EQ(hostText(p, "1"), "Off") << stateFirst;
        EXPECT_EQ(hostText(p, "2"), "B") << stateFirst;
    }
}

// With the link on, a value from the host belongs to its parameter alone: the partner keeps its
// value, and nothing is posted that the host would have to answer.
TEST(JuceAAXProcessor, AHostValueOfALinkedPairIsItsOwnAndPostsNothing)
{
    auto instance = insert(configStereo);
    AAX_IEffectParameters& p = instance->parameters();
    FakeCoreState* core = fakeCore();
    core->linked = true;
    // Differs from the 0.8 sent below, so a mirrored value would show in the partner.
    core->params[0][3] = 0.2f;
    instance->answerSetRequests(true);
    // Empties the log just before the update, so that whatever is found afterwards came from that
    // update.
    instance->clearAutomation();
    p.UpdateParameterNormalizedValue("2", 0.8, AAX_eUpdateSource_Parameter);
    EXPECT_EQ(instance->deliverAnswers(), 0u);
    EXPECT_TRUE(instance->automation().empty());
    EXPECT_EQ(core->params[0][2], 0.8f);
    EXPECT_EQ(core->params[0][3], 0.2f);
    instance->answerSetRequests(false);
}

// The core already stands at 0.4 when the answers begin, and two of them say 0.3. What happens in
// between is not checked; at the end both the core and the host's copy must hold 0.4.
TEST(JuceAAXProcessor, ARepeatedAnswerLeavesTheCoreAtTheHostsLastWord)
{
    auto instance = insert(configStereo);
    AAX_IEffectParameters& p = instance->parameters();
    FakeCoreState* core = fakeCore();
    for (const float value : {0.3f, 0.4f})
    {
        // Stored first and reported second, as when the core's own editor changes a value.
        core->params[0][0] = value;
        coreAsks(audioMasterAutomate, 0, 0, value);
    }
    // The host answers with the values posted, the first one twice.
    for (const float answer : {0.3f, 0.3f, 0.4f}) p.UpdateParameterNormalizedValue("0", answer, AAX_eUpdateSource_Parameter);
    EXPECT_EQ(core->params[0][0], 0.4f);
    EXPECT_EQ(hostText(p, "0"), display(p, "0", 0.4));
}

// A two-state value is brought to its end before posting: 0.5 counts as on, so the host receives
// 1.0, and only one event. A continuous parameter's 0.4 is posted unchanged in an earlier test.
TEST(JuceAAXProcessor, ASwitchAtExactlyHalfIsPostedOnAsTheEnginePlaysIt)
{
    auto instance = insert(configStereo);
    instance->clearAutomation();
    coreAsks(audioMasterAutomate, 1, 0, 0.5f);
    const std::vector<tev::AAXAutomationEvent> posted = instance->automation();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].id, "1");
    EXPECT_EQ(posted[0].value, 1.0);
}

TEST(JuceAAXProcessor, ANaNFromTheHostKeepsTheCoresValueInTheHostsCopy)
{
    auto instance = insert(configStereo);
    AAX_IEffectParameters& p = instance->parameters();
    FakeCoreState* core = fakeCore();
    p.SetParameterNormalizedValue("0", 0.42);
    p.SetParameterNormalizedValue("1", 0.0);
    const double nan = std::nan("");
    // One continuous and one two-state parameter, each through all three ways in that the host has
    // for a value.
    for (const char* id : {"0", "1"})
    {
        const std::string before = hostText(p, id);
        p.SetParameterNormalizedValue(id, nan);
        p.UpdateParameterNormalizedValue(id, nan, AAX_eUpdateSource_Parameter);
        p.SetParameterNormalizedRelative(id, nan);
        EXPECT_EQ(hostText(p, id), before) << id;
        double value = -1.0;
        p.GetParameterNormalizedValue(id, &value);
        EXPECT_FALSE(std::isnan(value)) << id;
    }
    EXPECT_EQ(core->params[0][0], 0.42f);
    EXPECT_EQ(core->params[0][1], 0.0f);
    // An unchanged copy would not be enough; it must also match what the core holds.
    EXPECT_EQ(hostText(p, "0"), display(p, "0", 0.42));
    EXPECT_EQ(hostText(p, "1"), "Off");
}

namespace
{

using AnswerOrder = tev::AAXHostInstance::AnswerOrder;

// Rounds of answers from a host thread of its own until the plug-in posts nothing new; how many (a
// plug-in that echoes its answers reaches the limit).
int answerUntilQuiet(tev::AAXHostInstance& instance, AnswerOrder order, int limit = 100)
{
    int rounds = 0;
    // Starts above zero so that at least one round runs. The closing empty round is counted too: a
    // result of 1 means nothing was owed, and 3 means that two rounds delivered something.
    size_t delivered = 1;
    while (delivered > 0 && rounds < limit)
    {
        // The lambda writes to locals by reference, which works because the thread is joined
        // before they are read. The seed changes with each round but repeats from run to run.
        std::thread host([&] { delivered = instance.deliverAnswers(order, SIZE_MAX, static_cast<uint32_t>(rounds + 7)); });
        host.join();
        ++rounds;
    }
    return rounds;
}

// The user turns a knob in the core's editor: the core takes the value (and, linked, mirrors it) and
// reports what changed.
void userEdits(FakeCoreState* core, int index, float value)
{
    // The core has the value before the report goes out, so whatever the bridge does in response
    // finds the core already changed.
    core->params[core->program][index] = value;
    coreAsks(audioMasterAutomate, index, 0, value);
    if (core->linked && (index == 2 || index == 3))
    {
        // 5 - index swaps the pair, 2 to 3 and 3 to 2. The partner takes the same value with no
        // offset and is reported second.
        core->params[core->program][5 - index] = value;
        coreAsks(audioMasterAutomate, 5 - index, 0, value);
    }
}

} // namespace

// Mixes host sets, editor edits and state loads on this thread while another thread answers late
// and in shuffled order. What is checked is the state at rest, once the steps have ended and the
// remaining answers are in.
TEST(JuceAAXProcessor, AHostAnsweringOnItsOwnThreadWhileValuesAreSetAndStatesLoaded)
{
    for (const bool linked : {true, false})
    {
        auto instance = insert(configStereo);
        AAX_IEffectParameters& p = instance->parameters();
        FakeCoreState* core = fakeCore();
        core->linked = linked;
        // Two states of the core, taken from its chunk with the values set in the core directly.
        const float stateValues[2] = {0.678f, 0.125f};
        std::vector<uint8_t> states[2];
        for (int s = 0; s < 2; ++s)
        {
            // Written straight into the core, so the saved states hold these values although the
            // host was never told of them.
            core->params[0][0] = stateValues[s];
            core->params[0][2] = core->params[0][3] = stateValues[s];
            states[s] = getChunk(p, allChunk, true);
        }
        // Back to zero before the host thread starts, so the run begins from neither of the saved
        // states.
        core->params[0][0] = core->params[0][2] = core->params[0][3] = 0.0f;
        instance->answerSetRequests(true);

        std::atomic<bool> stop{false};
        std::thread host([&] {
            uint32_t seed = 1;
            while (!stop.load())
            {
                // Delivers between one and five answers a call (seed 4 gives 5, seed 5 gives 1),
                // so some can stay owed across later steps and arrive late.
                instance->deliverAnswers(AnswerOrder::shuffled, 1 + seed % 5, seed);
                ++seed;
                std::this_thread::yield();
            }
        });
        // Fixed seeds make the sequence of actions repeatable; how the two threads interleave
        // still varies.
        std::minstd_rand random(linked ? 3 : 4);
        for (int step = 0; step < 300; ++step)
        {
            const int action = static_cast<int>(random() % 4);
            // Parameter 3 is never chosen directly: it changes only through the link or a state
            // load.
            const int index = random() % 2 == 0 ? 0 : 2;
            const float value = static_cast<float>(random() % 1000) / 1000.0f;
            if (action == 0)
            {
                p.SetParameterNormalizedValue(std::to_string(index).c_str(), value);
            }
            else if (action == 1)
            {
                userEdits(core, index, value);
            }
            else if (action == 2)
            {
                const int s = static_cast<int>(random() % 2);
                EXPECT_EQ(setChunk(p, allChunk, states[s]), AAX_SUCCESS);
            }
            else
            {
                std::this_thread::yield(); // the host catches up a little
            }
        }
        // The host thread must be finished before the remaining answers are delivered and the core
        // is read, otherwise values could still move during the comparison.
        stop = true;
        host.join();
        // Three rounds leave room for two that deliver and one that comes back empty.
        EXPECT_LE(answerUntilQuiet(*instance, AnswerOrder::shuffled), 3) << "Link " << linked;
        // At rest the core holds the host's copy: the host's last word, whatever came late.
        for (const int index : {0, 2, 3})
        {
            double copy = 0.0;
            ASSERT_TRUE(instance->lanes().copyOf(std::to_string(index), copy));
            // The copy is a double and the core stores floats, so the copy is narrowed before
            // comparing for equality.
            EXPECT_EQ(core->params[0][index], static_cast<float>(copy)) << "Link " << linked << ", " << index;
        }
        instance->answerSetRequests(false);
    }
}

// One thread keeps loading the host's values chunk while two others set parameters. A set made in
// the middle of a restore must still reach the core, and must have done so by the time the call
// returns.
TEST(JuceAAXProcessor, SetsFromOtherThreadsDuringARestoreReachTheCore)
{
    constexpr AAX_CTypeID valuesChunk = AAX_FourCC('e', 'l', 'c', 'k');
    auto instance = insert(configStereo);
    AAX_IEffectParameters& p = instance->parameters();
    FakeCoreState* core = fakeCore();
    // Once the core's state was restored, the host's chunk of values updates only the host's copies,
    // and ends with a resync.
    EXPECT_EQ(setChunk(p, allChunk, getChunk(p, allChunk, true)), AAX_SUCCESS);
    // Taken once and loaded again and again, so it soon disagrees with what the setters have
    // written; a restore that wrote to the core would undo their values.
    const std::vector<uint8_t> values = getChunk(p, valuesChunk, true);

    std::atomic<bool> stop{false};
    std::thread restorer([&] {
        while (!stop.load()) setChunk(p, valuesChunk, values);
    });
    // Each setter owns a parameter and checks every value it sets reached the core (each value once:
    // none of them answers a value the plug-in posted).
    std::atomic<int> lost{0};
    // The values run from 1/3001 to 3000/3001, all different and strictly between 0 and 1. Each
    // passes as a double and returns to the same float, so exact comparison holds.
    auto setter = [&](int index, bool update) {
        const std::string id = std::to_string(index);
        for (int k = 1; k <= 3000; ++k)
        {
            const float value = static_cast<float>(k) / 3001.0f;
            if (update)
                p.UpdateParameterNormalizedValue(id.c_str(), value, AAX_eUpdateSource_Parameter);
            else
                p.SetParameterNormalizedValue(id.c_str(), value);
            if (core->params[0][index] != value) ++lost;
        }
    };
    // The two setters cover both ways in, Set on parameter 0 and Update on parameter 3, at the
    // same time. As neither touches the other's parameter, a mismatch cannot come from the other
    // setter.
    std::thread first(setter, 0, false);
    std::thread second(setter, 3, true);
    first.join();
    second.join();
    // Stopped only after both setters are done, so restores go on for as long as values are being
    // set.
    stop = true;
    restorer.join();
    EXPECT_EQ(lost.load(), 0);
}
