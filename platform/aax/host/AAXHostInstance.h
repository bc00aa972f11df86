// One plug-in instance as an AAX host runs it: the effect's data model created by its factory and
// initialised with this object as controller and automation delegate, in one channel configuration at
// one sample rate, with the algorithm context its render callback receives.
// Data-model calls come from any host thread; render() belongs to one audio thread and neither
// allocates nor locks; the packets the effect posts reach the data ports through atomic slots.
#pragma once

#include "platform/aax/AAX_IController.h"
#include "platform/aax/AAX_IEffectGUI.h"
#include "platform/aax/AAX_IEffectParameters.h"
#include "platform/aax/host/AAXHostDescription.h"
#include "platform/hosting/AnsweringHabit.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tev
{

// What the effect told its host through the automation delegate.
struct AAXAutomationEvent
{
    enum Kind
    {
        set,
        touch,
        release
    };
    Kind kind;
    std::string id;
    double value; // for set
};

class AAXHostInstance : public AAX_IController, public AAX_IAutomationDelegate
{
  public:
    // Creates and initialises the effect in the configuration of component index; null with error.
    static std::unique_ptr<AAXHostInstance> create(const AAXHostEffect& effect, size_t component, float sampleRate,
                                                   std::string& error);
    ~AAXHostInstance() override;

    AAX_IEffectParameters& parameters() { return *effectParameters; }
    const AAXHostComponent& component() const { return *configuration; }
    int32_t inputChannels() const { return inputs; }
    int32_t outputChannels() const { return outputs; }

    // One render callback: the channel pointers of the configuration's inputs and outputs (they may be
    // the same buffers) and frames samples.
    void render(float* const* inputChannels, float* const* outputChannels, int32_t frames) noexcept;

    // A view of this instance for a plug-in window (null when the effect has no GUI factory).
    std::unique_ptr<AAX_IEffectGUI> createView();

    // What the effect reported.
    std::vector<AAXAutomationEvent> automation() const;
    void clearAutomation();
    int32_t signalLatency() const { return latency.load(); }
    int plugInChanges() const { return changes.load(); }

    // AAX_IController
    AAX_Result GetSampleRate(float* rate) const override;
    AAX_Result GetInputStemFormat(AAX_EStemFormat* format) const override;
    AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) const override;
    AAX_Result SetSignalLatency(int32_t samples) override;
    AAX_Result SetPlugInChanged() override;
    AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, uint32_t dataSize) override;
    AAX_Result GetTransportState(AAX_TransportState* state) const override;

    // A host that answers back: while on, the set requests the effect posts are answered as the
    // habit has it (by default every one, as posted): deliverAnswers() hands the answers owed back
    // through UpdateParameterNormalizedValue, from whatever thread calls it, as a host does once its
    // automation has taken a value. Off drops the answers owed.
    void answerSetRequests(bool on);
    // How the host keeps and answers posted values (the parameters' declared steps are read here).
    void setAnsweringHabit(const AnsweringHabit& habit);
    // The order a round of answers comes in: as posted, last posted first, or shuffled (by a seed).
    using AnswerOrder = tev::AnswerOrder;
    // Delivers the answers owed so far, at most most of them (the rest wait, with those the answers
    // cause, for the next call); how many.
    size_t deliverAnswers(AnswerOrder order = AnswerOrder::posted, size_t most = SIZE_MAX, uint32_t seed = 1);
    // The host's own edit (automation playback, its control): its copy takes the value, then the
    // effect does, through UpdateParameterNormalizedValue.
    void hostEdit(const std::string& id, double value);
    // The host's copy of each parameter: what it would show and play back.
    const HostLanes& lanes() const { return hostLanes; }

    // The transport the effect reads from the next render callback on (set between callbacks).
    void setTransport(const AAX_TransportState& state) { transport = state; }

    // AAX_IAutomationDelegate
    AAX_Result PostSetValueRequest(AAX_CParamID id, double normalizedValue) override;
    AAX_Result PostTouchRequest(AAX_CParamID id) override;
    AAX_Result PostReleaseRequest(AAX_CParamID id) override;

  private:
    AAXHostInstance() = default;

    const AAXHostEffect* effect = nullptr;
    const AAXHostComponent* configuration = nullptr;
    std::unique_ptr<AAX_IEffectParameters> effectParameters;
    float rate = 44100.0f;
    int32_t inputs = 0;
    int32_t outputs = 0;
    AAX_EStemFormat inputFormat = AAX_eStemFormat_None;
    AAX_EStemFormat outputFormat = AAX_eStemFormat_None;

    // The context: one pointer per field, and the blocks they point to.
    std::vector<void*> context;
    std::vector<std::vector<uint64_t>> fieldBlocks;     // data ports and private data (8-byte aligned)
    std::vector<std::atomic<uint64_t>> pendingPackets;  // per field: the latest packet (up to 8 bytes)
    int32_t bufferLength = 0;
    float* const* currentInputs = nullptr;
    float* const* currentOutputs = nullptr;
    std::vector<int> inputFields;
    std::vector<int> outputFields;

    AAX_TransportState transport;
    std::atomic<int32_t> latency{0};
    std::atomic<int> changes{0};
    mutable std::mutex automationLock;
    std::vector<AAXAutomationEvent> events;
    std::atomic<bool> answering{false};
    HostLanes hostLanes;
};

} // namespace tev
