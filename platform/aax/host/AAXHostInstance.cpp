/*
 * Runs one configuration of an effect in the role of its host. create builds the context table the
 * render callback reads, then makes and initialises the effect's data model, handing in the
 * instance as both controller and automation delegate. Posted packets wait in one atomic slot per
 * field until render copies them into the context and calls the callback. Parameter changes the
 * effect posts are logged under automationLock and passed to hostLanes; answers travel back
 * through deliverAnswers and hostEdit. The effect description is borrowed and must outlive the
 * instance.
 */
#include "platform/aax/host/AAXHostInstance.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace tev
{

namespace
{

AAX_EStemFormat stemFormatOf(AAX_CPropertyValue value)
{
    return static_cast<AAX_EStemFormat>(value);
}

} // namespace

// Each failure fills error and returns null; the half-built instance is then destroyed, and the
// destructor skips Uninitialize if no effect parameters were made yet.
std::unique_ptr<AAXHostInstance> AAXHostInstance::create(const AAXHostEffect& effect, size_t component,
                                                         float sampleRate, std::string& error)
{
    if (component >= effect.components.size())
    {
        error = "the effect has no configuration " + std::to_string(component);
        return nullptr;
    }
    if (effect.createParameters == nullptr)
    {
        error = "the effect registered no effect-parameters factory";
        return nullptr;
    }
    std::unique_ptr<AAXHostInstance> instance(new AAXHostInstance());
    instance->effect = &effect;
    instance->configuration = effect.components[component];
    instance->rate = sampleRate;
    const AAXHostComponent& described = *instance->configuration;
    instance->inputFormat = stemFormatOf(described.property(AAX_eProperty_InputStemFormat));
    instance->outputFormat = stemFormatOf(described.property(AAX_eProperty_OutputStemFormat));
    instance->inputs = AAX_StemFormatChannelCount(instance->inputFormat);
    instance->outputs = AAX_StemFormatChannelCount(instance->outputFormat);
    if (described.process() == nullptr)
    {
        error = "the configuration has no render callback";
        return nullptr;
    }

    const std::vector<AAXHostField>& fields = described.fields();
    instance->context.assign(fields.size(), nullptr);
    instance->fieldBlocks.resize(fields.size());
    // Atomics can be neither copied nor moved, so the vector is built at its final size and moved
    // in whole.
    instance->pendingPackets = std::vector<std::atomic<uint64_t>>(fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
    {
        const AAXHostField& field = fields[i];
        switch (field.kind)
        {
        case AAXHostField::dataInPort:
        case AAXHostField::privateData:
            // Rounds the byte count up to eights and adds one: size 12 gives 2 + 1 = 3 elements,
            // and size 0 still gives 1, so context points at real, zeroed storage.
            instance->fieldBlocks[i].assign((field.size + 7) / 8 + 1, 0);
            instance->context[i] = instance->fieldBlocks[i].data();
            break;
        case AAXHostField::bufferLength:
            instance->context[i] = &instance->bufferLength;
            break;
        case AAXHostField::audioIn:
            instance->inputFields.push_back(static_cast<int>(i));
            break;
        case AAXHostField::audioOut:
            instance->outputFields.push_back(static_cast<int>(i));
            break;
        case AAXHostField::none:
            break;
        }
    }

    instance->effectParameters.reset(effect.createParameters());
    if (!instance->effectParameters)
    {
        error = "the effect-parameters factory answered null";
        return nullptr;
    }
    // Context and packet slots are ready by now because the effect may already call back, for
    // example PostPacket, from inside Initialize.
    const AAX_Result result = instance->effectParameters->Initialize(instance.get(), instance.get());
    if (result != AAX_SUCCESS)
    {
        error = "the effect's initialisation answered " + std::to_string(result);
        return nullptr;
    }
    // Runs after Initialize so the effect can fill its private fields from state it set up there.
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].kind == AAXHostField::privateData)
            instance->effectParameters->ResetFieldData(static_cast<AAX_CFieldIndex>(i), instance->fieldBlocks[i].data(),
                                                       fields[i].size);
    return instance;
}

AAXHostInstance::~AAXHostInstance()
{
    // Ends the effect in the destructor body, while the members its callbacks reach, such as
    // events and hostLanes, still exist.
    if (effectParameters) effectParameters->Uninitialize();
    effectParameters.reset();
}

void AAXHostInstance::render(float* const* inputChannels, float* const* outputChannels, int32_t frames) noexcept
{
    const std::vector<AAXHostField>& fields = configuration->fields();
    for (size_t i = 0; i < fields.size(); ++i)
    {
        if (fields[i].kind == AAXHostField::dataInPort)
        {
            // Pairs with the release store in PostPacket. Slots are not emptied: two posts between
            // renders leave the second, and with no new post the same packet is copied again.
            const uint64_t packet = pendingPackets[i].load(std::memory_order_acquire);
            std::memcpy(fieldBlocks[i].data(), &packet, sizeof packet);
        }
    }
    for (int field : inputFields) context[static_cast<size_t>(field)] = const_cast<float**>(inputChannels);
    for (int field : outputFields) context[static_cast<size_t>(field)] = const_cast<float**>(outputChannels);
    bufferLength = frames;
    // The callback takes a begin and an end pointer over instances; instances + 1 marks the end of
    // a list of one.
    void* const instances[1] = {context.data()};
    configuration->process()(instances, instances + 1);
}

