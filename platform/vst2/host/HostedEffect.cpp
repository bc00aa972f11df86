/*
 * Hosts one VST 2.4 effect: loads its library or takes an entry point, calls the effect through
 * its record and answers the requests it sends back. Both ways in meet in start, which runs the
 * entry point, checks the record and stores the host's address in resvd1, so that the static
 * callback can find its host again. Calls to the effect go out through dispatch or the record's
 * parameter and audio pointers, while requests come in through hostCallback to answer, which logs
 * some of them under a lock. The flags for editor, processing and resumed state let the destructor
 * wind the effect down before it closes it.
 */
#include "platform/vst2/host/HostedEffect.h"

#include <cstring>

namespace tev
{

namespace
{

// The host whose entry-point call is running on this thread: requests sent from inside the entry
// point carry a record whose resvd1 is not set yet.
thread_local HostedEffect* enteringHost = nullptr;

// setParameter calls of a host running on this thread, one inside the other.
thread_local int setParameterNesting = 0;

// What separates folders in a library path; Windows takes both slashes and a drive ("C:") as well.
#if defined(_WIN32)
constexpr const char* folderSeparators = "/\\:";
#else
constexpr const char* folderSeparators = "/";
#endif

// The folder of a library path that names one; a root ("/", "C:\\") keeps its separator.
std::string folderOf(const std::string& path)
{
    // The path must contain a separator; load sees to that by prefixing "./". "/opt/fx/a.so" gives
    // "/opt/fx", "/a.so" gives "/", and on Windows "C:\\a.dll" gives "C:\\", since "C:" alone
    // would mean the drive's current folder.
    const size_t slash = path.find_last_of(folderSeparators);
    const bool root = slash == 0 || path[slash] == ':' || (slash == 2 && path[1] == ':');
    return path.substr(0, root ? slash + 1 : slash);
}

// Texts are read into buffers far larger than the 8, 24 or 64 bytes the interface allows, because
// effects overrun those limits; the last byte always stays a terminator.
constexpr size_t textBufferSize = 512;

struct HostCapability
{
    const char* name;
    VstIntPtr answer; // 1 yes, -1 no
};

// Looked up by exact, case-sensitive name in defaultAnswer; a name not listed gets 0, "don't
// know".
const HostCapability hostCapabilities[] = {
    {"sendVstEvents", 1},     {"sendVstMidiEvent", 1},     {"sendVstTimeInfo", 1},
    {"receiveVstEvents", -1}, {"receiveVstMidiEvent", -1}, {"reportConnectionChanges", -1},
    {"acceptIOChanges", 1},   {"sizeWindow", 1},           {"offline", -1},
    {"openFileSelector", -1}, {"closeFileSelector", -1},   {"startStopProcess", 1},
    {"supplyIdle", 1},        {"supportShell", -1},        {"shellCategory", -1},
};

void copyText(void* destination, const char* text, size_t capacity)
{
    if (destination == nullptr) return;
    auto* out = static_cast<char*>(destination);
    // strncpy fills the rest with zeros, so the destination must really hold capacity bytes even
    // for a short text, and capacity must be at least 1. Longer text is cut to capacity - 1
    // characters.
    std::strncpy(out, text, capacity - 1);
    out[capacity - 1] = '\0';
}

} // namespace

HostedEffect::HostedEffect()
{
    // A usable transport from the start: 44.1 kHz, 120 beats per minute, 4/4.
    time.sampleRate = 44100.0;
    time.tempo = 120.0;
    time.timeSigNumerator = 4;
    time.timeSigDenominator = 4;
}

std::unique_ptr<HostedEffect> HostedEffect::load(const std::string& path, std::string& error)
{
    std::unique_ptr<HostedEffect> host(new HostedEffect());
    // A bare file name would make the loader search the system's library path instead of this folder.
    host->libraryPath = path.find_first_of(folderSeparators) == std::string::npos ? "./" + path : path;
    // Kept as a member because audioMasterGetDirectory hands out a pointer to its characters.
    host->libraryDirectory = folderOf(host->libraryPath);
    if (!host->library.open(host->libraryPath))
    {
        error = "cannot load " + path + ": " + host->library.error();
        return nullptr;
    }
    // VSTPluginMain is the 2.4 name; older plug-ins export their entry point as main.
    auto entry = reinterpret_cast<VstEntryProc>(host->library.symbol("VSTPluginMain"));
    if (entry == nullptr) entry = reinterpret_cast<VstEntryProc>(host->library.symbol("main"));
    if (entry == nullptr)
    {
        error = path + " has no VST 2.4 entry point (VSTPluginMain or main)";
        return nullptr;
    }
    return start(std::move(host), entry, error);
}

std::unique_ptr<HostedEffect> HostedEffect::create(VstEntryProc entry, std::string& error)
{
    if (entry == nullptr)
    {
        error = "no entry point";
        return nullptr;
    }
    return start(std::unique_ptr<HostedEffect>(new HostedEffect()), entry, error);
}

std::unique_ptr<HostedEffect> HostedEffect::start(std::unique_ptr<HostedEffect> host, VstEntryProc entry,
                                                  std::string& error)
{
    // Saved and put back afterwards, so an entry point that itself starts another hosted effect on
    // this thread gets its own host back.
    HostedEffect* const outer = enteringHost;
    enteringHost = host.get();
    // Requests logged from here until the entry point returns are marked as sent from inside it.
    host->inEntry = true;
    AEffect* effect = nullptr;
    bool threw = false;
    try
    {
        effect = entry(&HostedEffect::hostCallback);
    }
    catch (...)
    {
        threw = true; // a C entry that throws anyway: the host carries on without it
    }
    // Reached after a normal return and after an exception alike, so neither marker outlives the
    // call.
    host->inEntry = false;
    enteringHost = outer;
    // An effect made by create has no library path to name in the message.
    const std::string name = host->libraryPath.empty() ? std::string("the effect") : host->libraryPath;
    if (threw)
    {
        error = name + ": the entry point failed with an exception";
        return nullptr;
    }
    if (effect == nullptr)
    {
        error = name + ": the entry point returned no effect";
        return nullptr;
    }
    if (effect->magic != kEffectMagic)
    {
        // Not a record we can trust: it is neither closed nor touched further.
        error = name + ": the entry point returned a record without the VST 2.4 magic";
        return nullptr;
    }
    // From here on the callback finds this host through the record, on whichever thread the effect
    // calls. The address stays valid because moving the unique_ptr does not move the object.
    effect->resvd1 = reinterpret_cast<VstIntPtr>(host.get());
    host->aeffect = effect;
    return host;
}

HostedEffect::~HostedEffect()
{
    // A failed load or start leaves no record, so there is nothing to close.
    if (aeffect == nullptr) return;
    // Undoes the set-up from the outside in: editor, processing, mains, then effClose. The record
    // must stay set until the last of these, because dispatch does nothing without it.
    if (editorOpen) closeEditor();
    if (processing) stopProcess();
    if (resumed) suspend();
    dispatch(effClose);
    aeffect = nullptr;
    // The library member unloads after this: the record is gone by then.
}

VstIntPtr HostedEffect::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // Without a record or a dispatcher each opcode answers 0, which callers read as "no" or
    // "empty".
    if (aeffect == nullptr || aeffect->dispatcher == nullptr) return 0;
    return aeffect->dispatcher(aeffect, opcode, index, value, ptr, opt);
}

