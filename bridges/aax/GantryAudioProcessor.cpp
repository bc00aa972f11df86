#include "bridges/aax/GantryAudioProcessor.h"

#include "bridges/aax/BridgeConfig.h"
#include "bridges/aax/GantryAudioProcessorEditor.h"
#include "bridges/common/HostCallback.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace tev
{

namespace
{

// An address inside the bridge library: the loader finds the bridge's file from it.
void bridgeAnchor() {}

// The processor whose core is reporting a value on this thread: the report goes to the host, not back
// into the core (which has the value, and would report it again).
thread_local const GantryAudioProcessor* reportingProcessor = nullptr;

} // namespace

GantryAudioProcessor::GantryAudioProcessor()
{
    // Event records live with the list for the processor's life: the audio thread only fills them.
    const size_t listBytes = sizeof(VstEvents) + (maxEvents - 2) * sizeof(VstEvent*);
    eventListMemory.reset(new uint8_t[listBytes]());
    coreEvents = new (eventListMemory.get()) VstEvents{};
    eventRecords.reset(new VstMidiEvent[maxEvents]());
    for (int i = 0; i < maxEvents; ++i)
        coreEvents->events[i] = reinterpret_cast<VstEvent*>(&eventRecords[static_cast<size_t>(i)]);

    timeInfo.sampleRate = 44100.0;
    timeInfo.tempo = 120.0;
    timeInfo.timeSigNumerator = 4;
    timeInfo.timeSigDenominator = 4;
    timeInfo.flags = kVstTempoValid | kVstPpqPosValid;

    if (!loadCoreLibrary()) return;

    setLatencySamples(coreEffect->initialDelay);
    learnedTextTable.resize(static_cast<size_t>(std::max(coreEffect->numParams, 0)));
    for (LearnedTextRow& row : learnedTextTable)
        for (LearnedText& text : row) std::memcpy(text.data(), "---", 4);

    suspendCore();
    setCoreSampleRate(static_cast<float>(getSampleRate()));
    setCoreBlockSize(getBlockSize());
    resumeCore();

    // Host values reach the core from here on; a resync suppresses them only while it reports.
    coreEchoSuppressed = false;
    coreInitialised = true;
    startTimer(100);
}

GantryAudioProcessor::~GantryAudioProcessor()
{
    stopTimer();
    // A timer callback already running on the message thread finishes before the core goes.
    if (auto* manager = juce::MessageManager::getInstanceWithoutCreating())
        if (!manager->isThisTheMessageThread())
            manager->callFunctionOnMessageThread([](void*) -> void* { return nullptr; }, nullptr);
    suspendCore();
    AEffect* effect = coreEffect;
    coreEffect = nullptr;
    callCoreDispatcher(effect, effClose);
    coreLibrary.close();
}

bool GantryAudioProcessor::loadCoreLibrary()
{
    coreEffect = coreLibrary.loadBesideBridge(reinterpret_cast<const void*>(&bridgeAnchor), bridgeEdition,
                                              bridgeHostCallback);
    if (coreEffect == nullptr) return false;
    attachCoreHost(coreEffect, this);
    return true;
}

VstIntPtr GantryAudioProcessor::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) const
{
    return callCoreDispatcher(coreEffect, opcode, index, value, ptr, opt);
}

bool GantryAudioProcessor::validIndex(int index) const
{
    return coreEffect != nullptr && index >= 0 && index < coreEffect->numParams;
}

void GantryAudioProcessor::readCoreText(VstInt32 opcode, int index, char* text) const
{
    text[0] = '\0';
    if (validIndex(index)) dispatch(opcode, index, 0, text);
    text[coreTextCapacity - 1] = '\0';
}

