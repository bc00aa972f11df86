/*
 * Joins the AAX parameter, chunk and render interfaces to one GantryAudioProcessor. A core
 * parameter is known to the host by its decimal index, so identifiers and core indices convert
 * both ways. Host edits update the host's copy and then the core, while reports from the processor
 * come back through the listener methods. For rendering, the instance's address travels in a
 * private context field, from which the static callback finds its way back to the object. The
 * processor is prepared once in EffectInit, and longer host blocks are cut to fit that
 * preparation.
 */
#include "bridges/aax/JuceAAX_Processor.h"

#include "bridges/aax/AAX_CBinary2TaperDelegate.h"
#include "bridges/aax/AAX_CLinearTaperNoRounding.h"
#include "bridges/aax/AAX_CVSTDisplayDelegate.h"
#include "bridges/aax/JuceLibrary.h"
#include "platform/aax/AAX_CBinaryDisplayDelegate.h"
#include "platform/aax/AAX_CBinaryTaperDelegate.h"
#include "platform/aax/AAX_CParameter.h"
#include "platform/aax/AAX_CUnitDisplayDelegateDecorator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace AAXClasses
{

namespace
{

// Enough for any configuration the description offers (at most 8 channels each way).
constexpr size_t maxChannels = 16;

int32_t channelCount(AAX_EStemFormat format)
{
    return AAX_StemFormatChannelCount(format);
}

// The instance restoring the host's chunk of parameter values on this thread: the updates that chunk
// makes change only the host's copies. Per thread: sets from other threads meanwhile reach the core.
thread_local const JuceAAX_Processor* restoringHostCopies = nullptr;

} // namespace

JuceAAX_Processor::JuceAAX_Processor()
{
    // JUCE has to be running before the processor is constructed. The destructor gives this use
    // back.
    tev::JuceLibrary::acquire();
    // The processor learns here which kind of plug-in it is (JUCE reads it at construction).
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_AAX;
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_AAX);
    pluginInstance = std::make_unique<tev::GantryAudioProcessor>();
    // JUCE keeps the announced type until it is changed, so it is put back right after the
    // construction and a processor created later does not inherit it.
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    pluginInstance->setPlayHead(this);
    pluginInstance->addListener(this);
    channelList.reserve(maxChannels);
}

// The processor is destroyed by hand before the release. Left to the member destructors, which run
// after this body, it would outlive JUCE whenever this instance is the last user.
JuceAAX_Processor::~JuceAAX_Processor()
{
    keptBlob.reset();
    channelList.clear();
    pluginInstance.reset();
    tev::JuceLibrary::release();
}

AAX_IEffectParameters* JuceAAX_Processor::Create()
{
    return new JuceAAX_Processor();
}

// The order matters: the sample rate is read first because preparePlugin uses it, and the
// parameters are registered before the resync, which needs them in place to receive the core's
// values.
AAX_Result JuceAAX_Processor::EffectInit()
{
    if (AAX_IController* controller = Controller()) controller->GetSampleRate(&sampleRate);
    preparePlugin();

    auto* bypass = new AAX_CParameter<bool>(cDefaultMasterBypassID, AAX_CString("Master Bypass"), false,
                                            AAX_CBinaryTaperDelegate<bool>(),
                                            AAX_CBinaryDisplayDelegate<bool>("bypass", "on"), true);
    for (const char* shorter : {"Mast Byp", "MstByp", "MByp"}) bypass->AddShortenedName(AAX_CString(shorter));
    bypass->SetNumberOfSteps(2);
    bypass->SetType(AAX_eParameterType_Discrete);
    mParameterManager.AddParameter(bypass);
    // The bypass reaches the render callback as a packet in its context field, where process reads
    // it. The core's parameters need no such route, because their values are set on the processor
    // directly.
    RouteParameterToField(cDefaultMasterBypassID, fieldBypass);

    addCoreParameters();
    // The host's parameters start from the core's values, not from their defaults.
    pluginInstance->resyncParametersToHost();
    return AAX_SUCCESS;
}