void HostedEffect::open()
{
    dispatch(effOpen);
}

void HostedEffect::setSampleRate(double rate)
{
    // Stored before the effect is told, so the new rate is already in place if the effect calls
    // back during the dispatch. The effect itself receives it as a float in opt.
    hostSampleRate.store(rate, std::memory_order_relaxed);
    time.sampleRate = rate;
    dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
}

void HostedEffect::setBlockSize(VstInt32 frames)
{
    hostBlockSize.store(frames, std::memory_order_relaxed);
    dispatch(effSetBlockSize, 0, frames);
}

void HostedEffect::resume()
{
    dispatch(effMainsChanged, 0, 1);
    // Remembered so that the destructor suspends an effect the caller left running.
    resumed = true;
}

void HostedEffect::suspend()
{
    dispatch(effMainsChanged, 0, 0);
    resumed = false;
}

void HostedEffect::startProcess()
{
    dispatch(effStartProcess);
    // Like resumed, this tells the destructor that a stop is still owed.
    processing = true;
}

void HostedEffect::stopProcess()
{
    dispatch(effStopProcess);
    processing = false;
}

bool HostedEffect::setProcessPrecision(bool doublePrecision)
{
    return dispatch(effSetProcessPrecision, 0,
                    doublePrecision ? kVstProcessPrecision64 : kVstProcessPrecision32) != 0;
}

