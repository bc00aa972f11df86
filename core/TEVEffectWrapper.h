#pragma once

#include "core/ParameterQueue.h"
#include "core/TemplateController3.h"
#include "params/ParameterTable.h"
#include "dsp/TemplateProcessor.h"
#include "platform/vst2/AudioEffectX.h"

// The effect object, one per plug-in instance: at once the VST 2.4 effect the host sees (1 program
// and 58 parameters, 2 in and 2 out, 'TOro'), the edit controller with the parameters and the 24
// programs, and the audio processor. Values reach the processor only through the parameter queue,
// drained on the audio thread at the start of each block. Created by the entry point; effClose
// deletes it.
//
// Threads: dispatcher calls, setParameter and getParameter from any host thread; process entries
// from the host's audio thread. The process entries take no lock and allocate nothing: they drain the
// queue and process. setParameter and getParameter go through the controller, which takes its state
// lock (setParameter also the open-editor list's), also when a host calls them on its audio thread.
class TEVEffectWrapper : public AudioEffectX, public TemplateController3, public TemplateProcessor
{
  public:
    static constexpr VstInt32 kNumParameters = ParameterTable::kNumHostParameters;
    static constexpr VstInt32 kVendorVersion = 1500;

    // Builds the effect for a host and runs the controller's start-up (program 0 selected).
    explicit TEVEffectWrapper(audioMasterCallback audioMaster);
    // Deletes the editor, then the processor, the controller and the VST 2.4 base, in this order.
    ~TEVEffectWrapper() override;

    // Sets the processor up for the stored sample rate (effMainsChanged non-zero).
    void resume() override;
    // Keeps the rate, sets the processor up and publishes its latency as the initial delay.
    void setSampleRate(float rate) override;
    // Drains the queue, then processes a 32-bit block (stereo or mono path by the arrangement).
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    // Drains the queue, then processes a 64-bit block.
    void processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames) override;
    // The host's value: the controller stores it without mirroring it to a linked partner (any
    // index), then the queue takes it (indices 0..61).
    void setParameter(VstInt32 index, float value) override;
    // The controller's value of parameter id index; 0 when there is none.
    float getParameter(VstInt32 index) override;

    // The host sees one program: 0, and selecting does nothing.
    VstInt32 getProgram() override;
    void setProgram(VstInt32 program) override;
    // Renames the current program and has every open editor refresh its program bar.
    void setProgramName(char* name) override;
    // The current program's 24-byte name field.
    void getProgramName(char* name) override;
    // "  " for every index.
    void getParameterLabel(VstInt32 index, char* text) override;
    // The display text of parameter id index, or of the value a 'DAE1' marker in text carries.
    void getParameterDisplay(VstInt32 index, char* text) override;
    // The title of the index-th registered parameter (58 is "Latency"); empty beyond.
    void getParameterName(VstInt32 index, char* text) override;
    // The whole bank as the chunk; isPreset makes no difference.
    VstInt32 getChunk(void** data, bool isPreset) override;
    // Reads a chunk; 0, or -1 without data or storage.
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;
    // True for the 58 host parameters, false for the latency and beyond.
    bool canParameterBeAutomated(VstInt32 index) override;
    // Switch, channel, gain and high-pass steps; false for the frequency parameters and from 58 on.
    bool getParameterProperties(VstInt32 index, VstParameterProperties* properties) override;
    // The name field of program 0..23.
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    // "TEV Oro 1 In", "TEV Oro 2 In" (and Out), active and stereo.
    bool getInputProperties(VstInt32 index, VstPinProperties* properties) override;
    bool getOutputProperties(VstInt32 index, VstPinProperties* properties) override;
    // 1 to 1, 1 to 2 and 2 to 2 channels set the processor's stereo flags; other pairs set both
    // flags and answer false.
    bool setSpeakerArrangement(VstSpeakerArrangement* input, VstSpeakerArrangement* output) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override;
    // 1 for "offline", "1in1out", "1in2out", "2in2out" and "plugAsChannelInsert"; 0 otherwise.
    VstInt32 canDo(char* text) override;
    VstInt32 getPlugCategory() override;

    // Controller side: gestures and edits reach the host (ids below 58) and the queue (0..61).
    Steinberg::tresult beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;
    Steinberg::tresult endEdit(Steinberg::Vst::ParamID id) override;
    // The controller's selection, then a begin-edit and end-edit request for index 0.
    void selectProgram(Steinberg::int32 index) override;
    // The editor's change: stored and mirrored to a linked partner, queued, and reported to the host
    // (both channels when linked). Ids from 58 on go to setParameter.
    Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID id,
                                                     Steinberg::Vst::ParamValue value) override;

  protected:
    ParameterQueue parameterQueue;

    // A linked partner that already holds the mirrored value still gets it queued for the processor.
    void passUnchangedPartner(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;

  private:
    // One gesture request to the host (ids below 58) and to the component handler.
    void sendGesture(Steinberg::Vst::ParamID id, bool begin);
    // The partner each open gesture brought into its own gesture, or -1; user-interface thread.
    int gesturePartner[kNumParameters];

    void drainParameterQueue() noexcept;
    // The index-th parameter in registration order, or null.
    Steinberg::Vst::Parameter* registeredParameter(VstInt32 index);
};
