/*
 * Runs a loaded core effect behind JUCE's processor interface. The constructor loads the core,
 * sets its rate and block size and starts a timer; the destructor undoes this in reverse. Each
 * audio block hands the core its MIDI events, then the transport, then the samples, while a delay
 * line records the input for bypass. Parameter values travel both ways: setParameter writes to the
 * core, automate and the resync report to the host, and a per-thread mark keeps a report from
 * returning to the core. Resync requests mostly just set a countdown that the timer runs down.
 */
#include "bridges/aax/GantryAudioProcessor.h"

#include "bridges/aax/BridgeConfig.h"
#include "bridges/aax/GantryAudioProcessorEditor.h"
#include "bridges/common/HostCallback.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tev
{

namespace
{

// An address inside the bridge library: the loader finds the bridge's file from it.
void bridgeAnchor() {}

// The processor that reports values to the host on this thread (its core reporting an edit, or a
// resync): what the report sets goes to the host, not back into the core (which has the value, and
// would report it again). Per thread, so that sets from other threads meanwhile still reach the core.
thread_local const GantryAudioProcessor* reportingProcessor = nullptr;

// Marks a processor as reporting for the length of a scope. The previous mark is saved and put
// back, so a report nested inside another, such as automate during a resync, does not end the
// outer one early.
class Reporting
{
  public:
    explicit Reporting(const GantryAudioProcessor* processor) : outer(reportingProcessor)
    {
        reportingProcessor = processor;
    }
    ~Reporting() { reportingProcessor = outer; }
    Reporting(const Reporting&) = delete;
    Reporting& operator=(const Reporting&) = delete;

  private:
    const GantryAudioProcessor* outer;
};

} // namespace

GantryAudioProcessor::GantryAudioProcessor()
{
    for (auto& ring : bypassRings)
    {
        ring = std::make_unique<float[]>(bypassRingLength);
        std::fill(ring.get(), ring.get() + bypassRingLength, 0.0f);
    }
    // Without a core the delay line still exists, but the timer never starts and the text table
    // stays empty.
    if (!loadCoreLibrary()) return;

    setLatencySamples(core.effect()->initialDelay);
    refreshLatency();
    // The clamp keeps a negative count from becoming a huge size. The table is sized only here,
    // which keeps the row pointers from learnedTexts valid for the processor's life.
    learnedTextTable.resize(static_cast<size_t>(std::max(core.numParameters(), 0)));
    for (LearnedTextRow& row : learnedTextTable)
        for (LearnedText& text : row) std::memcpy(text.data(), "---", 4);

    // The core is suspended while its rate and block size change, as VST 2 effects expect;
    // prepareToPlay keeps the same order.
    suspendCore();
    setCoreSampleRate(static_cast<float>(getSampleRate()));
    setCoreBlockSize(getBlockSize());
    resumeCore();

    // Set after the start-up calls, so window-size and display-update requests the core makes
    // during them are ignored.
    coreInitialised = true;
    startTimer(100);
}

GantryAudioProcessor::~GantryAudioProcessor()
{
    // Stopped first, so no new resync can begin while the core is being shut down. The call below
    // blocks until the message thread has run it, so the destroying thread must not hold a lock
    // that thread is waiting for.
    stopTimer();
    // A timer callback already running on the message thread finishes before the core goes.
    if (auto* manager = juce::MessageManager::getInstanceWithoutCreating())
        if (!manager->isThisTheMessageThread())
            manager->callFunctionOnMessageThread([](void*) -> void* { return nullptr; }, nullptr);
    suspendCore();
    core.close();
}

bool GantryAudioProcessor::loadCoreLibrary()
{
    AEffect* record =
        core.startBesideBridge(reinterpret_cast<const void*>(&bridgeAnchor), bridgeEdition, bridgeHostCallback);
    if (record == nullptr) return false;
    core.adopt(record);
    attachCoreHost(record, this);
    return true;
}

const juce::String GantryAudioProcessor::getName() const
{
    return bridgeEdition.pluginName;
}

// Both arguments are ignored: rate and block size come from the processor's own getters, so they
// must be set on the processor before this call.
void GantryAudioProcessor::prepareToPlay(double, int)
{
    suspendCore();
    setCoreSampleRate(static_cast<float>(getSampleRate()));
    setCoreBlockSize(getBlockSize());
    resumeCore();
}

void GantryAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int frames = buffer.getNumSamples();
    const int numIn = getTotalNumInputChannels();
    const int numOut = getTotalNumOutputChannels();
    // Outputs without a matching input hold leftover data. With one input and two outputs, channel
    // 1 is cleared.
    if (!buffer.hasBeenCleared())
        for (int channel = numIn; channel < numOut && channel < buffer.getNumChannels(); ++channel)
            buffer.clear(channel, 0, frames);

    // MIDI messages longer than 4 bytes are left out; beyond the list's room, the rest of the block.
    coreEvents.clear();
    for (const juce::MidiMessageMetadata event : midi)
    {
        if (coreEvents.full()) break;
        coreEvents.add(event.data, event.numBytes, event.samplePosition);
    }
    // Sent before processReplacing, because VST 2 events apply to the block processed next.
    core.sendEvents(coreEvents);

    if (juce::AudioPlayHead* head = getPlayHead())
    {
        // Without a play head or a position, the core keeps the tempo, position and flags of an
        // earlier block.
        if (const auto position = head->getPosition())
        {
            VstTimeInfo& time = core.timeInfo();
            const double tempo = position->getBpm().orFallback(0.0);
            // A missing tempo arrives as 0.0 and fails this range check, so the last usable tempo
            // stays.
            if (tempo > 5.0 && tempo < 1000.0) time.tempo = tempo;
            time.ppqPos = position->getPpqPosition().orFallback(0.0);
            if (time.ppqPos != 0.0)
                time.flags |= kVstPpqPosValid;
            else
                time.flags &= ~kVstPpqPosValid;
            core.setTransportPlaying(position->getIsPlaying());
        }
    }

    if (buffer.getNumChannels() == 0) return;
    // Must come before the core runs: processing is in place and would overwrite the input.
    // Recording during normal blocks means a switch to bypass finds the delay line already filled.
    runBypassDelay(buffer, false);
    float* channel0 = buffer.getWritePointer(0);
    float* channel1 = buffer.getNumChannels() >= 2 ? buffer.getWritePointer(1) : channel0;
    // The core is handed two inputs and two outputs whatever the layout. With one input and two
    // outputs, both inputs read channel 0 and the outputs write channels 0 and 1; in mono all four
    // pointers are the same channel.
    float* inputs[2] = {channel0, numIn >= 2 ? channel1 : channel0};
    float* outputs[2] = {channel0, numOut >= 2 ? channel1 : channel0};
    core.processReplacing(inputs, outputs, frames);
}