void HostedEffect::setProgram(VstInt32 program)
{
    dispatch(effSetProgram, 0, program);
}

VstInt32 HostedEffect::getProgram()
{
    return static_cast<VstInt32>(dispatch(effGetProgram));
}

void HostedEffect::setProgramName(const std::string& name)
{
    // The effect may read up to its own limit: hand it a zero-padded buffer, not the string's storage.
    char buffer[textBufferSize] = {};
    copyText(buffer, name.c_str(), sizeof buffer);
    dispatch(effSetProgramName, 0, 0, buffer);
}

std::string HostedEffect::getProgramName()
{
    return text(effGetProgramName, 0);
}

bool HostedEffect::getProgramNameIndexed(VstInt32 index, std::string& name, VstInt32 category)
{
    char buffer[textBufferSize] = {};
    // The category goes in value. An effect may write to the buffer and still answer 0; the name
    // is then returned empty.
    const bool answered = dispatch(effGetProgramNameIndexed, index, category, buffer) != 0;
    buffer[textBufferSize - 1] = '\0';
    name = answered ? buffer : "";
    return answered;
}

std::string HostedEffect::text(VstInt32 opcode, VstInt32 index)
{
    // The dispatch result is ignored, because what counts is the text: an effect that writes
    // nothing leaves the zeroed buffer, and the result is an empty string.
    char buffer[textBufferSize] = {};
    dispatch(opcode, index, 0, buffer);
    buffer[textBufferSize - 1] = '\0';
    return buffer;
}

std::string HostedEffect::getParameterName(VstInt32 index)
{
    return text(effGetParamName, index);
}

std::string HostedEffect::getParameterDisplay(VstInt32 index)
{
    return text(effGetParamDisplay, index);
}

std::string HostedEffect::getParameterLabel(VstInt32 index)
{
    return text(effGetParamLabel, index);
}

bool HostedEffect::canBeAutomated(VstInt32 index)
{
    return dispatch(effCanBeAutomated, index) != 0;
}

bool HostedEffect::setParameterFromText(VstInt32 index, const std::string& value)
{
    char buffer[textBufferSize] = {};
    copyText(buffer, value.c_str(), sizeof buffer);
    return dispatch(effString2Parameter, index, 0, buffer) != 0;
}

bool HostedEffect::getParameterProperties(VstInt32 index, VstParameterProperties& properties)
{
    // Cleared first, so nothing from an earlier parameter remains when the effect fills only some
    // fields or none.
    properties = VstParameterProperties{};
    return dispatch(effGetParameterProperties, index, 0, &properties) != 0;
}

void HostedEffect::setParameter(VstInt32 index, float value)
{
    if (aeffect == nullptr || aeffect->setParameter == nullptr) return;
    // Counts how deep setParameter calls are stacked on this thread, since an effect may send
    // audioMasterAutomate from inside one and answer may then set the parameter again.
    const int depth = ++setParameterNesting;
    int deepest = deepestNesting.load();
    // Raises the recorded maximum without a lock: a failed exchange reloads deepest, and the loop
    // ends once another thread has stored an equal or larger depth.
    while (depth > deepest && !deepestNesting.compare_exchange_weak(deepest, depth))
    {
    }
    aeffect->setParameter(aeffect, index, value);
    --setParameterNesting;
}

float HostedEffect::getParameter(VstInt32 index)
{
    if (aeffect == nullptr || aeffect->getParameter == nullptr) return 0.0f;
    return aeffect->getParameter(aeffect, index);
}

