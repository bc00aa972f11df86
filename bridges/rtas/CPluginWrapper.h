// The RTAS bridge's core host: loads the core library from the path it is given, keeps its effect
// record and offers the processes and controls every operation they need on the core. It answers the
// core's requests through the shared host callback and passes four of them to its owner's callback
// object. The core may not be ours: its calls go through the hosted core (caught, bounded, checked);
// this class adds the RTAS bridge's policy (locked parameters, the editor's child window, MIDI handed
// over from another thread, processing kept off the core while programs are walked).
#pragma once

#include "bridges/common/CoreHost.h"
#include "bridges/common/CoreStateBlob.h"
#include "bridges/common/HostedCore.h"
#include "bridges/rtas/CPluginWrapperInterface.h"
#include "platform/vst2/Vst2Abi.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class CEffectProcess;

class CPluginWrapper : public CPluginWrapperInterface, public tev::CoreHost, public tev::CoreStateHost
{
  public:
    static constexpr int32_t maxMidiEvents = 1024;
    // The latency the bypass ring and the pre-roll can take up.
    static constexpr int32_t maxCoreLatency = 65535;
    static constexpr const char* windowClassName = "CPluginWrapperWindowClass2";

    // owner: the process whose effect type places the editor (may be null); callback: the host
    // callback of the bridge's edition, handed to the core's entry point.
    CPluginWrapper(CEffectProcess* owner, audioMasterCallback hostCallback);
    ~CPluginWrapper() override;
    CPluginWrapper(const CPluginWrapper&) = delete;
    CPluginWrapper& operator=(const CPluginWrapper&) = delete;

    // CPluginWrapperInterface
    void setCallback(CPluginWrapperCallback* callback) override { callbackObject = callback; }
    // path: the core library's whole path; anything but a regular file is refused before loading.
    bool loadCoreLibrary(const char* path) override;
    void unloadCoreLibrary() override;
    void getEditorSize(int32_t* width, int32_t* height) override;
    void openEditor(void* parentWindow) override;
    void closeEditor() override;
    void getChannelCount(int32_t* result) override;
    void setCoreSampleRate(float rate) override;
    void setCoreBlockSize(int32_t size) override;
    int32_t getBlockSize() override { return blockSize.load(std::memory_order_relaxed); }
    int32_t getNumParameters() override;
    float getParameter(int32_t index) override;
    void getCoreParameterDisplay(int32_t index, char* text) override;
    void setParameter(int32_t index, float value) override;
    void getCoreParameterName(int32_t index, char* text) override;
    void getCoreParameterLabel(int32_t index, char* text) override;
    void getCoreParameterDisplayText(int32_t index, char* text) override;
    bool getCoreParameterProperties(int32_t index, void* properties) override;
    bool canCoreParameterBeAutomated(int32_t index) override;
    void resumeCore() override;
    void suspendCore() override;
    void addMidiEvent(uint8_t status, uint8_t data1, uint8_t data2, uint8_t data3,
                      int32_t deltaFrames) noexcept override;
    void processBlock(float** inputs, float** outputs, int32_t sampleFrames,
                      const RtasTransportState* transport) noexcept override;
    void getStateSize(int32_t* result) override;
    void getStateInformation(void* buffer) override;
    void setStateInformation(const void* data, int32_t size) override;
    void editorIdle() override;
    void click(int16_t, int16_t) override {}
    void redrawEditor() override;
    bool isSynth() override;
    // The record's initialDelay limited to 0 .. maxCoreLatency, 0 without a core.
    int32_t getCoreLatency() override;
    // The sweep reads and writes through getParameter and setParameter: a locked parameter keeps its
    // value, and a value the core already has is not written again.
    void sweepDisplayTexts(int32_t index, int32_t positions, const tev::DisplayTextVisitor& visit) override;