void JuceAAX_Processor::preparePlugin()
{
    AAX_EStemFormat inputFormat = AAX_eStemFormat_None;
    AAX_EStemFormat outputFormat = AAX_eStemFormat_None;
    if (AAX_IController* controller = Controller())
    {
        controller->GetInputStemFormat(&inputFormat);
        controller->GetOutputStemFormat(&outputFormat);
    }
    tev::GantryAudioProcessor& processor = *pluginInstance;
    const int numIns = channelCount(inputFormat);
    const int numOuts = channelCount(outputFormat);
    // Compared before setPlayConfigDetails, which overwrites the processor's channel counts.
    // Afterwards the two sides would be equal and numChannelsChanged would not be called.
    const bool changed =
        numIns != processor.getTotalNumInputChannels() || numOuts != processor.getTotalNumOutputChannels();
    processor.setPlayConfigDetails(numIns, numOuts, sampleRate, lastBufferSize);
    processor.setRateAndBufferSizeDetails(sampleRate, lastBufferSize);
    if (changed) processor.numChannelsChanged();
    processor.prepareToPlay(sampleRate, lastBufferSize);
    // The latency read when the core loaded was at its default rate; the host's rate may change it.
    processor.refreshLatency();
    // Sent only after prepareToPlay and refreshLatency, so the host gets the latency that belongs
    // to its own rate and not to the core's default one.
    if (AAX_IController* controller = Controller()) controller->SetSignalLatency(processor.getLatencySamples());
}

void JuceAAX_Processor::addCoreParameters()
{
    tev::GantryAudioProcessor& processor = *pluginInstance;
    const int count = processor.getNumParameters();
    for (int i = 0; i < count; ++i)
    {
        // Has to run before learnedTexts below, since this call is what fills the row that the
        // display delegates take their texts from.
        const int steps = processor.getParameterNumSteps(i); // learns the texts
        char label[tev::GantryAudioProcessor::coreTextCapacity] = {};
        processor.getCoreParameterLabel(i, label);
        // The identifier is the plain decimal index, so parameter 12 is registered as "12".
        // coreIndexOf and the listener methods rely on this form, and a change here has to be made
        // there too.
        const std::string id = std::to_string(i);
        const juce::String numbered = processor.getParameterName(i);
        const AAX_CString name(numbered.substring(0, 31).toStdString());
        const bool automatable = processor.isParameterAutomatable(i);
        const tev::LearnedTextRow* row = processor.learnedTexts(i);

        AAX_IParameter* parameter = nullptr;
        if (steps == 2)
        {
            // A two-step parameter shows just two texts: entry 0 of the learned row for off and
            // entry 99 for on.
            parameter = new AAX_CParameter<bool>(
                id.c_str(), name, false, AAX_CBinary2TaperDelegate<bool>(),
                AAX_CBinaryDisplayDelegate<bool>((*row)[0].data(), (*row)[99].data()), automatable);
            parameter->SetNumberOfSteps(2);
            parameter->SetType(AAX_eParameterType_Discrete);
        }
        else
        {
            // The linear taper runs from 0 to 1, so the real value equals the normalized value the
            // core works with. The learned row supplies the text and the decorator adds the core's
            // label as the unit.
            parameter = new AAX_CParameter<float>(
                id.c_str(), name, 0.0f, AAX_CLinearTaperNoRounding<float>(0.0f, 1.0f),
                AAX_CUnitDisplayDelegateDecorator<float>(AAX_CVSTDisplayDelegate<float>(row), AAX_CString(label)),
                automatable);
            parameter->SetNumberOfSteps(100);
            parameter->SetType(AAX_eParameterType_Continuous);
        }
        parameter->AddShortenedName(AAX_CString(numbered.substring(0, 4).toStdString()));
        mParameterManager.AddParameter(parameter);
    }
}

// Only registered identifiers get as far as atoi, so "7" gives 7 while a null or unknown one gives
// -1. The bypass is registered as well and has to be excluded by name: atoi returns 0 for text
// that is not a number, which would point at the first core parameter.
int JuceAAX_Processor::coreIndexOf(AAX_CParamID id) const
{
    if (id == nullptr || std::strcmp(id, cDefaultMasterBypassID) == 0) return -1;
    if (mParameterManager.GetParameterByID(id) == nullptr) return -1;
    return std::atoi(id);
}

