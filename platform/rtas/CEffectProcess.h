// The library's effect process: one instance of the effect. It keeps the process's controls, chunks,
// sample rate, effect type, signals and view state, answers the host through IRtasProcess and calls
// the hooks below, which a plug-in's process overrides. Hooks keep the library's behaviour unless
// overridden; their results are library result codes (0 = success).
#pragma once

#include "platform/rtas/CEffectType.h"
#include "platform/rtas/CPluginControl.h"
#include "platform/rtas/RtasHostInterface.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CEffectGroup;

// One signal of a process: its samples and the count the render consumes or produces.
struct RtasSignal
{
    float* samples = nullptr;
    int32_t count = 0;
};

class CEffectProcess : public IRtasProcess
{
  public:
    // What a process reads of its creator while it is constructed.
    struct ConstructionContext
    {
        CEffectGroup* group;
        CEffectType* type;
        int32_t sampleRate;
        void* hostToken;
    };
    static void setConstructionContext(const ConstructionContext* context);

    CEffectProcess();
    virtual ~CEffectProcess();
    CEffectProcess(const CEffectProcess&) = delete;
    CEffectProcess& operator=(const CEffectProcess&) = delete;

    // Library operations for the plug-in's process.
    // Appends a control (taking ownership); answers its index (from 1).
    int32_t AddControl(CPluginControl* control);
    void DefineMasterBypassControlIndex(int32_t index) { bypassIndex = index; }
    void DefineChunk(OSType id, const char* name, int32_t size);
    // A change from the plug-in's side: recorded as automation, then handed to forwardControlToCore.
    void SetControlValue(int32_t index, int32_t value);
    int32_t GetControlValue(int32_t index) const;
    CPluginControl* GetControl(int32_t index) const;
    int32_t GetSampleRate() const { return sampleRate.load(std::memory_order_relaxed); }
    // 1 for a mono input stem, 2 for stereo.
    int16_t GetInputStemFormat() const;
    CEffectType* GetEffectType() const { return type; }
    int32_t GetEffectTypeKind() const { return type != nullptr ? type->GetKind() : 0; }
    CEffectGroup* GetProcessGroup() const { return group; }
    int32_t GetTokenIdentifier() const { return tokenIdentifier; }
    void SetSideChainDisconnected() { sideChainConnected = false; }
    bool IsSideChainConnected() const { return sideChainConnected && sideChain.samples != nullptr; }
    RtasSignal* GetInputSignal(int32_t channel);
    RtasSignal* GetOutputSignal(int32_t channel);
    RtasSignal* GetSideChainSignal() { return IsSideChainConnected() ? &sideChain : nullptr; }
    // The view port the library holds (set by its own view-port work).
    RtasViewPort* GetViewPort() const { return port; }

    // Hooks.
    virtual void forwardControlToCore(int32_t index);
    virtual void doIdle() {}
    virtual void doExtraIdle(int32_t argument);
    virtual void redrawView(int32_t) {}
    virtual void viewMouseDown(const RtasViewEvent*) {}
    virtual void GetViewRect(Rect16* rect);
    virtual void SetViewPort(RtasViewPort* newPort) { port = newPort; }
    virtual ComponentResult sampleRateChanged(int32_t) { return noErr; }
    virtual ComponentResult getLatency(int32_t* samples);
    virtual ComponentResult GetChunk(OSType id, SFicPlugInChunk* chunk);
    virtual ComponentResult SetChunk(OSType id, SFicPlugInChunk* chunk);
    virtual void createMidiNode() {}
    virtual int32_t renderBlock(bool) { return 0; }
    virtual ComponentResult startPass() { return noErr; }
    virtual ComponentResult mapOutputPosition(int16_t, int64_t, int64_t*) { return noErr; }

    // IRtasProcess
    void release() override { delete this; }
    void setUp() override { createMidiNode(); }
    int32_t numControls() const override { return static_cast<int32_t>(controls.size()); }
    const IRtasControl* control(int32_t index) const override { return GetControl(index); }
    int32_t masterBypassIndex() const override { return bypassIndex; }
    int32_t controlValue(int32_t index) const override { return GetControlValue(index); }
    void hostSetControlValue(int32_t index, int32_t value) override;
    int32_t takePlugInChanges(int32_t* indices, int32_t* values, int32_t capacity) override;
    int32_t numChunks() const override { return static_cast<int32_t>(chunks.size()); }
    OSType chunkID(int32_t n) const override;
    const char* chunkName(int32_t n) const override;
    int32_t chunkSize(OSType id) const override;
    ComponentResult getChunk(OSType id, SFicPlugInChunk* chunk) override { return GetChunk(id, chunk); }
    ComponentResult setChunk(OSType id, SFicPlugInChunk* chunk) override { return SetChunk(id, chunk); }
    ComponentResult delaySamples(int32_t* samples) override { return getLatency(samples); }
    ComponentResult setSampleRate(int32_t rate) override;
    void viewRect(Rect16* rect) override { GetViewRect(rect); }
    void viewPort(RtasViewPort* newPort) override { SetViewPort(newPort); }
    void viewEvent(const RtasViewEvent* event) override { viewMouseDown(event); }
    void viewDraw() override { redrawView(0); }
    void idle() override { doIdle(); }
    void extraIdle(int32_t argument) override { doExtraIdle(argument); }
    void setInputSignal(int32_t channel, float* samples, int32_t count) override;
    void setOutputSignal(int32_t channel, float* samples) override;
    void setSideChain(float* samples, int32_t count) override;
    int32_t render() override;
    int32_t inputCount(int32_t channel) const override;
    int32_t outputCount(int32_t channel) const override;
    ComponentResult mapPosition(int16_t channel, int64_t outputPosition, int64_t* inputPosition) override
    {
        return mapOutputPosition(channel, outputPosition, inputPosition);
    }
    bool deliverMidi(const RtasMidiEvent*, int32_t) override { return false; }

  private:
    struct Chunk
    {
        OSType id;
        std::string name;
        int32_t size;
    };

    CEffectGroup* group = nullptr;
    CEffectType* type = nullptr;
    std::atomic<int32_t> sampleRate{0};
    int32_t tokenIdentifier = 0;
    std::vector<std::unique_ptr<CPluginControl>> controls;
    int32_t bypassIndex = 0;
    std::vector<Chunk> chunks;
    mutable std::mutex changeLock;
    std::vector<std::pair<int32_t, int32_t>> plugInChanges;
    RtasSignal inputs[2];
    RtasSignal outputs[2];
    RtasSignal sideChain;
    bool sideChainConnected = false;
    RtasViewPort* port = nullptr;
};