const juce::String GantryAudioProcessor::getInputChannelName(int index) const
{
    return juce::String(index + 1);
}

const juce::String GantryAudioProcessor::getOutputChannelName(int index) const
{
    return juce::String(index + 1);
}

juce::AudioProcessorEditor* GantryAudioProcessor::createEditor()
{
    return new GantryAudioProcessorEditor(*this);
}

int GantryAudioProcessor::getNumParameters()
{
    return core.numParameters();
}

const juce::String GantryAudioProcessor::getParameterName(int index)
{
    if (!core.validIndex(index)) return {};
    char name[coreTextCapacity] = {};
    getCoreParameterName(index, name);
    // The index in front keeps names distinct even if the core uses one twice: index 4 named Gain
    // becomes "4: Gain".
    return juce::String(index) + ": " + juce::String(name);
}

juce::String GantryAudioProcessor::getParameterName(int index, int maximumLength)
{
    // The index prefix counts toward the length: "12: Gain" cut to 6 characters gives "12: Ga".
    return getParameterName(index).substring(0, maximumLength);
}

float GantryAudioProcessor::getParameter(int index)
{
    return getParameterRaw(index);
}

const juce::String GantryAudioProcessor::getParameterText(int index)
{
    char text[coreTextCapacity] = {};
    getCoreParameterDisplay(index, text);
    return juce::String(text);
}