AAX_Result JuceAAX_Processor::GetNumberOfChunks(int32_t* count) const
{
    if (count == nullptr) return AAX_ERROR_NULL_OBJECT;
    *count = 2;
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const
{
    if (chunkID == nullptr) return AAX_ERROR_NULL_OBJECT;
    // The complete state sits at index 1, behind the base class's own chunk at index 0. Together
    // they make the two chunks that GetNumberOfChunks reports.
    if (index == chunkIndex)
    {
        *chunkID = completeStateChunkId;
        return AAX_SUCCESS;
    }
    return AAX_CEffectParameters::GetChunkIDFromIndex(index, chunkID);
}

// Takes the snapshot of the state here and keeps it, so that the GetChunk that follows delivers
// exactly as many bytes as were announced. A state fetched again in between could have grown past
// the room the host set aside.
AAX_Result JuceAAX_Processor::GetChunkSize(AAX_CTypeID chunkID, uint32_t* size)
{
    if (chunkID != completeStateChunkId) return AAX_CEffectParameters::GetChunkSize(chunkID, size);
    if (size == nullptr) return AAX_ERROR_NULL_OBJECT;
    keptBlob.reset();
    pluginInstance->getStateInformation(keptBlob);
    blobKept = true;
    *size = static_cast<uint32_t>(keptBlob.getSize());
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk)
{
    if (chunkID != completeStateChunkId) return AAX_CEffectParameters::GetChunk(chunkID, chunk);
    if (chunk == nullptr) return AAX_ERROR_NULL_OBJECT;
    // Without a preceding size request there is no snapshot, and the state is fetched now.
    if (!blobKept)
    {
        keptBlob.reset();
        pluginInstance->getStateInformation(keptBlob);
    }
    chunk->fChunkID = chunkID;
    chunk->fSize = static_cast<int32_t>(keptBlob.getSize());
    if (keptBlob.getSize() > 0) std::memcpy(chunk->fData, keptBlob.getData(), keptBlob.getSize());
    // A snapshot serves one GetChunk only. Dropping it makes the next save fetch the state anew
    // instead of repeating an old one.
    keptBlob.reset();
    blobKept = false;
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk)
{
    if (chunkID != completeStateChunkId)
    {
        // Once the core's own state was restored, the host's chunk of parameter values (restored before
        // or after it, and stale in sessions of older bridges) only updates the host's copies. Either
        // way the copies then show the core's values.
        if (chunkID != allParametersChunkID) return AAX_CEffectParameters::SetChunk(chunkID, chunk);
        // The former value is kept and put back afterwards, so a restore that runs inside another
        // instance's restore on the same thread does not end the outer one's mark.
        const JuceAAX_Processor* outer = restoringHostCopies;
        if (coreStateRestored) restoringHostCopies = this;
        const AAX_Result result = AAX_CEffectParameters::SetChunk(chunkID, chunk);
        restoringHostCopies = outer;
        pluginInstance->resyncParametersToHost();
        return result;
    }
    if (chunk == nullptr) return AAX_ERROR_NULL_OBJECT;
    const auto* data = reinterpret_cast<const uint8_t*>(chunk->fData);
    // A negative size counts as 0, which is a large unsigned number otherwise and would pass the
    // minimum size test below.
    const size_t size = chunk->fSize > 0 ? static_cast<size_t>(chunk->fSize) : 0;
    const uint32_t form = tev::CoreStateBlob::marker(data, size);
    // The mark needs a loaded core, enough bytes and one of the three known forms. A chunk that
    // fails this is still handed to the processor, but the host's chunk of parameter values then
    // keeps its power to set the core.
    if (pluginInstance->getCoreEffect() != nullptr && size >= tev::CoreStateBlob::minimumSize &&
        (form == tev::CoreStateBlob::stateMarkerChunk || form == tev::CoreStateBlob::stateMarkerPrograms ||
         form == tev::CoreStateBlob::stateMarkerProgramsOld))
        coreStateRestored = true;
    pluginInstance->setStateInformation(chunk->fData, chunk->fSize);
    return AAX_SUCCESS;
}

// Answers with the core's current value rather than the host's copy, which can lag behind it. The
// bypass has no counterpart in the core and is left to the base class.
AAX_Result JuceAAX_Processor::GetParameterNormalizedValue(AAX_CParamID id, double* value) const
{
    const int index = coreIndexOf(id);
    if (index < 0) return AAX_CEffectParameters::GetParameterNormalizedValue(id, value);
    if (value == nullptr) return AAX_ERROR_NULL_OBJECT;
    *value = pluginInstance->getParameter(index);
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::SetParameterNormalizedValue(AAX_CParamID id, double value)
{
    // The core ignores a NaN; the host's copy keeps the value the core has.
    if (std::isnan(value))
        return mParameterManager.GetParameterByID(id) != nullptr ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
    const AAX_Result result = AAX_CEffectParameters::SetParameterNormalizedValue(id, value);
    const int index = coreIndexOf(id);
    if (index >= 0) pluginInstance->setParameter(index, static_cast<float>(value));
    return result;
}

AAX_Result JuceAAX_Processor::SetParameterNormalizedRelative(AAX_CParamID id, double delta)
{
    const int index = coreIndexOf(id);
    if (index < 0) return AAX_CEffectParameters::SetParameterNormalizedRelative(id, delta);
    // The step starts from the core's value: 0.9 with a delta of 0.25 makes 1.15, and the core
    // receives 1.0. A NaN delta changes nothing and still reports success.
    const double newValue = pluginInstance->getParameter(index) + delta;
    if (std::isnan(newValue)) return AAX_SUCCESS;
    pluginInstance->setParameter(index, static_cast<float>(juce::jlimit(0.0, 1.0, newValue)));
    if (AAX_IParameter* parameter = mParameterManager.GetParameterByID(id)) parameter->SetNormalizedValue(newValue);
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::UpdateParameterNormalizedValue(AAX_CParamID id, double value, AAX_EUpdateSource source)
{
    if (std::isnan(value))
        return mParameterManager.GetParameterByID(id) != nullptr ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
    // The host holds the automation: whatever it sets (its answer to a post, automation, its own
    // controls) reaches the core as it is, in the order it comes.
    const AAX_Result result = AAX_CEffectParameters::UpdateParameterNormalizedValue(id, value, source);
    const int index = coreIndexOf(id);
    // The mark is compared with this instance, so a restore on this thread holds back only its own
    // updates, and those of another instance still reach their core.
    if (index >= 0 && restoringHostCopies != this) pluginInstance->setParameter(index, static_cast<float>(value));
    return result;
}

AAX_Result JuceAAX_Processor::GetParameterName(AAX_CParamID id, AAX_CString* name) const
{
    const int index = coreIndexOf(id);
    if (index < 0) return AAX_CEffectParameters::GetParameterName(id, name);
    if (name == nullptr) return AAX_ERROR_NULL_OBJECT;
    name->Set(pluginInstance->getParameterName(index).substring(0, 31).toRawUTF8());
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::GetParameterNameOfLength(AAX_CParamID id, AAX_CString* name, int32_t maxLength) const
{
    if (id != nullptr && name != nullptr && std::strcmp(id, cDefaultMasterBypassID) == 0)
    {
        // Every length below 6 gets the shortest name whole, however short the room.
        name->Set(maxLength >= 13 ? "Master Bypass" : maxLength >= 8 ? "Mast Byp" : maxLength >= 6 ? "MstByp" : "MByp");
        return AAX_SUCCESS;
    }
    const int index = coreIndexOf(id);
    if (index < 0) return AAX_CEffectParameters::GetParameterNameOfLength(id, name, maxLength);
    if (name == nullptr) return AAX_ERROR_NULL_OBJECT;
    name->Set(pluginInstance->getParameterName(index, maxLength).toRawUTF8());
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::GetParameterDefaultNormalizedValue(AAX_CParamID id, double* value) const
{
    if (id != nullptr && std::strcmp(id, cDefaultMasterBypassID) == 0) return AAX_SUCCESS;
    const int index = coreIndexOf(id);
    if (index < 0 || value == nullptr) return AAX_ERROR_NULL_OBJECT;
    *value = pluginInstance->getParameterDefaultValue(index);
    return AAX_SUCCESS;
}

// Writes the instance's address, not a copy of the object, into the private field. The field
// therefore needs room for one pointer, which is 8 bytes in a 64-bit process, and
// algorithmProcessFunction reads the same pointer back on rendering.
AAX_Result JuceAAX_Processor::ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t dataSize) const
{
    if (field != fieldPrivateData) return AAX_CEffectParameters::ResetFieldData(field, data, dataSize);
    if (data == nullptr || dataSize < sizeof(void*)) return AAX_ERROR_NULL_OBJECT;
    const JuceAAX_Processor* self = this;
    std::memcpy(data, &self, sizeof self);
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_Processor::NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size)
{
    // Offline mode is passed on as JUCE's non-realtime flag. The base class still sees these
    // notifications like the others.
    if (type == AAX_eNotificationEvent_EnteringOfflineMode) pluginInstance->setNonRealtime(true);
    if (type == AAX_eNotificationEvent_ExitingOfflineMode) pluginInstance->setNonRealtime(false);
    return AAX_CEffectParameters::NotificationReceived(type, data, size);
}

juce::Optional<juce::AudioPlayHead::PositionInfo> JuceAAX_Processor::getPosition() const
{
    AAX_TransportState transport;
    if (AAX_IController* controller = Controller()) controller->GetTransportState(&transport);
    // Transport ticks count 960000 to the quarter note, so tick 1440000 becomes position 1.5.
    constexpr double ticksPerQuarter = 960000.0;
    juce::AudioPlayHead::PositionInfo info;
    info.setBpm(transport.hasTempo ? transport.tempo : 0.0);
    info.setTimeSignature(juce::AudioPlayHead::TimeSignature{transport.meterNumerator, transport.meterDenominator});
    info.setIsPlaying(transport.playing);
    // A piece of a longer host block starts that many frames into it.
    const int64_t samples =
        (!transport.playing && transport.hasSelectionStart ? transport.selectionStart : transport.samplePosition) +
        pieceOffset;
    // Converts the frames already run into quarter notes: 1024 frames at 120 bpm and 48000 Hz are
    // 1024 * 120 / (60 * 48000), about 0.0427. Without a tempo or a rate the position stays at the
    // start of the host's block.
    const double pieceQuarters = transport.hasTempo && sampleRate > 0.0f
                                     ? static_cast<double>(pieceOffset) * transport.tempo / (60.0 * sampleRate)
                                     : 0.0;
    info.setTimeInSamples(samples);
    info.setTimeInSeconds(sampleRate > 0.0f ? static_cast<double>(samples) / sampleRate : 0.0);
    info.setPpqPosition(static_cast<double>(transport.tickPosition) / ticksPerQuarter + pieceQuarters);
    info.setIsLooping(transport.looping);
    info.setLoopPoints(juce::AudioPlayHead::LoopPoints{static_cast<double>(transport.loopStartTick) / ticksPerQuarter,
                                                       static_cast<double>(transport.loopEndTick) / ticksPerQuarter});
    return info;
}

void JuceAAX_Processor::audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value)
{
    SetParameterNormalizedValue(std::to_string(index).c_str(), value);
}

// Any change the processor reports marks the plug-in as changed for the host and sends the latency
// again, whether or not it is the latency that changed.
void JuceAAX_Processor::audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&)
{
    if (AAX_IController* controller = Controller())
    {
        controller->SetPlugInChanged();
        controller->SetSignalLatency(pluginInstance->getLatencySamples());
    }
}

// Begin and end of a gesture become touch and release of the same identifier, so the two have to
// come in pairs or the host goes on treating the control as held.
void JuceAAX_Processor::audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index)
{
    TouchParameter(std::to_string(index).c_str());
}

void JuceAAX_Processor::audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index)
{
    ReleaseParameter(std::to_string(index).c_str());
}