const juce::String GantryAudioProcessor::getName() const
{
    return bridgeEdition.pluginName;
}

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
    if (!buffer.hasBeenCleared())
        for (int channel = numIn; channel < numOut && channel < buffer.getNumChannels(); ++channel)
            buffer.clear(channel, 0, frames);

    coreEvents->numEvents = 0;
    for (const juce::MidiMessageMetadata event : midi)
    {
        if (coreEvents->numEvents >= maxEvents) break;
        if (event.numBytes > 4) continue;
        VstMidiEvent& record = eventRecords[static_cast<size_t>(coreEvents->numEvents)];
        std::memset(&record, 0, sizeof record);
        record.type = 1;
        record.byteSize = sizeof record;
        record.deltaFrames = event.samplePosition;
        std::memcpy(record.midiData, event.data, static_cast<size_t>(event.numBytes));
        ++coreEvents->numEvents;
    }
    if (coreEvents->numEvents > 0) dispatch(effProcessEvents, 0, 0, coreEvents);

    if (juce::AudioPlayHead* head = getPlayHead())
    {
        if (const auto position = head->getPosition())
        {
            const double tempo = position->getBpm().orFallback(0.0);
            if (tempo > 5.0 && tempo < 1000.0) timeInfo.tempo = tempo;
            timeInfo.ppqPos = position->getPpqPosition().orFallback(0.0);
            if (timeInfo.ppqPos != 0.0)
                timeInfo.flags |= kVstPpqPosValid;
            else
                timeInfo.flags &= ~kVstPpqPosValid;
            const bool playing = position->getIsPlaying();
            if (playing != ((timeInfo.flags & kVstTransportPlaying) != 0))
            {
                timeInfo.flags |= kVstTransportChanged;
                if (playing)
                    timeInfo.flags |= kVstTransportPlaying;
                else
                    timeInfo.flags &= ~kVstTransportPlaying;
            }
        }
    }

    if (buffer.getNumChannels() == 0) return;
    float* channel0 = buffer.getWritePointer(0);
    float* channel1 = buffer.getNumChannels() >= 2 ? buffer.getWritePointer(1) : channel0;
    float* inputs[2] = {channel0, numIn >= 2 ? channel1 : channel0};
    float* outputs[2] = {channel0, numOut >= 2 ? channel1 : channel0};
    callCoreProcessReplacing(coreEffect, inputs, outputs, frames);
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
    return coreEffect != nullptr ? coreEffect->numParams : 0;
}

const juce::String GantryAudioProcessor::getParameterName(int index)
{
    if (!validIndex(index)) return {};
    char name[coreTextCapacity] = {};
    getCoreParameterName(index, name);
    return juce::String(index) + ": " + juce::String(name);
}

juce::String GantryAudioProcessor::getParameterName(int index, int maximumLength)
{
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
    return learnParameterTexts(index);
}

void GantryAudioProcessor::setParameter(int index, float value)
{
    if (coreEchoSuppressed.load() || reportingProcessor == this || !validIndex(index) || std::isnan(value)) return;
    // A value the core already holds is one it reported (a host that answers each report with an
    // update, at any time and on any thread): passing it back would make the core mirror it again.
    if (getParameterRaw(index) == value) return;
    setParameterRaw(index, value);
}

bool GantryAudioProcessor::isParameterAutomatable(int index) const
{
    char name[coreTextCapacity];
    readCoreText(effGetParamName, index, name);
    return name[0] != '\0' && name[0] != '-' && name[0] != '~';
}

int GantryAudioProcessor::getNumPrograms()
{
    return coreEffect != nullptr ? coreEffect->numPrograms : 1;
}

int GantryAudioProcessor::getCurrentProgram()
{
    if (coreEffect == nullptr) return 0;
    const auto program = static_cast<int32_t>(dispatch(effGetProgram));
    currentProgram = program;
    return program;
}

void GantryAudioProcessor::setCurrentProgram(int index)
{
    currentProgram = index;
    dispatch(effSetProgram, 0, index);
}

const juce::String GantryAudioProcessor::getProgramName(int)
{
    char name[coreTextCapacity] = {};
    dispatch(effGetProgramName, 0, 0, name);
    name[coreTextCapacity - 1] = '\0';
    return juce::String(name);
}

void GantryAudioProcessor::getStateInformation(juce::MemoryBlock& destination)
{
    const std::vector<uint8_t> blob = CoreStateBlob::write(*this);
    destination.append(blob.data(), blob.size());
}