std::unique_ptr<AAX_IEffectGUI> AAXHostInstance::createView()
{
    if (effect->createGUI == nullptr) return nullptr;
    std::unique_ptr<AAX_IEffectGUI> view(effect->createGUI());
    if (view) view->Initialize(effectParameters.get());
    return view;
}

std::vector<AAXAutomationEvent> AAXHostInstance::automation() const
{
    std::lock_guard<std::mutex> guard(automationLock);
    return events;
}

void AAXHostInstance::clearAutomation()
{
    std::lock_guard<std::mutex> guard(automationLock);
    events.clear();
}

AAX_Result AAXHostInstance::GetSampleRate(float* sampleRate) const
{
    if (sampleRate == nullptr) return AAX_ERROR_NULL_OBJECT;
    *sampleRate = rate;
    return AAX_SUCCESS;
}

AAX_Result AAXHostInstance::GetInputStemFormat(AAX_EStemFormat* format) const
{
    if (format == nullptr) return AAX_ERROR_NULL_OBJECT;
    *format = inputFormat;
    return AAX_SUCCESS;
}

AAX_Result AAXHostInstance::GetOutputStemFormat(AAX_EStemFormat* format) const
{
    if (format == nullptr) return AAX_ERROR_NULL_OBJECT;
    *format = outputFormat;
    return AAX_SUCCESS;
}

AAX_Result AAXHostInstance::SetSignalLatency(int32_t samples)
{
    latency = samples;
    return AAX_SUCCESS;
}

AAX_Result AAXHostInstance::SetPlugInChanged()
{
    ++changes;
    return AAX_SUCCESS;
}

AAX_Result AAXHostInstance::PostPacket(AAX_CFieldIndex field, const void* data, uint32_t dataSize)
{
    const std::vector<AAXHostField>& fields = configuration->fields();
    // The range check comes before fields is indexed. The limit of 8 bytes lets a packet fit one
    // atomic, so render cannot see half of one.
    if (field < 0 || static_cast<size_t>(field) >= fields.size() || data == nullptr ||
        fields[static_cast<size_t>(field)].kind != AAXHostField::dataInPort || dataSize > sizeof(uint64_t) ||
        dataSize > fields[static_cast<size_t>(field)].size)
        return AAX_ERROR_NULL_OBJECT;
    // Zeroed first, so a 4-byte packet leaves the other 4 bytes 0.
    uint64_t packet = 0;
    std::memcpy(&packet, data, dataSize);
    pendingPackets[static_cast<size_t>(field)].store(packet, std::memory_order_release);
    return AAX_SUCCESS;
}

AAX_Result AAXHostInstance::GetTransportState(AAX_TransportState* state) const
{
    if (state == nullptr) return AAX_ERROR_NULL_OBJECT;
    *state = transport;
    return AAX_SUCCESS;
}

AAX_Result AAXHostInstance::PostSetValueRequest(AAX_CParamID id, double normalizedValue)
{
    {
        std::lock_guard<std::mutex> guard(automationLock);
        events.push_back({AAXAutomationEvent::set, id != nullptr ? id : "", normalizedValue});
    }
    // Called after automationLock is released. A null id is logged above as an empty one but does
    // not reach hostLanes.
    if (id != nullptr) hostLanes.posted(id, normalizedValue, answering.load());
    return AAX_SUCCESS;
}

void AAXHostInstance::answerSetRequests(bool on)
{
    answering = on;
    if (!on) hostLanes.dropAnswers();
}

void AAXHostInstance::setAnsweringHabit(const AnsweringHabit& habit)
{
    int32_t count = 0;
    effectParameters->GetNumberOfParameters(&count);
    for (int32_t index = 0; index < count; ++index)
    {
        AAX_CString id;
        int32_t steps = 0;
        // A parameter whose id or step count cannot be read is skipped, and the rest are still
        // declared.
        if (effectParameters->GetParameterIDFromIndex(index, &id) == AAX_SUCCESS &&
            effectParameters->GetParameterNumberOfSteps(id.Get(), &steps) == AAX_SUCCESS)
            hostLanes.declareSteps(id.Get(), steps);
    }
    hostLanes.setHabit(habit);
}

size_t AAXHostInstance::deliverAnswers(AnswerOrder order, size_t most, uint32_t seed)
{
    // Taken out as a separate list first, so posts the effect makes while being updated do not
    // alter the loop.
    const std::vector<std::pair<std::string, double>> due = hostLanes.takeAnswers(order, most, seed);
    // An answer is the host setting the value: its copy holds what it set last.
    for (const auto& answer : due)
        hostEdit(answer.first, answer.second);
    return due.size();
}

void AAXHostInstance::hostEdit(const std::string& id, double value)
{
    // Recorded before the effect is told, so anything it posts from inside the update comes after
    // the host's own edit.
    hostLanes.edited(id, value);
    effectParameters->UpdateParameterNormalizedValue(id.c_str(), value, AAX_eUpdateSource_Parameter);
}

AAX_Result AAXHostInstance::PostTouchRequest(AAX_CParamID id)
{
    std::lock_guard<std::mutex> guard(automationLock);
    // Shares one list with the set events, so a gesture can be read back in order: touch, values,
    // release. The 0.0 carries no value.
    events.push_back({AAXAutomationEvent::touch, id != nullptr ? id : "", 0.0});
    return AAX_SUCCESS;
}

AAX_Result AAXHostInstance::PostReleaseRequest(AAX_CParamID id)
{
    std::lock_guard<std::mutex> guard(automationLock);
    events.push_back({AAXAutomationEvent::release, id != nullptr ? id : "", 0.0});
    return AAX_SUCCESS;
}

} // namespace tev