// The host passes an array of context pointers and its end, so one call can render several
// instances. One whose private field is still empty is skipped.
void JuceAAX_Processor::algorithmProcessFunction(void* const inInstancesBegin[], const void* inInstancesEnd)
{
    for (void* const* walk = inInstancesBegin; walk < inInstancesEnd; ++walk)
    {
        const auto* context = static_cast<const JuceAlgorithmContext*>(*walk);
        if (context == nullptr || context->privateData == nullptr || *context->privateData == nullptr) continue;
        // The field was filled from a JuceAAX_Processor pointer, so it has to be cast back to that
        // very type. The class has several bases, and the address of one of them may differ from
        // that of the whole object.
        static_cast<JuceAAX_Processor*>(*context->privateData)->process(*context);
    }
}

// The processor works in place, so the input is first copied into the output buffers and those are
// then processed. Missing channel lists or a length of 0 or less end the call before anything is
// touched.
void JuceAAX_Processor::process(const JuceAlgorithmContext& context) noexcept
{
    tev::GantryAudioProcessor& processor = *pluginInstance;
    const int32_t frames = context.bufferLength != nullptr ? *context.bufferLength : 0;
    if (frames <= 0 || context.inputChannels == nullptr || context.outputChannels == nullptr) return;
    const int numIns = processor.getTotalNumInputChannels();
    const int numOuts = processor.getTotalNumOutputChannels();

    float* const* channels = context.outputChannels;
    int numChannels = numOuts;
    if (numOuts >= numIns)
    {
        // The host may pass the same buffer for input and output. The copy is then skipped, as
        // memcpy must not be given overlapping memory.
        for (int c = 0; c < numIns; ++c)
            if (context.inputChannels[c] != context.outputChannels[c])
                std::memcpy(context.outputChannels[c], context.inputChannels[c], sizeof(float) * static_cast<size_t>(frames));
    }
    else
    {
        channelList.clear(); // capacity reserved at construction: no allocation here
        for (int c = 0; c < numOuts; ++c)
        {
            if (context.inputChannels[c] != context.outputChannels[c])
                std::memcpy(context.outputChannels[c], context.inputChannels[c], sizeof(float) * static_cast<size_t>(frames));
            channelList.push_back(context.outputChannels[c]);
        }
        // JUCE expects one buffer with room for all inputs, so the surplus ones follow the
        // outputs: 3 inputs and 2 outputs give output 0, output 1, input 2. The processor may
        // write into these input buffers as well. The capacity test keeps push_back from
        // allocating on the audio thread.
        for (int c = numOuts; c < numIns && channelList.size() < channelList.capacity(); ++c)
            channelList.push_back(context.inputChannels[c]);
        channels = channelList.data();
        numChannels = static_cast<int>(channelList.size());
    }

    // The core runs blocks of at most the size it was prepared for: a longer host block runs in pieces
    // of that size. Preparing it again here would restart its filters and delay lines mid-stream.
    const int32_t piece = std::max<int32_t>(lastBufferSize, 1);
    const bool bypassed = context.bypass != nullptr && *context.bypass != 0;
    // Held over all pieces, so whoever takes the same lock to change the processor waits for the
    // whole host block and cannot step in between two pieces.
    const juce::ScopedLock lock(processor.getCallbackLock());
    // With a prepared size of 1024, a block of 2500 frames runs as 1024, 1024 and 452 frames,
    // starting at 0, 1024 and 2048. The lower limit of 1 on the piece size keeps the loop
    // advancing.
    for (int32_t start = 0; start < frames; start += piece)
    {
        // Set before the processor runs, because getPosition adds it to the host's transport when
        // the processor asks for the time. It returns to 0 after the loop.
        pieceOffset = start;
        juce::AudioBuffer<float> buffer(channels, numChannels, start, std::min(piece, frames - start));
        if (bypassed)
            processor.processBlockBypassed(buffer, midiBuffer);
        else
            processor.processBlock(buffer, midiBuffer);
    }
    pieceOffset = 0;
}

} // namespace AAXClasses
