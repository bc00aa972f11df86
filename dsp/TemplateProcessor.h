#pragma once

#include "dsp/modules/KeloModule.h"
#include "dsp/lanes/LanePair.h"
#include "dsp/modules/OroModule.h"
#include "dsp/filters/Oversampler.h"

#include <atomic>

// The audio engine: two channels, each with a first equaliser module, an optional second one and an
// optional drive module, run at twice or four times the host rate below 176.4 kHz (96 or 120 host
// samples of latency) through half-band oversampling filters, with mid/side coding and the output
// selection by channel mode.
//
// Owned by the effect object as a non-polymorphic base. setSampleRate runs while the effect is
// suspended; setParameter and the process operations run on the audio thread, one call at a time,
// and neither allocate nor lock (all buffers and histories are part of the object); pollLatencyChange
// runs on the user-interface thread and reads only atomic words. Samples are processed in double
// precision in host sub-blocks of at most 512 samples (at most 2048 at the internal rate).
class TemplateProcessor
{
  public:
    // Sets up the six modules and the oversampling tables; starts at 44.1 kHz defaults (mode 2).
    TemplateProcessor();
    TemplateProcessor(const TemplateProcessor&) = delete;
    TemplateProcessor& operator=(const TemplateProcessor&) = delete;

    // Set-up for a host rate in Hz: oversampling mode, module rates, filter reset, latency report.
    void setSampleRate(double sampleRate) noexcept;
    // Applies one normalised value to a host parameter; other ids and Link are ignored. A value
    // outside 0..1 acts as the nearer end; NaN is ignored.
    void setParameter(int id, float value) noexcept;
    // Called from the editor's idle while latencyChanged is set: -1.0 when there is nothing to
    // report, else the latency in seconds.
    double pollLatencyChange() noexcept;
    // Publishes a latency in milliseconds to the editor adapter's idle: the value first, then the
    // flag (release), so that an idle that takes the flag (acquire) polls the new value and no report
    // is lost. betweenStores runs between the two stores (a seam for tests).
    template <class BetweenStores> void publishLatency(float ms, BetweenStores&& betweenStores) noexcept
    {
        latencyMs.store(ms, std::memory_order_release);
        betweenStores();
        latencyChanged.store(true, std::memory_order_release);
    }

    // 32-bit stereo block: inputs[0] left, inputs[1] right (inputs[0] again when inputStereo is
    // clear); writes outputs[0] and outputs[1]; works in place; may change the input buffers.
    void processStereo(float** inputs, float** outputs, int sampleFrames) noexcept;
    // 32-bit mono block through the left channel: inputs[0] to outputs[0].
    void processMono(float** inputs, float** outputs, int sampleFrames) noexcept;
    // 64-bit variant of processStereo.
    void processStereoDouble(double** inputs, double** outputs, int sampleFrames) noexcept;
    // 64-bit variant of processMono.
    void processMonoDouble(double** inputs, double** outputs, int sampleFrames) noexcept;

    // The module chain of both channels over an internal-rate block (any count), in place.
    void processChainStereo(double* left, double* right, int count) noexcept;
    // The left channel's module chain over an internal-rate block (any count), in place.
    void processChainMono(double* samples, int count) noexcept;

    // Set by setSampleRate after the latency; the editor adapter takes it before each poll and sets
    // it again while the poll has something to report.
    std::atomic<bool> latencyChanged;
    // The right channel reads inputs[1] (set) or inputs[0] (clear); written by the effect object.
    bool inputStereo;
    // The effect object calls the stereo (set) or the mono (clear) operations.
    bool outputStereo;

