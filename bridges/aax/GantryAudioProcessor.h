// The AAX bridge's core host: a JUCE audio processor that owns the loaded core library and its effect
// record and presents the core's parameters, programs, state and audio through JUCE's processor
// interface, which the AAX effect drives. It learns every core parameter's display texts and reports
// the core's parameter values to the host on request (the resync timer, 100 ms, JUCE's message thread).
#pragma once

#include "bridges/common/CoreHost.h"
#include "bridges/common/CoreStateBlob.h"
#include "bridges/common/HostedCore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace tev
{

// Entry d of a row: the core's display text at d x 0.01, at most 16 characters.
using LearnedText = std::array<char, 17>;
using LearnedTextRow = std::array<LearnedText, 101>;

class GantryAudioProcessor : public juce::AudioProcessor,
                             public juce::Timer,
                             public juce::AudioProcessorListener,
                             public CoreHost,
                             public CoreStateHost
{
  public:
    GantryAudioProcessor();
    ~GantryAudioProcessor() override;

    // juce::AudioProcessor
    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int blockSize) override;
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    // The input delayed by the latency the host compensates, so that switching the bypass neither
    // jumps nor combs against parallel tracks.
    void processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override;
    const juce::String getInputChannelName(int index) const override;
    const juce::String getOutputChannelName(int index) const override;
    bool isInputChannelStereoPair(int) const override { return true; }
    bool isOutputChannelStereoPair(int) const override { return true; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumParameters() override;
    const juce::String getParameterName(int index) override;
    juce::String getParameterName(int index, int maximumLength) override;
    float getParameter(int index) override;
    const juce::String getParameterText(int index) override;
    int getParameterNumSteps(int index) override;
    float getParameterDefaultValue(int) override { return 0.0f; }
    juce::String getParameterLabel(int) const override { return {}; }
    void setParameter(int index, float value) override;
    bool isParameterAutomatable(int index) const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int, const juce::String&) override {}
    void getStateInformation(juce::MemoryBlock& destination) override;
    void setStateInformation(const void* data, int size) override;
    void getCurrentProgramStateInformation(juce::MemoryBlock& destination) override;
    void setCurrentProgramStateInformation(const void* data, int size) override;
    void numChannelsChanged() override {}

    // juce::Timer: the resync countdown.
    void timerCallback() override;

    // juce::AudioProcessorListener: its own change notice asks for a resync (nothing registers it).
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const juce::AudioProcessorListener::ChangeDetails&) override;

    // The bridge's own operations.
    int learnParameterTexts(int index);
    VstTimeInfo* getTimeInfo() { return &core.timeInfo(); }
    void getCoreParameterLabel(int index, char* text);
    bool getCoreParameterProperties(int index, VstParameterProperties* properties);
    void getCoreParameterName(int index, char* text);
    void getCoreParameterDisplay(int index, char* text);
    float getParameterRaw(int index);
    void setParameterRaw(int index, float value);
    bool canCoreParameterBeAutomated(int index);
    void setCoreSampleRate(float rate);
    void setCoreBlockSize(int size);
    void resyncParametersToHost();
    void resumeCore();
    void suspendCore();
    void setCoreSpeakerArrangement();
    // Takes the core's latency again (it depends on the sample rate the core was given).
    void refreshLatency();
    // Reports a value the core changed to the host (JUCE's set-parameter-notifying-host).
    void automate(int index, float value);

    // The core's record (null without a core) and the texts learned per parameter.
    AEffect* getCoreEffect() const { return core.effect(); }
    const LearnedTextRow* learnedTexts(int index) const;
    // Set when the core's editor resized; the view consumes it.
    std::atomic<bool> editorSizeChanged{false};
    // The size the core asked for last (the editor's thread only): the core asks once more for the
    // same size a little later, for Linux hosts that can lose a request; the view has it already.
    VstInt32 requestedWidth = -1, requestedHeight = -1;

    // Texts the core may write: display, label and name buffers far larger than the interface's limits
    // (8 characters), since a core that is not ours may write far more.
    static constexpr size_t coreTextCapacity = HostedCore::textScratchBytes;

    // CoreHost (the host callback).
    void coreAutomate(VstInt32 index, float value) override;
    void coreAutomateOutOfRange(VstInt32, float) override {}
    void coreIdle() override {}
    VstTimeInfo* coreTimeInfo() override { return &core.timeInfo(); }
    VstIntPtr coreSizeWindow(VstInt32 width, VstInt32 height) override;
    VstIntPtr coreSampleRate() override;
    VstIntPtr coreBlockSize() override;
    void coreUpdateDisplay() override;

    // CoreStateHost (the state blob).
    AEffect* stateCore() override { return core.effect(); }
    void stateLoadStarted() override;
    void stateLoadFinished(bool programForm, VstInt32 program) override;

    // The resync countdown (-1 idle); exposed for the host callback and tests.
    std::atomic<int32_t> resyncCountdown{-1};

  private:
    bool loadCoreLibrary();

    HostedCore core;
    std::atomic<int32_t> currentProgram{0};
    std::atomic<bool> hostResyncActive{false};
    std::atomic<bool> stateLoadActive{false};
    std::atomic<bool> coreInitialised{false};
    std::vector<LearnedTextRow> learnedTextTable;
    // The bypass's delay line: every block's input goes in, bypassed blocks play it back the
    // reported latency later. Allocated once; the audio thread only reads and writes it.
    static constexpr uint32_t bypassRingLength = 8192; // a power of two above every latency a core reports
    static constexpr int bypassChannels = 2;
    std::unique_ptr<float[]> bypassRings[bypassChannels];
    uint32_t bypassWrite = 0; // audio thread only
    std::atomic<int32_t> bypassLatency{0};
    // Feeds the delay line with the block's input; with play, the block becomes the delayed input.
    void runBypassDelay(juce::AudioBuffer<float>& buffer, bool play) noexcept;
    static constexpr int maxEvents = 65536;
    CoreEventList coreEvents{maxEvents}; // filled on the audio thread, allocated here
};

} // namespace tev