void GantryAudioProcessor::setStateInformation(const void* data, int size)
{
    if (size < 0) return;
    CoreStateBlob::read(*this, static_cast<const uint8_t*>(data), static_cast<size_t>(size));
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
    if (!validIndex(index)) return 0;
    LearnedTextRow& row = learnedTextTable[static_cast<size_t>(index)];
    const float remembered = getParameterRaw(index);
    std::string last;
    int count = 0;
    for (int d = 0; d <= 100; ++d)
    {
        setParameterRaw(index, static_cast<float>(d * 0.01));
        char text[coreTextCapacity] = {};
        getCoreParameterDisplay(index, text);
        if (last != text)
        {
            last = text;
            ++count;
        }
        LearnedText& stored = row[static_cast<size_t>(d)];
        stored.fill('\0');
        std::memcpy(stored.data(), text, std::min(std::strlen(text), stored.size() - 1));
    }
    setParameterRaw(index, remembered);
    return count;
}

const LearnedTextRow* GantryAudioProcessor::learnedTexts(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < learnedTextTable.size()
               ? &learnedTextTable[static_cast<size_t>(index)]
               : nullptr;
}

void GantryAudioProcessor::getCoreParameterLabel(int index, char* text)
{
    readCoreText(effGetParamLabel, index, text);
}

bool GantryAudioProcessor::getCoreParameterProperties(int index, VstParameterProperties* properties)
{
    return validIndex(index) && dispatch(effGetParameterProperties, index, 0, properties) != 0;
}

void GantryAudioProcessor::getCoreParameterName(int index, char* text)
{
    readCoreText(effGetParamName, index, text);
}

void GantryAudioProcessor::getCoreParameterDisplay(int index, char* text)
{
    readCoreText(effGetParamDisplay, index, text);
}

float GantryAudioProcessor::getParameterRaw(int index)
{
    return validIndex(index) ? callCoreGetParameter(coreEffect, index) : 0.0f;
}

void GantryAudioProcessor::setParameterRaw(int index, float value)
{
    if (validIndex(index)) callCoreSetParameter(coreEffect, index, value);
}

bool GantryAudioProcessor::canCoreParameterBeAutomated(int index)
{
    return validIndex(index) && dispatch(effCanBeAutomated, index) != 0;
}

void GantryAudioProcessor::setCoreSampleRate(float rate)
{
    if (rate < 15000.0f || rate > 200000.0f) rate = 44100.0f;
    dispatch(effSetSampleRate, 0, 0, nullptr, rate);
}

void GantryAudioProcessor::setCoreBlockSize(int size)
{
    dispatch(effSetBlockSize, size, size);
}

void GantryAudioProcessor::resyncParametersToHost()
{
    if (stateLoadActive.load() || coreEffect == nullptr) return;
    bool idle = false;
    if (!hostResyncActive.compare_exchange_strong(idle, true)) return;
    coreEchoSuppressed = true;
    const int count = coreEffect->numParams;
    for (int index = 0; index < count; ++index) setParameterNotifyingHost(index, getParameterRaw(index));
    const auto program = static_cast<int32_t>(dispatch(effGetProgram));
    coreEchoSuppressed = false;
    hostResyncActive = false;
    currentProgram = program;
}

void GantryAudioProcessor::resumeCore()
{
    dispatch(effMainsChanged, 1, 1);
}

void GantryAudioProcessor::suspendCore()
{
    dispatch(effMainsChanged, 0, 0);
}

void GantryAudioProcessor::setCoreSpeakerArrangement()
{
    VstSpeakerArrangement input = HostedEffect::makeArrangement(2);
    VstSpeakerArrangement output = HostedEffect::makeArrangement(2);
    dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&input), &output);
}

void GantryAudioProcessor::refreshLatency()
{
    if (coreEffect != nullptr && coreEffect->initialDelay != getLatencySamples())
        setLatencySamples(coreEffect->initialDelay);
}

void GantryAudioProcessor::automate(int index, float value)
{
    if (!validIndex(index)) return;
    const GantryAudioProcessor* outer = reportingProcessor;
    reportingProcessor = this;
    setParameterNotifyingHost(index, value);
    reportingProcessor = outer;
}

void GantryAudioProcessor::coreAutomate(VstInt32 index, float value)
{
    automate(index, value);
}

VstIntPtr GantryAudioProcessor::coreSizeWindow(VstInt32, VstInt32)
{
    if (coreInitialised.load(std::memory_order_relaxed)) editorSizeChanged = true;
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
    if (coreInitialised.load(std::memory_order_relaxed)) resyncCountdown = 3;
}

void GantryAudioProcessor::stateLoadStarted()
{
    stateLoadActive = true;
}

void GantryAudioProcessor::stateLoadFinished(bool programForm, VstInt32 program)
{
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