    // Read-only views of what setParameter and setSampleRate made of the values (channel 0 left,
    // 1 right).
    const OroModule& firstEqualiser(int channel) const noexcept { return channel == 0 ? oroLeft : oroRight; }
    const OroModule& secondEqualiser(int channel) const noexcept
    {
        return channel == 0 ? secondOroLeft : secondOroRight;
    }
    const KeloModule& drive(int channel) const noexcept { return channel == 0 ? keloLeft : keloRight; }
    bool powerOn() const noexcept { return power; }
    bool midSideOn() const noexcept { return midSide == 1; }
    bool channelOn(int channel) const noexcept { return (channel == 0 ? channelOnLeft : channelOnRight) == 1; }
    bool driveOn() const noexcept { return keloOn == 1; }
    bool secondEqualiserOn() const noexcept { return secondOroOn == 1; }
    // 0 Middle, 1 Left, 2 Stereo, 3 Right, 4 Side.
    int outputMode() const noexcept { return channelMode; }
    // 0 none, 1 twice, 2 four times the host rate.
    int oversampling() const noexcept { return oversamplingMode; }
    double internalSampleRate() const noexcept { return internalRate; }
    // Host samples; the effect's initial delay.
    int latency() const noexcept { return latencySamples; }
    float latencyMilliseconds() const noexcept { return latencyMs.load(std::memory_order_acquire); }

  private:
    // The modules, part of the processor: set through setParameter and setSampleRate only.
    OroModule oroLeft;
    OroModule oroRight;
    KeloModule keloLeft;
    KeloModule keloRight;
    OroModule secondOroLeft;
    OroModule secondOroRight;

    // Switches as setParameter stored them: flags, and the others 0/1 (steps for channelMode).
    bool power;
    int channelOnLeft;
    int channelOnRight;
    bool secondOroOn;
    bool keloOn;
    int polarityDoneAtBaseRate;
    int midSide;
    int channelMode; // 0 Middle, 1 Left, 2 Stereo, 3 Right, 4 Side; others act as Stereo
    int transformerDisable;
    int ampDisable;

    int oversamplingMode; // 0 none, 1 twice, 2 four times the host rate
    double internalRate;  // Hz
    int latencySamples;   // host samples; published as the effect's initial delay
    std::atomic<float> latencyMs;
    float lastReportedLatencyMs; // countdown, then latch, of pollLatencyChange (UI thread only)

    // The half-band up- and downsampling stages with the sub-block's work buffers.
    Oversampler oversampler;

    template <typename Sample> void runStereo(Sample** inputs, Sample** outputs, int sampleFrames) noexcept;
    template <typename Sample> void runMono(Sample** inputs, Sample** outputs, int sampleFrames) noexcept;
    template <typename Sample> void applyPolarityRule(Sample* left, Sample* right, int count) noexcept;
    // The polarity rule over an internal-rate block of both channels.
    void applyPolarityInSpans(double* left, double* right, int count) noexcept;
    // One module's polarity over an internal-rate block of its channel.
    void applyPolarityInSpans(KeloModule& kelo, double* x, int count) noexcept;
    // The chain of one channel (its drive and equaliser modules) over an internal-rate block.
    void processChannel(KeloModule& kelo, OroModule& first, OroModule& second, double* x, int count) noexcept;
    // One channel's first and second equaliser modules with its samples in both lanes of lane
    // pairs, so that they take the paths of two channels side by side (both modules in one
    // pipeline); the lanes give the same values, so every memory is stored twice with the same
    // bits. False, with nothing done, with the second modules off or a gain ramp running; count is
    // at least kBothModulesAtOnce (the caller runs shorter blocks in turns without asking).
    bool equaliseAlone(OroModule& first, OroModule& second, double* x, int count) noexcept;
    // Whether anything keeps a memory from one sample to the next (the oversampler's filters, a
    // channel's chain): without, long sub-blocks give what spans would, and the input needs no test
    // before them.
    bool memoryAcrossSamples(bool stereo) const noexcept;
    void updateRouting() noexcept;
#ifdef TEV_LANE_PAIR
    // True when every equaliser module of the stereo chain would run both channels side by side.
    bool chainPairable() const noexcept;
    // processChainStereo with the samples packed as lane pairs from the first module to the last.
    void processChainLanePairs(double* left, double* right, int count) noexcept;
#endif
    void resetFilters() noexcept;
    // After a sub-block whose output is not finite (a NaN or infinite input sample, or an
    // overflow): its non-finite samples become 0 and every filter restarts from silence, so that
    // no such value stays in a memory and the next sub-block is finite again.
    // The span's host-rate samples at..at+count.
    void recoverFromNonFinite(int at, int count, bool stereo) noexcept;
};
