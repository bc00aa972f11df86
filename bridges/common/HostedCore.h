// A core library a bridge hosts through its VST 2.4 interface: the library, the effect record, and every
// call a bridge makes into the core. Both core hosts (GantryAudioProcessor in the AAX bridge,
// CPluginWrapper in the RTAS bridge) own one and keep only their format's policy.
#pragma once

#include "bridges/common/BridgeEdition.h"
#include "bridges/common/CoreEventList.h"
#include "bridges/common/CoreLibrary.h"
#include "bridges/common/CoreStateBlob.h"
#include "platform/vst2/Vst2Abi.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tev
{

// What a sweep of display texts hands on: the position and the text the core showed there.
using DisplayTextVisitor = std::function<void(int32_t position, const char* text)>;

// The core may not be ours: every call into it is caught (a throw answers 0 or does nothing), every
// text it writes lands in a scratch buffer and reaches the caller cut to the caller's buffer, and a
// state blob the core's answers make too large to build is dropped. Without a record every operation
// does nothing or answers 0, the empty text or an empty blob.
// Threads: the VST 2.4 rules (dispatcher calls one at a time); processReplacing and sendEvents
// allocate nothing and take no lock. Not copyable: the record's resvd1 may point at its owner.
class HostedCore
{
  public:
    // Texts are read into this much first: cores write far beyond the interface's 8 characters.
    static constexpr size_t textScratchBytes = 1024;

    // The time information starts as the bridges give it: 44100 Hz, 120 bpm, 4/4, tempo and
    // quarter-note position valid.
    HostedCore();
    // Closes the core.
    ~HostedCore();
    HostedCore(const HostedCore&) = delete;
    HostedCore& operator=(const HostedCore&) = delete;

    // Loading. Each opens the library, calls its entry point with callback and returns the record it
    // gave after the checks of CoreLibrary::start, or null; the record is hosted only after adopt().
    // start() shows no message; startBesideBridge() shows the AAX bridge's load messages.
    AEffect* start(const std::string& path, audioMasterCallback callback);
    AEffect* startBesideBridge(const void* addressInBridge, const BridgeEdition& edition,
                               audioMasterCallback callback);
    // From now on every operation reaches record (one that start() returned).
    void adopt(AEffect* record) { effectRecord = record; }
    // effClose to the hosted record (the core then deletes its effect object), then the library is
    // freed, also one whose record was never adopted.
    void close();

    // The hosted record, null without one.
    AEffect* effect() const { return effectRecord; }
    VstInt32 numParameters() const { return effectRecord != nullptr ? effectRecord->numParams : 0; }
    // An index from 0 to numParameters() - 1.
    bool validIndex(VstInt32 index) const { return index >= 0 && index < numParameters(); }

    // Any dispatcher call.
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f) const noexcept;

    // Bounded texts. readText hands the core a scratch buffer holding text's earlier content, and
    // copies back what the core wrote there, cut to capacity - 1 characters and terminated.
    void readText(VstInt32 opcode, VstInt32 index, char* text, size_t capacity) const noexcept;
    // A parameter's name, label or display (opcode) into text: empty, then readText for a valid index.
    void readParameterText(VstInt32 opcode, VstInt32 index, char* text, size_t capacity) const noexcept;

    // Values: for a valid index only (0 and nothing otherwise), or for any index the core is given.
    float getParameter(VstInt32 index) const noexcept;
    void setParameter(VstInt32 index, float value) noexcept;
    float getParameterUnchecked(VstInt32 index) const noexcept;
    void setParameterUnchecked(VstInt32 index, float value) noexcept;

    // Audio and events. processReplacing answers false when the core threw: its outputs then hold no
    // block. sendEvents hands a list that holds events to the core.
    bool processReplacing(float** inputs, float** outputs, VstInt32 frames) noexcept;
    void sendEvents(CoreEventList& events) noexcept;

    // Sample rate, block size, on and off. A rate below 15000 or above 200000 Hz is usable as 44100.
    static float usableSampleRate(float rate);
    void setSampleRate(float rate);        // effSetSampleRate with the usable rate
    void setBlockSize(VstInt32 size);      // effSetBlockSize with the size as index and value
    void resume();                         // effMainsChanged 1
    void suspend();                        // effMainsChanged 0

    // The time information the core gets for audioMasterGetTime.
    VstTimeInfo& timeInfo() { return time; }
    // The host's transport: a change of the playing state also marks the transport as changed (nothing
    // here clears that mark).
    void setTransportPlaying(bool playing);

    // The core state blob through host (CoreStateBlob); what the core's answers make impossible to
    // build (a size beyond memory) leaves the blob out: size 8, an empty blob, nothing written.
    size_t stateSize(CoreStateHost& host) noexcept;
    std::vector<uint8_t> writeState(CoreStateHost& host) noexcept;
    size_t writeStateTo(CoreStateHost& host, uint8_t* buffer, size_t capacity) noexcept;
    void readState(CoreStateHost& host, const uint8_t* data, size_t size) noexcept;

    // How a sweep reads and writes the swept parameter: a bridge's own calls, with its policy.
    class SweepValues
    {
      public:
        virtual float read(VstInt32 index) = 0;
        virtual void write(VstInt32 index, float value) = 0;

      protected:
        ~SweepValues() = default;
    };
    // Sweeps parameter index through positions values evenly spaced from 0 to 1 (each the last plus
    // 1 / (positions - 1), added in double precision), reads the core's display text at each and hands
    // it to visit; then writes the value read before the sweep again. The first form reads and writes
    // with getParameter and setParameter.
    void sweepDisplayTexts(VstInt32 index, int32_t positions, const DisplayTextVisitor& visit);
    void sweepDisplayTexts(VstInt32 index, int32_t positions, SweepValues& values, const DisplayTextVisitor& visit);

  private:
    CoreLibrary library;
    AEffect* effectRecord = nullptr;
    VstTimeInfo time{};
};

} // namespace tev