int GantryAudioProcessor::getParameterNumSteps(int index)
{
    // Not a plain query: it sweeps the core's display texts and rewrites the learned row. A switch
    // whose text changes once across the range gives 2 steps.
    return learnParameterTexts(index);
}

void GantryAudioProcessor::setParameter(int index, float value)
{
    // JUCE's setParameterNotifyingHost calls this method before it tells the listeners, so a
    // report made under the mark stops here and only the host hears of it. NaN is refused because
    // it equals nothing and would pass the comparison below.
    if (reportingProcessor == this || !core.validIndex(index) || std::isnan(value)) return;
    // A value the core already holds changes nothing there, and passing it on would make a linked
    // core mirror and report it again.
    if (getParameterRaw(index) == value) return;
    setParameterRaw(index, value);
}

bool GantryAudioProcessor::isParameterAutomatable(int index) const
{
    char name[coreTextCapacity];
    core.readParameterText(effGetParamName, index, name, sizeof name);
    // Decided by the core's naming alone: an empty name, or one starting with '-' or '~', is not
    // automatable. The core's own answer is available through canCoreParameterBeAutomated.
    return name[0] != '\0' && name[0] != '-' && name[0] != '~';
}

int GantryAudioProcessor::getNumPrograms()
{
    // One program is reported without a core, since some hosts cope badly with a count of zero.
    return core.effect() != nullptr ? core.effect()->numPrograms : 1;
}

int GantryAudioProcessor::getCurrentProgram()
{
    if (core.effect() == nullptr) return 0;
    const auto program = static_cast<int32_t>(core.dispatch(effGetProgram));
    currentProgram = program;
    return program;
}

void GantryAudioProcessor::setCurrentProgram(int index)
{
    currentProgram = index;
    core.dispatch(effSetProgram, 0, index);
}

const juce::String GantryAudioProcessor::getProgramName(int)
{
    char name[coreTextCapacity] = {};
    core.readText(effGetProgramName, 0, name, sizeof name);
    return juce::String(name);
}

void GantryAudioProcessor::getStateInformation(juce::MemoryBlock& destination)
{
    const std::vector<uint8_t> blob = core.writeState(*this);
    // Appended, so bytes already in the destination stay in front of the state.
    destination.append(blob.data(), blob.size());
}

void GantryAudioProcessor::setStateInformation(const void* data, int size)
{
    // A negative size would turn into a huge one in the cast below.
    if (size < 0) return;
    core.readState(*this, static_cast<const uint8_t*>(data), static_cast<size_t>(size));
}

void GantryAudioProcessor::getCurrentProgramStateInformation(juce::MemoryBlock& destination)
{
    getStateInformation(destination);
}

void GantryAudioProcessor::setCurrentProgramStateInformation(const void* data, int size)
{
    setStateInformation(data, size);
}

void GantryAudioProcessor::timerCallback()
{
    // The loop lowers the countdown by one unless it is idle at -1, and count keeps the value from
    // before. From 3, successive ticks see 3, 2 and 1, so the resync runs on the third tick, and a
    // fourth takes 0 to -1. A request that writes 3 during the exchange makes it fail and reload,
    // so it is not lost. A request before the third tick starts the count again, which merges a
    // burst into one resync.
    int32_t count = resyncCountdown.load();
    while (count >= 0 && !resyncCountdown.compare_exchange_weak(count, count - 1))
    {
    }
    if (count == 1) resyncParametersToHost();
}

void GantryAudioProcessor::audioProcessorChanged(juce::AudioProcessor*, const juce::AudioProcessorListener::ChangeDetails&)
{
    resyncCountdown = 3;
}

