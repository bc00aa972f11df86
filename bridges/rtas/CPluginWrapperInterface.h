// The RTAS core host as its users see it: a hosted VST 2.4 core's parameters and texts, rate and
// block size, MIDI, block processing, state blob, editor and latency. Without a core every operation
// does nothing or answers 0 or the empty text.
#pragma once

#include "bridges/common/HostedCore.h"
#include "platform/rtas/RtasTypes.h"

#include <cstdint>

class CPluginWrapperCallback;

// The host transport as the real-time process hands it to the core.
struct RtasTransportState
{
    double tempo;
    bool playing;
    int64_t ticks; // 1/960000 quarter note
};

class CPluginWrapperInterface
{
  public:
    // A text buffer handed to the text operations holds this many bytes; at most this many, the
    // terminator included, are written whatever the core writes.
    static constexpr int32_t coreTextBytes = 64;

    virtual ~CPluginWrapperInterface() = default;
    virtual void setCallback(CPluginWrapperCallback* callback) = 0;
    virtual bool loadCoreLibrary(const char* fileName) = 0;
    virtual void unloadCoreLibrary() = 0;
    virtual void getEditorSize(int32_t* width, int32_t* height) = 0;
    virtual void openEditor(void* parentWindow) = 0;
    virtual void closeEditor() = 0;
    virtual void getChannelCount(int32_t* result) = 0;
    virtual void setCoreSampleRate(float rate) = 0;
    virtual void setCoreBlockSize(int32_t size) = 0;
    virtual int32_t getBlockSize() = 0;
    virtual int32_t getNumParameters() = 0;
    virtual float getParameter(int32_t index) = 0;
    // text holds coreTextBytes; the core's text replaces it from the ninth byte on at least.
    virtual void getCoreParameterDisplay(int32_t index, char* text) = 0;
    virtual void setParameter(int32_t index, float value) = 0;
    virtual void getCoreParameterName(int32_t index, char* text) = 0;
    virtual void getCoreParameterLabel(int32_t index, char* text) = 0;
    virtual void getCoreParameterDisplayText(int32_t index, char* text) = 0;
    virtual bool getCoreParameterProperties(int32_t index, void* properties) = 0;
    virtual bool canCoreParameterBeAutomated(int32_t index) = 0;
    virtual void resumeCore() = 0;
    virtual void suspendCore() = 0;
    virtual void addMidiEvent(uint8_t status, uint8_t data1, uint8_t data2, uint8_t data3,
                              int32_t deltaFrames) noexcept = 0;
    virtual void processBlock(float** inputs, float** outputs, int32_t sampleFrames,
                              const RtasTransportState* transport) noexcept = 0;
    virtual void getStateSize(int32_t* result) = 0;
    virtual void getStateInformation(void* buffer) = 0;
    virtual void setStateInformation(const void* data, int32_t size) = 0;
    virtual void editorIdle() = 0;
    virtual void click(int16_t h, int16_t v) = 0;
    virtual void redrawEditor() = 0;
    virtual bool isSynth() = 0;
    virtual int32_t getCoreLatency() = 0;
    // Sweeps parameter index through positions values from 0 to 1 and hands the core's display text
    // at each to visit (the learned controls), then sets the parameter's value back.
    virtual void sweepDisplayTexts(int32_t index, int32_t positions, const tev::DisplayTextVisitor& visit) = 0;
};