    // The core without checks.
    float getParameterRaw(int32_t index);
    void setParameterRaw(int32_t index, float value);
    void processReplacingRaw(float** inputs, float** outputs, int32_t sampleFrames) noexcept;
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f);
    VstTimeInfo* getTimeInfo() { return &hostedCore.timeInfo(); }
    // The owner's scratch space: one float buffer of the block size per channel.
    void allocateChannelBuffers();
    void freeChannelBuffers();
    float* channelBuffer(int32_t channel);

    // State seen by tests and the owner.
    AEffect* core() const { return hostedCore.effect(); }
    bool isEditorOpen() const { return editorOpen; }
    void* editorWindow() const { return childWindow; }
    bool isLocked(int32_t index) const;
    int32_t cachedProgram() const { return currentProgram.load(std::memory_order_relaxed); }
    // The editor rectangle the bridge placed (after openEditor).
    ERect editorRect() const { return rect; }
    // Where openEditor placed the child window in its parent: x, y, width, height.
    struct Placement
    {
        int x, y, width, height;
    };
    Placement editorPlacement() const { return placement; }

    // tev::CoreHost
    void coreAutomate(VstInt32 index, float value) override;
    void coreAutomateOutOfRange(VstInt32 index, float value) override;
    void coreIdle() override;
    VstTimeInfo* coreTimeInfo() override { return &hostedCore.timeInfo(); }
    VstIntPtr coreSizeWindow(VstInt32 width, VstInt32 height) override;
    VstIntPtr coreSampleRate() override { return sampleRate.load(std::memory_order_relaxed); }
    VstIntPtr coreBlockSize() override { return blockSize.load(std::memory_order_relaxed); }
    void coreUpdateDisplay() override;

    // tev::CoreStateHost: program values go through getParameter and setParameter.
    AEffect* stateCore() override { return hostedCore.effect(); }
    float readStateParameter(VstInt32 index) override { return getParameter(index); }
    void writeStateParameter(VstInt32 index, float value) override { setParameter(index, value); }
    void stateProgramRead(VstInt32 program) override;
    void beginProgramTransfer() override;
    void endProgramTransfer() override;
    void stateLoadFinished(bool programForm, VstInt32 program) override;

  private:
    // The editor rectangle of a core without an editor.
    ERect rowsRect() const;
    // Keeps block processing off the core: no block runs between these two.
    void excludeProcessing();
    void allowProcessing();
    static void windowClosed(void* wrapper);

    std::atomic<bool> processingFlag{false};
    bool coreLoaded = false;
    bool editorOpen = false;
    bool resumed = false;
    audioMasterCallback callback;
    tev::HostedCore hostedCore;
    // MIDI fills one list while the block sends the other; midiQueueFlag guards the filling one.
    tev::CoreEventList midiBlocks[2]{tev::CoreEventList(maxMidiEvents), tev::CoreEventList(maxMidiEvents)};
    tev::CoreEventList* sendingBlock = &midiBlocks[1];
    tev::CoreEventList* fillingBlock = &midiBlocks[0];
    std::atomic_flag midiQueueFlag = ATOMIC_FLAG_INIT;
    ERect rect{0, 0, 0, 0};
    Placement placement{0, 0, 0, 0};
    void* childWindow = nullptr;
    void* parentWindow = nullptr;
    int32_t numInputs = 2;
    int32_t numOutputs = 2;
    int32_t channelCount = 2;
    std::unique_ptr<std::atomic<int32_t>[]> lockedFlags;
    int32_t lockedCount = 0;
    // The size the core asked for last: the core asks once more for the same size a little later,
    // for Linux hosts that can lose a request; the window has it already.
    VstInt32 requestedWidth = -1, requestedHeight = -1;
    std::atomic<int32_t> stateTransferBusy{0};
    std::mutex transferLock; // one state transfer at a time (never taken by the audio thread)
    std::atomic<int32_t> currentProgram{0};
    std::atomic<int32_t> blockSize{0};
    std::atomic<int32_t> sampleRate{0};
    std::vector<std::vector<float>> channelBuffers;
    CPluginWrapperCallback* callbackObject = nullptr;
    CEffectProcess* owner;
};
