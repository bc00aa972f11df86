// The AAX face of the bridge for one plug-in instance: creates the GantryAudioProcessor, registers the
// master bypass and one AAX parameter per core parameter with the texts learned from the core, carries
// the core's state in the chunk 'All ' and runs the processor from the render callback.
#pragma once

#include "bridges/aax/GantryAudioProcessor.h"
#include "platform/aax/AAX_CEffectParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace AAXClasses
{

// The algorithm context the host fills for each render call: one pointer per field.
struct JuceAlgorithmContext
{
    float* const* inputChannels;  // field 0
    float* const* outputChannels; // field 1
    int32_t* bufferLength;        // field 2
    int32_t* bypass;              // field 3: the master bypass's packet
    void** privateData;           // field 4: the instance's address, written by ResetFieldData
};

enum JuceAlgorithmFields : AAX_CFieldIndex
{
    fieldInputs = 0,
    fieldOutputs = 1,
    fieldBufferLength = 2,
    fieldBypass = 3,
    fieldPrivateData = 4,
};

class JuceAAX_Processor : public AAX_CEffectParameters, public juce::AudioPlayHead, public juce::AudioProcessorListener
{
  public:
    static constexpr AAX_CTypeID completeStateChunkId = AAX_FourCC('A', 'l', 'l', ' ');

    JuceAAX_Processor();
    ~JuceAAX_Processor() override;

    // The effect-parameters factory the description registers.
    static AAX_IEffectParameters* Create();
    // The render callback (AddProcessProc_Native).
    static void algorithmProcessFunction(void* const inInstancesBegin[], const void* inInstancesEnd);

    tev::GantryAudioProcessor& getPluginInstance() { return *pluginInstance; }

    AAX_Result GetNumberOfChunks(int32_t* count) const override;
    AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const override;
    AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) override;
    AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) override;
    AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) override;
    AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* value) const override;
    AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double value) override;
    AAX_Result SetParameterNormalizedRelative(AAX_CParamID id, double delta) override;
    AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double value, AAX_EUpdateSource source) override;
    AAX_Result GetParameterName(AAX_CParamID id, AAX_CString* name) const override;
    AAX_Result GetParameterNameOfLength(AAX_CParamID id, AAX_CString* name, int32_t maxLength) const override;
    AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID id, double* value) const override;
    AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t dataSize) const override;
    AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size) override;

    // juce::AudioPlayHead: the host's transport, asked once per block from the render callback.
    juce::Optional<juce::AudioPlayHead::PositionInfo> getPosition() const override;

    // juce::AudioProcessorListener: the processor's reports to the host.
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override;
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override;
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override;

  protected:
    AAX_Result EffectInit() override;

  private:
    void addCoreParameters();
    void preparePlugin();
    void process(const JuceAlgorithmContext& context) noexcept;
    // The core parameter an identifier names, or -1 (the master bypass, or no parameter of ours).
    int coreIndexOf(AAX_CParamID id) const;

    std::unique_ptr<tev::GantryAudioProcessor> pluginInstance;
    float sampleRate = 44100.0f;
    int32_t lastBufferSize = 1024; // the block size the core is prepared for
    int32_t chunkIndex = 1;
    juce::MemoryBlock keptBlob;
    bool blobKept = false;
    // Set once a chunk 'All ' of a known form reached the core: the host's chunk of parameter values no
    // longer sets the core.
    bool coreStateRestored = false;
    // Frames of the host's block already run before the piece now running (audio thread only).
    int64_t pieceOffset = 0;
    std::vector<float*> channelList;
    juce::MidiBuffer midiBuffer;
};

} // namespace AAXClasses
