/*
 * Runs a VST core inside an RTAS effect process. The constructor loads the core, creates a host
 * control for each core parameter and prepares the stem buffers and the bypass delay. Core
 * parameter i belongs to host control i + 2, since control 1 is the master bypass. Values go to
 * the core through forwardControlToCore and come back through automate and updateDisplay, which
 * act only while callbacksEnabled is 1. For each block, render code uses routeStems to find its
 * buffers, forwardMidi and readTransport to feed the core, and settleCounts to report to the host.
 */
#include "bridges/rtas/CWrapperProcess.h"
#include "bridges/rtas/CPluginControl_VST_Learn.h"
#include "bridges/rtas/CPluginControl_VST_linear.h"
#include "bridges/rtas/CPluginWrapper.h"
#include "bridges/rtas/CTEVPluginControl_Learn.h"
#include "bridges/rtas/ParameterOverrideTable.h"
#include "bridges/rtas/RtasEdition.h"
#include "platform/rtas/CEffectGroup.h"
#include "platform/rtas/CPluginControl_Linear.h"
#include "platform/rtas/CPluginControl_OnOff.h"
#include "platform/os/ModulePath.h"
#include "platform/rtas/DaeServices.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace
{

// The block size used when the host reports no usable quantum.
constexpr int32_t fallbackQuantum = 32;
constexpr int32_t masterBypassID = 1;

// A display text cut two characters after its first '.' (12.345 becomes 12.34).
std::string cutAfterDecimals(const char* text)
{
    std::string s = text;
    const size_t dot = s.find('.');
    // Only a text with more than two characters after the dot is cut: 12.34 has its dot at 2 and a
    // size of 5, so it stays whole.
    if (dot != std::string::npos && s.size() > dot + 3) s.resize(dot + 3);
    return s;
}

// Reads the number at the start of a text and ignores what follows, so "-12.0 dB" gives -12. A
// text without a leading number gives 0.
double leadingNumber(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

// An address inside the bridge: the core is looked for beside the file that holds it.
void bridgeAnchor() {}

#if defined(_WIN32)
constexpr const char* pathSeparators = "\\/";
#else
constexpr const char* pathSeparators = "/";
#endif

// The core library's whole path in the bridge's own folder, so that no search path of the loader
// decides which library of that name is taken; empty when the bridge cannot find its own file.
std::string coreLibraryBesideBridge(const char* fileName)
{
    std::string bridgePath;
    int error = 0;
    if (!tev::modulePathOf(reinterpret_cast<const void*>(&bridgeAnchor), bridgePath, error)) return {};
    const size_t cut = bridgePath.find_last_of(pathSeparators);
    // The + 1 keeps the separator, so the file name can be appended directly.
    return (cut == std::string::npos ? std::string() : bridgePath.substr(0, cut + 1)) + fileName;
}

// Writes the lowest byte first whatever the machine's byte order: 0x01020304 becomes 04 03 02 01.
void putLittleEndian(uint8_t* out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

CWrapperProcess::CWrapperProcess()
{
    const RtasEdition& edition = rtasEdition();
    coreHost = new CPluginWrapper(this, edition.hostCallback);
    coreHost->setCallback(this);
    // If the load fails, the core host reports no parameters and no latency, and construction goes
    // on with the bypass as the only control.
    coreHost->loadCoreLibrary(coreLibraryBesideBridge(edition.bridge.coreFileName).c_str());
    stemBufferLength = stemBufferSamples;
    const int32_t rate = GetSampleRate();
    coreHost->setCoreSampleRate(static_cast<float>(rate != 0 ? rate : 44100));
    blockSize = getMaxRtasQuantum();
    coreHost->setCoreBlockSize(blockSize);
    // Rate and block size are set before the core is resumed, so it starts with both known.
    coreHost->resumeCore();
    const int32_t n = coreHost->getNumParameters();

    auto* bypass = new CPluginControl_OnOff(masterBypassID, "Master Bypass\nMstr Byp\nMBYP", false, true);
    // The bypass is added before the core's controls, so that these follow from index 2 on, as
    // forwardControlToCore and automate expect.
    DefineMasterBypassControlIndex(AddControl(bypass));
    for (int32_t i = 0; i < n; ++i)
        addCoreControl(i);

    for (auto& buffer : stemBuffers)
    {
        buffer = std::make_unique<float[]>(stemBufferLength);
        std::memset(buffer.get(), 0, sizeof(float) * stemBufferLength);
    }
    for (auto& ring : bypassDelayLine.rings)
    {
        ring = std::make_unique<float[]>(bypassDelayLine.length);
        std::memset(ring.get(), 0, sizeof(float) * bypassDelayLine.length);
    }
    const int32_t latency = coreHost->getCoreLatency();
    coreLatency.store(latency, std::memory_order_relaxed);
    bypassDelayLine.writeIndex = 0;
    // The read position trails the write position by the latency, modulo 65536: a latency of 100
    // gives 65436, and 0 gives 0. The core host limits the latency to 65535, the longest distance
    // 16 bits can hold.
    bypassDelayLine.readIndex = static_cast<uint16_t>((65536 - latency) % 65536);
    bypassDelayLine.latency = latency;
    // Set only after the controls exist, because probing writes test values into the core, and a
    // core that reports them back would otherwise reach controls not yet added.
    callbacksEnabled = 1;
    coreHost->getStateSize(&registeredStateSize);
    DefineChunk(completeStateChunk, "Complete State", registeredStateSize);
}

CWrapperProcess::~CWrapperProcess()
{
    // A block still rendering uses the buffers and the core freed below. The acquire load pairs
    // with the release store that ends renderBlock.
    while (renderActiveFlag.load(std::memory_order_acquire) != 0)
        std::this_thread::yield();
    for (auto& buffer : stemBuffers)
        buffer.reset();
    for (auto& ring : bypassDelayLine.rings)
        ring.reset();
    CPluginWrapper* old = coreHost;
    // Cleared before the delete, so that automate and updateDisplay return at once if the core
    // calls back while it is being unloaded.
    coreHost = nullptr;
    delete old;
    if (IsMIDIConnectionOpen() && CloseMIDIConnection() == noErr)
    {
        // The node is detached before it is deleted, and only once the connection has closed.
        SetMIDINode(nullptr);
        delete midiNode;
        midiNode = nullptr;
    }
    delete transportReader;
    transportReader = nullptr;
}

// Builds three names, each ended by a line break: index 3 with "Cutoff" gives "3: Cutoff", "Cutof"
// and "Cut". The short forms leave out the index, and a null core name counts as empty.
std::string CWrapperProcess::parameterName(int32_t index, const char* coreName)
{
    const std::string name = coreName != nullptr ? coreName : "";
    return std::to_string(index) + ": " + name + "\n" + name.substr(0, 5) + "\n" + name.substr(0, 3) + "\n";
}

void CWrapperProcess::addCoreControl(int32_t i)
{
    char coreName[CPluginWrapperInterface::coreTextBytes] = {};
    coreHost->getCoreParameterName(i, coreName);
    const std::string name = parameterName(i, coreName);
    const int32_t id = i + 2;
    // Parameters beyond the end of the table take a default-constructed entry.
    const ParameterOverride entry =
        i < parameterOverrideCount ? parameterOverrideTable[i] : ParameterOverride{};
    CPluginControl* control = nullptr;
    switch (entry.kind)
    {
    case ParameterKind::linear:
    {
        auto* linear =
            new CPluginControl_Linear(id, name.c_str(), entry.minimum, entry.maximum, entry.step,
                                      entry.defaultValue, entry.automatable != 0, &kDecimalUnitPrefixes);
        linear->SetDisplayPrecision(static_cast<int32_t>(entry.precision));
        control = linear;
        break;
    }
    case ParameterKind::learnedStepped:
    {
        auto* learned =
            new CTEVPluginControl_Learn(id, name.c_str(), entry.minimum, entry.maximum, entry.step,
                                        entry.defaultValue, entry.automatable != 0, &kDecimalUnitPrefixes);
        // The sweep runs before the control is added, so the host gets it with its texts in place.
        learned->learnParameterTexts(coreHost);
        learned->SetDisplayPrecision(static_cast<int32_t>(entry.precision));
        control = learned;
        break;
    }
    case ParameterKind::twoState:
        // Values from 0.5 up count as on: 0.5 + 0.5 reaches 1.0, while 0.49 + 0.5 does not.
        control = new CPluginControl_OnOff(id, name.c_str(), coreHost->getParameter(i) + 0.5f >= 1.0f,
                                           entry.automatable != 0);
        break;
    case ParameterKind::probe:
    default:
        control = probeParameterKind(i, name);
        break;
    }
    AddControl(control);
}

// Chooses a control type from the texts the core shows at 0, 0.49, 0.5 and 1. It writes these
// values into the core, so the parameter's own value is read first and put back afterwards.
CPluginControl* CWrapperProcess::probeParameterKind(int32_t i, const std::string& name)
{
    const int32_t id = i + 2;
    const float v = coreHost->getParameter(i);
    char label[CPluginWrapperInterface::coreTextBytes] = {};
    coreHost->getCoreParameterLabel(i, label);
    auto textAt = [&](float value)
    {
        coreHost->setParameter(i, value);
        char text[CPluginWrapperInterface::coreTextBytes] = {};
        coreHost->getCoreParameterDisplay(i, text);
        return cutAfterDecimals(text);
    };
    const std::string t0 = textAt(0.0f);
    const std::string t49 = textAt(0.49f);
    const std::string t50 = textAt(0.5f);
    const std::string t100 = textAt(1.0f);
    // Restored before the learning sweep below, which sets back the value it finds.
    coreHost->setParameter(i, v);
    const double a0 = leadingNumber(t0);
    const double a50 = leadingNumber(t50);
    const double a100 = leadingNumber(t100);
    // Linear means rising, with the middle text exactly halfway: 0, 50 and 100 pass. A range of 0
    // to 1.25 whose middle shows 0.625 fails, because the text is cut to 0.62, and the parameter
    // is learned instead. Texts without numbers all read as 0 and fail the first test.
    if (a0 < a100 && a0 + (a100 - a0) * 0.5 == a50)
    {
        auto* linear = new CPluginControl_VST_linear(id, name.c_str(), a0, a100, 0.01, v, true, label,
                                                     &kDecimalUnitPrefixes);
        linear->SetDisplayPrecision(2);
        return linear;
    }
    // A switch shows one text at 0 and 0.49 and another at 0.5 and 1, such as Off, Off, On, On.
    // The core's own two texts become the control's.
    if (t100 == t50 && t0 == t49 && t100 != t0)
        return new CPluginControl_OnOff(id, name.c_str(), v + 0.5f >= 1.0f, true, t100.c_str(), t0.c_str());
    // Whatever is neither linear nor a switch keeps the range 0 to 1 and shows texts learned from
    // the core.
    auto* learned =
        new CPluginControl_VST_Learn(id, name.c_str(), 0.0, 1.0, 0.01, v, true, &kDecimalUnitPrefixes);
    learned->SetDisplayPrecision(2);
    learned->learnParameterTexts(coreHost);
    return learned;
}

int32_t CWrapperProcess::getMaxRtasQuantum()
{
    int32_t answer = 0;
    DaeServices::ficGestalt(kGestaltRTASQuantum, &answer);
    if (answer == 0) return fallbackQuantum;
    int32_t quantum = 0;
    if (!DaeServices::ficGetMaximumRTASQuantum(&quantum) || quantum < 1) return fallbackQuantum;
    // The result lies between 1 and stemBufferSamples, so a block of the size given to the core
    // fits the stem buffers.
    return quantum > static_cast<int32_t>(stemBufferSamples) ? static_cast<int32_t>(stemBufferSamples)
                                                             : quantum;
}

void CWrapperProcess::forwardControlToCore(int32_t index)
{
    // Indices below 2 are not core parameters; the master bypass at 1 must not reach the core.
    if (index < 2 || coreHost == nullptr) return;
    const CPluginControl* c = GetControl(index);
    if (c == nullptr) return;
    // The control's integer value is mapped to the 0 to 1 range the core expects; postControlValue
    // does the reverse.
    coreHost->setParameter(index - 2,
                           static_cast<float>(CPluginControl::rangeFromControl(c->GetValue(), 0.0, 1.0)));
}

void CWrapperProcess::doIdle()
{
    CEffectProcessMIDI::doIdle();
    if (coreHost != nullptr) coreHost->editorIdle();
}

void CWrapperProcess::doExtraIdle(int32_t argument)
{
    CEffectProcessMIDI::doExtraIdle(argument);
    if (coreHost != nullptr) coreHost->editorIdle();
}

void CWrapperProcess::redrawView(int32_t)
{
    if (coreHost != nullptr) coreHost->redrawEditor();
}

void CWrapperProcess::viewMouseDown(const RtasViewEvent* event)
{
    if (event != nullptr && event->kind == kViewEventMouseDown && coreHost != nullptr)
        coreHost->click(event->h, event->v);
}

void CWrapperProcess::GetViewRect(Rect16* rect)
{
    int32_t width = 0;
    int32_t height = 0;
    if (coreHost != nullptr) coreHost->getEditorSize(&width, &height);
    // The height goes in before the width. Without a core both are 0.
    if (rect != nullptr) *rect = Rect16{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
    std::fprintf(stderr, "CWrapperProcess::GetViewRect x=%d y=%d\n", width, height);
}

ComponentResult CWrapperProcess::sampleRateChanged(int32_t)
{
    if (coreHost == nullptr) return noErr;
    // The core is suspended while its rate changes. As in the constructor, a rate of 0 is replaced
    // by 44100.
    coreHost->suspendCore();
    const int32_t rate = GetSampleRate();
    coreHost->setCoreSampleRate(static_cast<float>(rate != 0 ? rate : 44100));
    coreHost->resumeCore();
    // The core's latency follows its rate; the bypass delay and the next pre-roll follow it.
    coreLatency.store(coreHost->getCoreLatency(), std::memory_order_release);
    return noErr;
}

ComponentResult CWrapperProcess::getLatency(int32_t* samples)
{
    // Without a core the caller gets 0 samples and the error result 1.
    if (samples != nullptr) *samples = coreHost != nullptr ? coreHost->getCoreLatency() : 0;
    return coreHost != nullptr ? noErr : 1;
}

ComponentResult CWrapperProcess::GetChunk(OSType id, SFicPlugInChunk* chunk)
{
    if (id != completeStateChunk) return CEffectProcessMIDI::GetChunk(id, chunk);
    if (chunk == nullptr || coreHost == nullptr) return rtasErrUnsupported;
    int32_t size = 0;
    coreHost->getStateSize(&size);
    // The host's record holds the size registered at construction; a core whose state has grown
    // since would write past it.
    if (size > registeredStateSize) return rtasErrUnsupported;
    // The chunk's size counts its header as well as the state; SetChunk subtracts it again.
    chunk->fSize = size + kChunkHeaderSize;
    coreHost->getStateInformation(chunk->fData);
    return noErr;
}

ComponentResult CWrapperProcess::SetChunk(OSType id, SFicPlugInChunk* chunk)
{
    if (id != completeStateChunk) return CEffectProcessMIDI::SetChunk(id, chunk);
    if (chunk == nullptr || coreHost == nullptr) return rtasErrUnsupported;
    // A chunk smaller than its own header gives a size of 0, never a negative one.
    const int32_t size = chunk->fSize >= kChunkHeaderSize ? chunk->fSize - kChunkHeaderSize : 0;
    coreHost->setStateInformation(chunk->fData, size);
    return noErr;
}

void CWrapperProcess::createMidiNode()
{
    // routeStems relies on this format to tell a stereo input from a mono one, so this method has
    // to run before blocks are rendered.
    inputStemFormat = GetInputStemFormat();
    SetSideChainDisconnected();
    if (OpenMIDIConnection() == noErr && GetEffectType() != nullptr)
    {
        char name[64] = {};
        // At most 63 characters are copied into the zeroed array, so the last byte stays the
        // terminator.
        std::strncpy(name, GetEffectType()->GetTypeName().c_str(), 63);
        midiNode = new CEffectMIDIRTASBufferedNode(name);
        midiNode->SetEnabledChannelMask(0xffff);
        SetMIDINode(midiNode);
        transportReader = new CEffectMIDITransport();
    }
    // Set even when no connection could be opened, which is why readTransport also checks
    // transportReader for null.
    midiSetUpDone = 1;
}

void CWrapperProcess::idle()
{
    if (GetProcessGroup() != nullptr) GetProcessGroup()->Idle();
}

void CWrapperProcess::automate(int index, float value)
{
    if (callbacksEnabled != 1 || coreHost == nullptr) return;
    // The range check also protects the bypass: an index of -1 would become control 1, the master
    // bypass.
    if (index < 0 || index >= coreHost->getNumParameters()) return;
    postControlValue(index + 2, value);
}

void CWrapperProcess::postControlValue(int32_t index, float value)
{
    SetControlValue(index, CPluginControl::controlFromRange(value, 0.0, 1.0));
}

void CWrapperProcess::updateDisplay()
{
    if (callbacksEnabled != 1 || coreHost == nullptr) return;
    const int32_t n = coreHost->getNumParameters();
    // Each value is read back from the core, so the controls show what it holds now, not what the
    // host last sent.
    for (int32_t i = 0; i < n; ++i) postControlValue(i + 2, coreHost->getParameter(i));
}

// Sends the host a 40-byte token. The identifier goes in twice, at 0 and 20, with four codes
// between them; apart from byte 36, everything from byte 24 on stays 0.
void CWrapperProcess::sizeWindow()
{
    uint8_t token[40];
    std::memset(token, 0, sizeof token);
    const auto id = static_cast<uint32_t>(GetTokenIdentifier());
    putLittleEndian(token + 0, id);
    putLittleEndian(token + 4, rtasFourCC('S', 'E', 'T', 'V'));
    putLittleEndian(token + 8, rtasFourCC('W', 'N', 'R', 'S'));
    putLittleEndian(token + 12, rtasFourCC('D', 'G', 'D', 'N'));
    putLittleEndian(token + 16, rtasFourCC('P', 'r', 'o', 'c'));
    putLittleEndian(token + 20, id);
    token[36] = 38;
    DaeServices::ficSDSDispatchToken(token);
}

// Gathers the block's signals and pairs them with the core's buffers. It returns false when the
// first input or output is missing, and the rest of the routing is then not filled in.
bool CWrapperProcess::routeStems(StemRouting& r)
{
    r.in0 = GetInputSignal(0);
    r.in1 = GetInputSignal(1);
    r.out0 = GetOutputSignal(0);
    r.out1 = GetOutputSignal(1);
    r.sideChain = GetSideChainSignal();
    if (r.in0 == nullptr || r.out0 == nullptr) return false;
    const bool stereoIn = r.in1 != nullptr && inputStemFormat == 2;
    r.coreIn[0] = stemBuffers[0].get();
    // With a mono input both main core inputs read the same buffer, so it has to be filled only
    // once.
    r.coreIn[1] = stereoIn ? stemBuffers[1].get() : stemBuffers[0].get();
    // The third and fourth core inputs share the one side-chain buffer.
    r.coreIn[2] = stemBuffers[4].get();
    r.coreIn[3] = stemBuffers[4].get();
    r.coreOut[0] = stemBuffers[2].get();
    // With a mono output both core outputs share a buffer, and destination1 below falls back to
    // the first output's samples.
    r.coreOut[1] = r.out1 != nullptr ? stemBuffers[3].get() : stemBuffers[2].get();
    r.source1 = stereoIn ? r.in1->samples : r.in0->samples;
    r.bypassSource1 = r.in1 != nullptr ? r.in1->samples : r.in0->samples;
    r.destination1 = r.out1 != nullptr ? r.out1->samples : r.out0->samples;
    return true;
}

void CWrapperProcess::showEditorIn(RtasViewPort* port)
{
    if (coreHost == nullptr) return;
    // A view port opens the editor in its native window, and a null port closes it.
    if (port != nullptr)
        coreHost->openEditor(DaeServices::viewPortToNativeWindow(port));
    else
        coreHost->closeEditor();
}

void CWrapperProcess::settleCounts(const StemRouting& r, int32_t produced, int32_t unconsumed)
{
    // An input's count is what the host still has to hand over again, an output's count what was
    // rendered.
    r.in0->count = unconsumed;
    if (r.in1 != nullptr) r.in1->count = unconsumed;
    // The side chain may be shorter than the main input, so its count is never raised: with 20
    // samples there and 28 unconsumed it stays 20.
    if (r.sideChain != nullptr) r.sideChain->count = std::min(r.sideChain->count, unconsumed);
    r.out0->count = produced;
    if (r.out1 != nullptr) r.out1->count = produced;
}

bool CWrapperProcess::readTransport(RtasTransportState& state) const
{
    // Defaults to 120 beats per minute, stopped, at tick 0, so the state is filled even when the
    // answer is false.
    state = RtasTransportState{120.0, false, 0};
    if (midiSetUpDone != 1 || transportReader == nullptr) return false;
    // The three reads are made one after another, so a failing one does not keep the others from
    // being tried. renderBlock hands the core no transport unless all succeed.
    const bool tempo = transportReader->GetCurrentTempo(&state.tempo);
    const bool running = transportReader->IsTransportPlaying(&state.playing);
    const bool position = transportReader->GetCurrentTickPosition(&state.ticks);
    return tempo && running && position;
}

void CWrapperProcess::forwardMidi() noexcept
{
    // There is no node until createMidiNode has opened the connection. coreHost is not checked
    // here, so call this only with a core host present, as renderBlock does.
    if (midiNode == nullptr) return;
    const RtasMidiEvent* events = midiNode->GetEvents();
    for (int32_t i = 0; i < midiNode->GetNumEvents(); ++i)
        coreHost->addMidiEvent(events[i].bytes[0], events[i].bytes[1], events[i].bytes[2], events[i].bytes[3],
                               events[i].sampleOffset);
    // Each event reaches the core once, also when the host skips its next delivery.
    midiNode->ClearEvents();
}

// Moves the bypass delay to the latency that sampleRateChanged stored. That method leaves the
// delay line itself alone, so the new distance takes effect only when this is called.
void CWrapperProcess::followCoreLatency() noexcept
{
    const int32_t latency = coreLatency.load(std::memory_order_acquire);
    if (latency == bypassDelayLine.latency) return;
    // The cast wraps at 65536: a write position of 50 and a latency of 100 give 65486.
    bypassDelayLine.readIndex = static_cast<uint16_t>(bypassDelayLine.writeIndex - latency);
    bypassDelayLine.latency = latency;
}
