// The RTAS bridge's process: everything the host sees of one instance. It owns the core host, shows
// one host control per core parameter behind the master bypass, carries the core's state in the chunk
// 'All ', reports the latency and the editor's rectangle and takes MIDI. The real-time and AudioSuite
// variants add the audio path.
#pragma once

#include "bridges/rtas/CPluginWrapperCallback.h"
#include "bridges/rtas/CPluginWrapperInterface.h"
#include "bridges/rtas/MidiParse.h"
#include "platform/rtas/CEffectMIDITransport.h"
#include "platform/rtas/CEffectProcessMIDI.h"

#include <atomic>
#include <memory>

class CPluginWrapper;

class CWrapperProcess : public CEffectProcessMIDI, public MidiParse, public CPluginWrapperCallback
{
  public:
    static constexpr uint32_t stemBufferSamples = 65536;
    static constexpr uint32_t bypassDelayLength = 65536;
    static constexpr OSType completeStateChunk = rtasFourCC('A', 'l', 'l', ' ');

    CWrapperProcess();
    ~CWrapperProcess() override;

    // The largest block the host renders in real time (32 when DAE cannot tell, at most 65536).
    virtual int32_t getMaxRtasQuantum();
    // The pass-through of one block without the core.
    virtual int32_t bypassBlock() = 0;

    // Library hooks.
    void forwardControlToCore(int32_t index) override;
    void doIdle() override;
    void doExtraIdle(int32_t argument) override;
    void redrawView(int32_t argument) override;
    void viewMouseDown(const RtasViewEvent* event) override;
    void GetViewRect(Rect16* rect) override;
    ComponentResult sampleRateChanged(int32_t rate) override;
    ComponentResult getLatency(int32_t* samples) override;
    ComponentResult GetChunk(OSType id, SFicPlugInChunk* chunk) override;
    ComponentResult SetChunk(OSType id, SFicPlugInChunk* chunk) override;
    void createMidiNode() override;

    // CPluginWrapperCallback
    void idle() override;
    void automate(int index, float value) override;
    void updateDisplay() override;
    void sizeWindow() override;

    CPluginWrapper* getCoreHost() const { return coreHost; }
    int32_t getBlockSizeUsed() const { return blockSize; }
    int32_t getCoreLatencyUsed() const { return coreLatency.load(std::memory_order_relaxed); }

    // The host name of core parameter index: "index: name", its first five and three characters.
    static std::string parameterName(int32_t index, const char* coreName);

  protected:
    // The signals of one render and the core's buffers between them: core input 1 is a buffer of its
    // own only for a stereo input stem with input signal 1, core output 1 only with output signal 1,
    // core inputs 2 and 3 are both the side-chain buffer; source 1 and destination 1 fall back to
    // signal 0.
    struct StemRouting
    {
        RtasSignal* in0;
        RtasSignal* in1;
        RtasSignal* out0;
        RtasSignal* out1;
        RtasSignal* sideChain; // null when none is connected
        float* coreIn[4];
        float* coreOut[2];
        const float* source1;
        const float* bypassSource1; // input signal 1 whenever it exists (the bypass ignores the stem)
        float* destination1;
    };
    // False when the process has no input signal 0 or output signal 0.
    bool routeStems(StemRouting& route);
    // After a render: produced samples on every output, every input consumed but the last unconsumed
    // samples (which the host hands again).
    static void settleCounts(const StemRouting& route, int32_t produced, int32_t unconsumed = 0);
    // Opens the core's editor in the port's native window, or closes it for a null port.
    void showEditorIn(RtasViewPort* port);
    // The read side of the host transport for one render: false when the core gets no record.
    bool readTransport(RtasTransportState& state) const;
    // Hands the MIDI the node received to the core host and empties the node's list.
    void forwardMidi() noexcept;
    // On the render thread: the bypass delay takes up the core's latency as it is now.
    void followCoreLatency() noexcept;

    std::unique_ptr<float[]> stemBuffers[5];
    int16_t inputStemFormat = 2;
    CEffectMIDITransport* transportReader = nullptr;
    CEffectMIDIRTASBufferedNode* midiNode = nullptr;
    uint8_t midiSetUpDone = 0;
    CPluginWrapper* coreHost = nullptr;
    int32_t callbacksEnabled = 0;
    std::atomic<int32_t> renderActiveFlag{0};
    uint32_t stemBufferLength = 0;
    int32_t blockSize = 0;
    std::atomic<int32_t> coreLatency{0}; // at the current rate: set by construction and rate changes
    int32_t registeredStateSize = 0; // the host reserves this much (plus the header) for 'All '
    struct BypassDelayLine
    {
        uint32_t length = bypassDelayLength;
        std::unique_ptr<float[]> rings[2];
        uint16_t writeIndex = 0;
        uint16_t readIndex = 0;
        int32_t latency = 0; // the delay between the two indices (render thread only)
    } bypassDelayLine;

  private:
    // A change of the plug-in's side for the host (which may answer it, in its own way).
    void postControlValue(int32_t index, float value);
    void addCoreControl(int32_t index);
    CPluginControl* probeParameterKind(int32_t index, const std::string& name);
};