std::string HostedEffect::getEffectName()
{
    return text(effGetEffectName, 0);
}

std::string HostedEffect::getVendorString()
{
    return text(effGetVendorString, 0);
}

std::string HostedEffect::getProductString()
{
    return text(effGetProductString, 0);
}

VstInt32 HostedEffect::getVendorVersion()
{
    return static_cast<VstInt32>(dispatch(effGetVendorVersion));
}

VstInt32 HostedEffect::getVstVersion()
{
    return static_cast<VstInt32>(dispatch(effGetVstVersion));
}

VstInt32 HostedEffect::getPlugCategory()
{
    return static_cast<VstInt32>(dispatch(effGetPlugCategory));
}

VstInt32 HostedEffect::identify()
{
    return static_cast<VstInt32>(dispatch(effIdentify));
}

VstIntPtr HostedEffect::canDo(const std::string& capability)
{
    char buffer[textBufferSize] = {};
    copyText(buffer, capability.c_str(), sizeof buffer);
    return dispatch(effCanDo, 0, 0, buffer);
}

VstIntPtr HostedEffect::getTailSize()
{
    return dispatch(effGetTailSize);
}

VstIntPtr HostedEffect::vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    return dispatch(effVendorSpecific, index, value, ptr, opt);
}

bool HostedEffect::getInputProperties(VstInt32 index, VstPinProperties& properties)
{
    properties = VstPinProperties{};
    return dispatch(effGetInputProperties, index, 0, &properties) != 0;
}

bool HostedEffect::getOutputProperties(VstInt32 index, VstPinProperties& properties)
{
    properties = VstPinProperties{};
    return dispatch(effGetOutputProperties, index, 0, &properties) != 0;
}

bool HostedEffect::setSpeakerArrangement(VstSpeakerArrangement& input, VstSpeakerArrangement& output)
{
    // Two records but one ptr argument: the input's address goes in value, the output's in ptr.
    return dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&input), &output) != 0;
}

bool HostedEffect::getSpeakerArrangement(VstSpeakerArrangement*& input, VstSpeakerArrangement*& output)
{
    // Both start as null, so an effect that does not answer leaves no stale pointers. What it sets
    // points to the effect's own records, not to copies.
    input = nullptr;
    output = nullptr;
    return dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&input), &output) != 0;
}

VstSpeakerArrangement HostedEffect::makeArrangement(VstInt32 channels)
{
    VstSpeakerArrangement arrangement{};
    arrangement.numChannels = channels;
    // One channel is mono, two stereo, none empty; 6, for example, becomes user-defined with
    // numChannels 6 and zeroed speaker entries.
    arrangement.type = channels == 1   ? kSpeakerArrMono
                       : channels == 2 ? kSpeakerArrStereo
                       : channels == 0 ? kSpeakerArrEmpty
                                       : kSpeakerArrUserDefined;
    return arrangement;
}

bool HostedEffect::setBypass(bool bypass)
{
    return dispatch(effSetBypass, 0, bypass ? 1 : 0) != 0;
}

std::vector<uint8_t> HostedEffect::getChunk(bool isPreset)
{
    void* data = nullptr;
    const VstIntPtr size = dispatch(effGetChunk, isPreset ? 1 : 0, 0, &data);
    // A negative size, zero or a missing pointer all mean no state.
    if (size <= 0 || data == nullptr) return {};
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Copied at once, because the memory belongs to the effect, which may reuse or free it later.
    return std::vector<uint8_t>(bytes, bytes + size);
}

VstIntPtr HostedEffect::setChunk(const void* data, size_t size, bool isPreset)
{
    // The effect gets its own copy: the interface passes a non-const pointer.
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Null data counts as empty whatever size says, so the effect then gets size 0 and a null
    // pointer.
    std::vector<uint8_t> copy(bytes, bytes + (data != nullptr ? size : 0));
    return dispatch(effSetChunk, isPreset ? 1 : 0, static_cast<VstIntPtr>(copy.size()),
                    copy.empty() ? nullptr : copy.data());
}

VstIntPtr HostedEffect::processEvents(VstEvents* events)
{
    return dispatch(effProcessEvents, 0, 0, events);
}

