// The host side of the VST 2.4 interface: loads an effect library, keeps its record and answers its
// requests.
#pragma once

#include "platform/os/DynamicLibrary.h"
#include "platform/vst2/Vst2Abi.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tev
{

// The entry point a VST 2.4 library exports as VSTPluginMain (or main).
typedef AEffect*(VSTCALLBACK* VstEntryProc)(audioMasterCallback host);

// One request an effect sent to its host, as the host callback received it.
struct HostRequest
{
    VstInt32 opcode = 0;
    VstInt32 index = 0;
    VstIntPtr value = 0;
    float opt = 0.0f;
    bool duringEntry = false; // arrived while the entry point was still running
};

// One hosted VST 2.4 effect: the library (when loaded from a file), its effect record, typed calls for
// every dispatcher opcode and the host state that hostCallback answers from (sample rate, block size,
// time information) and records into (automation, begin/end edit, window size, display and I/O
// notices). The record's resvd1 holds this object's address once the entry point has returned;
// requests that arrive during the entry point reach the object that is calling it.
// Dispatcher calls belong to one thread at a time (the VST 2.4 rule); the host state the callback
// reads and the request log may be touched from any thread. The process calls add no allocation or
// lock of their own; recording a request takes a lock, so they are real-time safe only for effects
// that send no automation from their process call.
class HostedEffect
{
  public:
    // Loads the library at path, calls its entry point with hostCallback and keeps the record; null,
    // with the reason in error, when the library, the entry point or a valid record is missing.
    static std::unique_ptr<HostedEffect> load(const std::string& path, std::string& error);

    // Hosts an effect whose entry point is already in this process (no library is loaded).
    static std::unique_ptr<HostedEffect> create(VstEntryProc entry, std::string& error);

    // Closes an open editor, stops and suspends the effect, sends effClose, then unloads the library.
    ~HostedEffect();

    HostedEffect(const HostedEffect&) = delete;
    HostedEffect& operator=(const HostedEffect&) = delete;

    // The effect record; valid for this object's life.
    AEffect* effect() const { return aeffect; }

    // The library file the effect came from (empty for create()).
    const std::string& path() const { return libraryPath; }

    // Any dispatcher call, for opcodes without a typed helper.
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f);

    // effOpen: the first call after loading.
    void open();

    // effSetSampleRate; also what audioMasterGetSampleRate and the time information answer from now on.
    void setSampleRate(double rate);

    // effSetBlockSize; also what audioMasterGetBlockSize answers from now on.
    void setBlockSize(VstInt32 frames);

    // effMainsChanged 1 and 0: the effect may process only while resumed.
    void resume();
    void suspend();

    // effStartProcess and effStopProcess, around a run of process calls.
    void startProcess();
    void stopProcess();

    // effSetProcessPrecision; true when the effect accepted it.
    bool setProcessPrecision(bool doublePrecision);

    // Programs.
    void setProgram(VstInt32 program);
    VstInt32 getProgram();
    void setProgramName(const std::string& name);
    std::string getProgramName();
    // The name of any program without selecting it; false when the effect does not answer.
    bool getProgramNameIndexed(VstInt32 index, std::string& name, VstInt32 category = -1);

    // Parameters: texts for one index, settings and properties.
    std::string getParameterName(VstInt32 index);
    std::string getParameterDisplay(VstInt32 index);
    std::string getParameterLabel(VstInt32 index);
    bool canBeAutomated(VstInt32 index);
    // effString2Parameter: the effect parses text into the parameter's value; true when it did.
    bool setParameterFromText(VstInt32 index, const std::string& text);
    // Fills properties (zeroed first); false when the effect has none for that index.
    bool getParameterProperties(VstInt32 index, VstParameterProperties& properties);
    void setParameter(VstInt32 index, float value);
    float getParameter(VstInt32 index);

    // Identity.
    std::string getEffectName();
    std::string getVendorString();
    std::string getProductString();
    VstInt32 getVendorVersion();
    VstInt32 getVstVersion();
    VstInt32 getPlugCategory();
    VstInt32 identify();
    // effCanDo: 1 yes, -1 no, 0 don't know.
    VstIntPtr canDo(const std::string& text);
    VstIntPtr getTailSize();
    VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt);

    // Channels.
    bool getInputProperties(VstInt32 index, VstPinProperties& properties);
    bool getOutputProperties(VstInt32 index, VstPinProperties& properties);
    // effSetSpeakerArrangement; true when the effect accepts the pair.
    bool setSpeakerArrangement(VstSpeakerArrangement& input, VstSpeakerArrangement& output);
    // effGetSpeakerArrangement; the pointers stay the effect's.
    bool getSpeakerArrangement(VstSpeakerArrangement*& input, VstSpeakerArrangement*& output);
    // An arrangement of one (mono) or two (stereo) channels, or user-defined for other counts.
    static VstSpeakerArrangement makeArrangement(VstInt32 channels);
    bool setBypass(bool bypass);

    // State: a copy of the effect's chunk (empty when it has none), and loading one back.
    std::vector<uint8_t> getChunk(bool isPreset);
    VstIntPtr setChunk(const void* data, size_t size, bool isPreset);

    // Events before the next process call.
    VstIntPtr processEvents(VstEvents* events);

    // Audio: processReplacing and processDoubleReplacing; the time information advances by frames.
    void processReplacing(float** inputs, float** outputs, VstInt32 frames) noexcept;
    void processDoubleReplacing(double** inputs, double** outputs, VstInt32 frames) noexcept;

    // Editor: size, open in a native parent window, close, idle, keys and knob mode.
    bool getEditorRect(ERect& rect);
    bool openEditor(void* parentWindow);
    void closeEditor();
    bool isEditorOpen() const { return editorOpen; }
    void idleEditor();
    bool setEditKnobMode(VstInt32 mode);

    // Host state answered to the effect.
    double sampleRate() const { return hostSampleRate.load(std::memory_order_relaxed); }
    VstInt32 blockSize() const { return hostBlockSize.load(std::memory_order_relaxed); }
    // The time information audioMasterGetTime hands out; tests and tools may set tempo and transport.
    VstTimeInfo& timeInfo() { return time; }

    // Answering automation as some hosts do (Audacity): each audioMasterAutomate for a parameter is
    // answered by setting that parameter on the effect at once, from inside the request. Beyond
    // maxAnswerNesting nested setParameter calls the host stops answering and counts a refusal, so
    // that an effect that never settles fails a test instead of running out of stack.
    static constexpr int maxAnswerNesting = 32;
    void answerAutomation(bool on) { answering.store(on); }
    // The deepest nesting of this host's setParameter calls (its own and its answers) on one thread
    // since the last clearRequests, and how many answers it refused for being too deep.
    int deepestSetParameterNesting() const { return deepestNesting.load(); }
    int refusedAnswers() const { return refused.load(); }

    // The recorded requests, oldest first, and clearing them.
    std::vector<HostRequest> requests() const;
    std::vector<HostRequest> requestsOf(VstInt32 opcode) const;
    void clearRequests();

    // The callback handed to every entry point: finds its HostedEffect through resvd1 (or the one
    // calling the entry point) and answers the request.
    static VstIntPtr VSTCALLBACK hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                              VstIntPtr value, void* ptr, float opt);

    // Texts the host reports about itself.
    static constexpr const char* vendorString = "Tevarion";
    static constexpr const char* productString = "TEV plughost";
    static constexpr VstInt32 vendorVersion = 1500;

  private:
    HostedEffect();
    static std::unique_ptr<HostedEffect> start(std::unique_ptr<HostedEffect> host, VstEntryProc entry,
                                               std::string& error);
    VstIntPtr answer(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
    // The answers that need no host object: before the effect is known and for unrecorded requests.
    static VstIntPtr defaultAnswer(VstInt32 opcode, void* ptr);
    void record(VstInt32 opcode, VstInt32 index, VstIntPtr value, float opt);
    std::string text(VstInt32 opcode, VstInt32 index);

    DynamicLibrary library;
    std::string libraryPath;
    std::string libraryDirectory;
    AEffect* aeffect = nullptr;
    std::atomic<bool> inEntry{false};
    bool resumed = false;
    bool processing = false;
    bool editorOpen = false;
    std::atomic<double> hostSampleRate{44100.0};
    std::atomic<VstInt32> hostBlockSize{1024};
    std::atomic<int> inProcess{0};
    std::atomic<bool> answering{false};
    std::atomic<int> deepestNesting{0};
    std::atomic<int> refused{0};
    VstTimeInfo time{};
    mutable std::mutex requestLock;
    std::vector<HostRequest> log;
};

} // namespace tev