int GantryAudioProcessor::learnParameterTexts(int index)
{
    if (!core.validIndex(index)) return 0;
    LearnedTextRow& row = learnedTextTable[static_cast<size_t>(index)];
    // Entry d holds the text at d x 0.01; the count is of runs of equal neighbours.
    std::string last;
    int count = 0;
    core.sweepDisplayTexts(index, static_cast<int32_t>(row.size()),
                           [&](int32_t position, const char* text)
                           {
                               // Only neighbours are compared, so a text that returns counts
                               // again: Off, On, Off gives 3.
                               if (last != text)
                               {
                                   last = text;
                                   ++count;
                               }
                               LearnedText& stored = row[static_cast<size_t>(position)];
                               // Clearing the entry first removes the tail of a longer earlier
                               // text and guarantees the terminator, since at most 16 of the 17
                               // characters are copied.
                               stored.fill('\0');
                               std::memcpy(stored.data(), text, std::min(std::strlen(text), stored.size() - 1));
                           });
    return count;
}

const LearnedTextRow* GantryAudioProcessor::learnedTexts(int index) const
{
    // Null for an index outside the table, which without a core means every index; the display
    // delegate then shows an empty text.
    return index >= 0 && static_cast<size_t>(index) < learnedTextTable.size()
               ? &learnedTextTable[static_cast<size_t>(index)]
               : nullptr;
}

void GantryAudioProcessor::getCoreParameterLabel(int index, char* text)
{
    core.readParameterText(effGetParamLabel, index, text, coreTextCapacity);
}

bool GantryAudioProcessor::getCoreParameterProperties(int index, VstParameterProperties* properties)
{
    return core.validIndex(index) && core.dispatch(effGetParameterProperties, index, 0, properties) != 0;
}

void GantryAudioProcessor::getCoreParameterName(int index, char* text)
{
    core.readParameterText(effGetParamName, index, text, coreTextCapacity);
}

void GantryAudioProcessor::getCoreParameterDisplay(int index, char* text)
{
    core.readParameterText(effGetParamDisplay, index, text, coreTextCapacity);
}

float GantryAudioProcessor::getParameterRaw(int index)
{
    return core.getParameter(index);
}

void GantryAudioProcessor::setParameterRaw(int index, float value)
{
    core.setParameter(index, value);
}

bool GantryAudioProcessor::canCoreParameterBeAutomated(int index)
{
    return core.validIndex(index) && core.dispatch(effCanBeAutomated, index) != 0;
}

void GantryAudioProcessor::setCoreSampleRate(float rate)
{
    core.setSampleRate(rate);
}

void GantryAudioProcessor::setCoreBlockSize(int size)
{
    core.setBlockSize(size);
}

void GantryAudioProcessor::resyncParametersToHost()
{
    // During a state load the core may hold a mix of old and new values; stateLoadFinished resyncs
    // once the load is over.
    if (stateLoadActive.load() || core.effect() == nullptr) return;
    bool idle = false;
    // Only one resync runs at a time. A second caller leaves at once instead of waiting, whether
    // it comes from another thread or from within the first.
    if (!hostResyncActive.compare_exchange_strong(idle, true)) return;
    {
        // The mark lasts just for this block, so the values read from the core go to the host
        // without being set in the core again.
        const Reporting reporting(this);
        const int count = core.numParameters();
        for (int index = 0; index < count; ++index) setParameterNotifyingHost(index, getParameterRaw(index));
    }
    const auto program = static_cast<int32_t>(core.dispatch(effGetProgram));
    hostResyncActive = false;
    currentProgram = program;
}

void GantryAudioProcessor::resumeCore()
{
    core.resume();
}

void GantryAudioProcessor::suspendCore()
{
    core.suspend();
}

void GantryAudioProcessor::setCoreSpeakerArrangement()
{
    // VST 2 passes the input arrangement as a pointer in the value argument and the output
    // arrangement in the pointer argument. Both are locals and exist only for this call.
    VstSpeakerArrangement input = HostedEffect::makeArrangement(2);
    VstSpeakerArrangement output = HostedEffect::makeArrangement(2);
    core.dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&input), &output);
}

