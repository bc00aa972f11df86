// What the host gives a plug-in instance: its controller (rates, stem formats, latency, packets to the
// algorithm's data ports), the automation delegate through which parameters reach the host, and the
// native view container of a plug-in window.
#pragma once

#include "platform/aax/AAX.h"

// The host's transport as the effect reads it at each render callback.
struct AAX_TransportState
{
    bool hasTempo = false;
    double tempo = 0.0; // quarter notes per minute
    int32_t meterNumerator = 4;
    int32_t meterDenominator = 4;
    bool playing = false;
    int64_t samplePosition = 0;
    bool hasSelectionStart = false;
    int64_t selectionStart = 0;   // samples; the position while the transport is stopped
    int64_t tickPosition = 0;     // 960000 ticks to the quarter note
    int64_t loopStartTick = 0;
    int64_t loopEndTick = 0;
    bool looping = false;
};

class AAX_IController
{
  public:
    virtual ~AAX_IController() = default;
    virtual AAX_Result GetSampleRate(float* sampleRate) const = 0;
    virtual AAX_Result GetInputStemFormat(AAX_EStemFormat* format) const = 0;
    virtual AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) const = 0;
    // The effect's latency in samples, for the host's delay compensation.
    virtual AAX_Result SetSignalLatency(int32_t samples) = 0;
    // Counts a change of the plug-in's state (the host may mark its session dirty).
    virtual AAX_Result SetPlugInChanged() = 0;
    // Delivers dataSize bytes to the data port of field before the next render callback.
    virtual AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, uint32_t dataSize) = 0;
    // The transport now; called from the render callback, so it neither blocks nor allocates.
    virtual AAX_Result GetTransportState(AAX_TransportState* state) const = 0;
};

class AAX_IAutomationDelegate
{
  public:
    virtual ~AAX_IAutomationDelegate() = default;
    // A parameter's new normalised value, and the start and end of a user's gesture on it.
    virtual AAX_Result PostSetValueRequest(AAX_CParamID id, double normalizedValue) = 0;
    virtual AAX_Result PostTouchRequest(AAX_CParamID id) = 0;
    virtual AAX_Result PostReleaseRequest(AAX_CParamID id) = 0;
};

class AAX_IViewContainer
{
  public:
    virtual ~AAX_IViewContainer() = default;
    virtual AAX_EViewContainer_Type GetType() = 0;
    // The native view (an X11 window id on Linux, as a pointer-sized value).
    virtual void* GetPtr() = 0;
    virtual AAX_Result SetViewSize(AAX_Point& size) = 0;
};