void HostedEffect::processReplacing(float** inputs, float** outputs, VstInt32 frames) noexcept
{
    if (aeffect == nullptr || aeffect->processReplacing == nullptr) return;
    // Marks that audio is running, which answer reports as the realtime process level while the
    // effect is inside its process call.
    inProcess.fetch_add(1, std::memory_order_relaxed);
    aeffect->processReplacing(aeffect, inputs, outputs, frames);
    inProcess.fetch_sub(1, std::memory_order_relaxed);
    // Advanced after the call, so a time request made during processing sees the position of the
    // block's first frame.
    time.samplePos += frames;
}

void HostedEffect::processDoubleReplacing(double** inputs, double** outputs, VstInt32 frames) noexcept
{
    if (aeffect == nullptr || aeffect->processDoubleReplacing == nullptr) return;
    inProcess.fetch_add(1, std::memory_order_relaxed);
    aeffect->processDoubleReplacing(aeffect, inputs, outputs, frames);
    inProcess.fetch_sub(1, std::memory_order_relaxed);
    // Shares the position with the single-precision path, so a block should go through one of the
    // two, not both.
    time.samplePos += frames;
}

bool HostedEffect::getEditorRect(ERect& rect)
{
    ERect* answer = nullptr;
    dispatch(effEditGetRect, 0, 0, &answer);
    // The pointer, not the dispatch result, decides: effects differ in what they return here. The
    // rectangle is the effect's, hence the copy.
    if (answer == nullptr) return false;
    rect = *answer;
    return true;
}

bool HostedEffect::openEditor(void* parentWindow)
{
    // An answer of 0 counts as not open, and the destructor then sends no effEditClose.
    editorOpen = dispatch(effEditOpen, 0, 0, parentWindow) != 0;
    return editorOpen;
}

void HostedEffect::closeEditor()
{
    dispatch(effEditClose);
    editorOpen = false;
}

void HostedEffect::idleEditor()
{
    dispatch(effEditIdle);
}

bool HostedEffect::setEditKnobMode(VstInt32 mode)
{
    return dispatch(effSetEditKnobMode, 0, mode) != 0;
}

std::vector<HostRequest> HostedEffect::requests() const
{
    std::lock_guard<std::mutex> guard(requestLock);
    // Returns a copy made under the lock, so the caller can go through it while the effect keeps
    // sending requests.
    return log;
}

std::vector<HostRequest> HostedEffect::requestsOf(VstInt32 opcode) const
{
    std::lock_guard<std::mutex> guard(requestLock);
    std::vector<HostRequest> matching;
    for (const HostRequest& request : log)
        if (request.opcode == opcode) matching.push_back(request);
    return matching;
}

void HostedEffect::clearRequests()
{
    std::lock_guard<std::mutex> guard(requestLock);
    log.clear();
    // The nesting maximum and the refusal count start afresh along with the log.
    deepestNesting.store(0);
    refused.store(0);
}

void HostedEffect::record(VstInt32 opcode, VstInt32 index, VstIntPtr value, float opt)
{
    std::lock_guard<std::mutex> guard(requestLock);
    log.push_back(HostRequest{opcode, index, value, opt, inEntry.load()});
}

VstIntPtr VSTCALLBACK HostedEffect::hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                 VstIntPtr value, void* ptr, float opt)
{
    // A C entry: nothing may unwind into the effect that called it.
    try
    {
        HostedEffect* host = nullptr;
        // A record with resvd1 set leads straight to its host. During the entry point it is null
        // or unmarked, and the thread's entering host stands in; with neither, the default answers
        // apply.
        if (effect != nullptr && effect->resvd1 != 0)
            host = reinterpret_cast<HostedEffect*>(effect->resvd1);
        else
            host = enteringHost;
        if (host != nullptr) return host->answer(effect, opcode, index, value, ptr, opt);
        return defaultAnswer(opcode, ptr);
    }
    catch (...)
    {
        return 0;
    }
}