void GantryAudioProcessor::refreshLatency()
{
    if (core.effect() != nullptr && core.effect()->initialDelay != getLatencySamples())
        setLatencySamples(core.effect()->initialDelay);
    // A core that is not ours may report anything: the bypass delays by what the line holds.
    const int latency = std::clamp(getLatencySamples(), 0, static_cast<int>(bypassRingLength) - 1);
    // The release store pairs with the acquire load in runBypassDelay. The bypass may delay by
    // less than the latency reported to the host: 10000 samples are clamped to 8191, the furthest
    // the ring can look back.
    bypassLatency.store(latency, std::memory_order_release);
}

void GantryAudioProcessor::processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // The core is not called at all here, so it receives no events, transport or audio while
    // bypassed.
    runBypassDelay(buffer, true);
}

void GantryAudioProcessor::runBypassDelay(juce::AudioBuffer<float>& buffer, bool play) noexcept
{
    const int frames = buffer.getNumSamples();
    const int channels = std::min(buffer.getNumChannels(), bypassChannels);
    const auto latency = static_cast<uint32_t>(bypassLatency.load(std::memory_order_acquire));
    // Wrapping by mask works only while the ring length is a power of two.
    constexpr uint32_t mask = bypassRingLength - 1;
    for (int c = 0; c < channels; ++c)
    {
        float* samples = buffer.getWritePointer(c);
        float* ring = bypassRings[c].get();
        // Each channel starts from the same position; the shared member moves on once, after the
        // loop, so the channels stay aligned.
        uint32_t write = bypassWrite;
        for (int i = 0; i < frames; ++i, ++write)
        {
            // Written before it is read, so a latency of 0 returns the input unchanged. The
            // unsigned subtraction may wrap: at write 50 with latency 100, the mask gives slot
            // 8142, which is 50 before the ring's end.
            ring[write & mask] = samples[i];
            if (play) samples[i] = ring[(write - latency) & mask];
        }
    }
    bypassWrite += static_cast<uint32_t>(frames);
}

void GantryAudioProcessor::automate(int index, float value)
{
    if (!core.validIndex(index)) return;
    // Without the mark, setParameterNotifyingHost would come back through setParameter to the core
    // that has just reported the value.
    const Reporting reporting(this);
    setParameterNotifyingHost(index, value);
}

void GantryAudioProcessor::coreAutomate(VstInt32 index, float value)
{
    automate(index, value);
}

VstIntPtr GantryAudioProcessor::coreSizeWindow(VstInt32 width, VstInt32 height)
{
    // Answers 1, meaning accepted in VST 2, even when the request is ignored as too early or as a
    // repeat of the last size.
    if (!coreInitialised.load(std::memory_order_relaxed) || (width == requestedWidth && height == requestedHeight))
        return 1;
    requestedWidth = width;
    requestedHeight = height;
    // Raised after the size is stored, so a view that sees the flag finds the new width and
    // height.
    editorSizeChanged = true;
    return 1;
}

VstIntPtr GantryAudioProcessor::coreSampleRate()
{
    return static_cast<VstIntPtr>(getSampleRate());
}

VstIntPtr GantryAudioProcessor::coreBlockSize()
{
    return getBlockSize();
}

void GantryAudioProcessor::coreUpdateDisplay()
{
    // Only starts the countdown, so the values are read later from the timer and not inside the
    // core's own call.
    if (coreInitialised.load(std::memory_order_relaxed)) resyncCountdown = 3;
}

void GantryAudioProcessor::stateLoadStarted()
{
    stateLoadActive = true;
}

void GantryAudioProcessor::stateLoadFinished(bool programForm, VstInt32 program)
{
    // Cleared first, because resyncParametersToHost returns without doing anything while it is
    // set.
    stateLoadActive = false;
    // A chunk holds the core's own current program: take it from the core rather than undo it.
    if (programForm)
        setCurrentProgram(program);
    else
        getCurrentProgram();
    // The host's parameters show what the state gave the core.
    resyncParametersToHost();
}

} // namespace tev