VstIntPtr HostedEffect::defaultAnswer(VstInt32 opcode, void* ptr)
{
    // The answers a host gives before it knows the effect, and to requests it does not record.
    switch (opcode)
    {
    case audioMasterVersion:
        return 2400;
    case audioMasterGetSampleRate:
        return 44100;
    case audioMasterGetBlockSize:
        return 1024;
    case audioMasterGetVendorString:
        // The buffer behind ptr must hold 64 bytes, all of which are written.
        copyText(ptr, vendorString, 64);
        return ptr != nullptr;
    case audioMasterGetProductString:
        copyText(ptr, productString, 64);
        return ptr != nullptr;
    case audioMasterGetVendorVersion:
        return vendorVersion;
    case audioMasterGetLanguage:
        return 1; // English
    case audioMasterCanDo:
        if (ptr == nullptr) return 0;
        for (const HostCapability& capability : hostCapabilities)
            if (std::strcmp(static_cast<const char*>(ptr), capability.name) == 0) return capability.answer;
        return 0;
    default:
        return 0;
    }
}

VstIntPtr HostedEffect::answer(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                               float opt)
{
    switch (opcode)
    {
    case audioMasterAutomate:
        record(opcode, index, value, opt);
        // Setting the value back needs answering switched on, this host's own record and a valid
        // index: with 3 parameters, 0 to 2. While the entry point runs aeffect is still null, so
        // the request is only logged.
        if (answering.load() && aeffect != nullptr && effect == aeffect && index >= 0 &&
            index < aeffect->numParams)
        {
            // Stops an effect that automates from within setParameter from recursing with this
            // host without end; past the limit the request is counted instead of answered.
            if (setParameterNesting >= maxAnswerNesting)
                ++refused;
            else
                setParameter(index, opt);
        }
        return 0;
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
    case audioMasterSizeWindow: // index width, value height
    case audioMasterIOChanged:
    case audioMasterUpdateDisplay:
        record(opcode, index, value, opt);
        return 1;
    case audioMasterVersion:
        return 2400;
    case audioMasterCurrentId:
        // Before the effect has a record there is no identity to report.
        return effect != nullptr ? effect->uniqueID : 0;
    case audioMasterPinConnected:
    {
        // value 0 asks about an input pin, 1 about an output pin; 0 answers "connected".
        const VstInt32 pins =
            aeffect == nullptr ? 2 : (value != 0 ? aeffect->numOutputs : aeffect->numInputs);
        // Before the record is known two pins are assumed. With one output, asking for output 1
        // answers 1, "not connected".
        return index >= 0 && index < pins ? 0 : 1;
    }
    case audioMasterGetTime:
        time.sampleRate = sampleRate();
        // Added to whatever flags are set already; they vouch for the tempo, time signature and
        // musical position.
        time.flags |= kVstTempoValid | kVstTimeSigValid | kVstPpqPosValid;
        // Seconds played times beats per second: 88200 samples at 44100 Hz and 120 beats per
        // minute are 2 s * 2 = 4 quarter notes. A rate of 0 gives position 0 instead of a division
        // by zero.
        time.ppqPos = time.sampleRate > 0.0 ? time.samplePos / time.sampleRate * time.tempo / 60.0 : 0.0;
        // Points at the host's own record, which the next time request updates in place.
        return reinterpret_cast<VstIntPtr>(&time);
    case audioMasterGetSampleRate:
        // The answer is an integer, so a fractional rate loses its fraction.
        return static_cast<VstIntPtr>(sampleRate());
    case audioMasterGetBlockSize:
        return blockSize();
    case audioMasterGetCurrentProcessLevel:
        // The count belongs to the host, not the thread: a request from another thread during a
        // process call is told realtime too.
        return inProcess.load(std::memory_order_relaxed) > 0 ? kVstProcessLevelRealtime
                                                             : kVstProcessLevelUser;
    case audioMasterGetAutomationState:
        return kVstAutomationOff;
    case audioMasterGetDirectory:
        // The pointer is valid as long as this host lives; an effect made by create has no folder
        // and gets 0.
        return libraryDirectory.empty() ? 0 : reinterpret_cast<VstIntPtr>(libraryDirectory.c_str());
    default:
        return defaultAnswer(opcode, ptr);
    }
}

} // namespace tev
