#include "bridges/rtas/CPluginWrapper.h"
#include "bridges/common/CoreLibrary.h"
#include "bridges/rtas/CPluginWrapperCallback.h"
#include "platform/os/ChildWindow.h"
#include "platform/rtas/CEffectProcess.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

namespace
{

std::mutex instanceLock;
int instances = 0;

constexpr int childX = 0;
constexpr int childY = 30;
constexpr int childSize = 5;
constexpr int16_t audioSuiteEditorShift = 32;
// Cores overrun the 8 characters of the interface: their texts are read into this much first.
constexpr size_t coreTextScratch = 1024;

// A FIFO, a device or a folder in the core's place would block or fail inside the loader.
bool isRegularFile(const char* path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::u8path(path), error);
}

} // namespace

CPluginWrapper::CPluginWrapper(CEffectProcess* owner, audioMasterCallback hostCallback)
    : callback(hostCallback), owner(owner)
{
    for (auto& block : midiBlocks)
    {
        block = std::make_unique<MidiBlock>();
        std::memset(block.get(), 0, sizeof(MidiBlock));
    }
    fillingBlock = midiBlocks[0].get();
    sendingBlock = midiBlocks[1].get();
    timeInfo.sampleRate = 44100.0;
    timeInfo.tempo = 120.0;
    timeInfo.timeSigNumerator = 4;
    timeInfo.timeSigDenominator = 4;
    timeInfo.flags = 0x600;
    std::lock_guard<std::mutex> guard(instanceLock);
    if (instances++ == 0) tev::ChildWindow::registerClass(windowClassName, &CPluginWrapper::windowClosed);
}

CPluginWrapper::~CPluginWrapper()
{
    if (editorOpen) closeEditor();
    if (resumed) suspendCore();
    if (coreLoaded) unloadCoreLibrary();
    library.close(); // a library whose record was refused stays loaded until now
    freeChannelBuffers();
    std::lock_guard<std::mutex> guard(instanceLock);
    if (--instances == 0) tev::ChildWindow::unregisterClass(windowClassName);
}

bool CPluginWrapper::loadCoreLibrary(const char* path)
{
    if (coreLoaded) unloadCoreLibrary();
    AEffect* record = nullptr;
    if (path != nullptr && isRegularFile(path) && library.open(path))
    {
        const tev::VstEntryProc entry = library.entryPoint();
        try
        {
            if (entry != nullptr) record = entry(callback);
        }
        catch (...)
        {
            record = nullptr; // a core whose entry point throws is no core
        }
    }
    // Counts beyond the limits would have the bridge build controls or buffers for minutes.
    if (record == nullptr ||
        (record->dispatcher != nullptr && record->magic == kEffectMagic && !countsAreSane(*record)))
    {
        tev::showBridgeMessage("Plug-in core lib failed to load.");
        return false;
    }
    // A refused record leaves the library loaded until this object goes.
    if (record->dispatcher == nullptr) return false;
    tev::attachCoreHost(record, this);
    if (record->magic != kEffectMagic) return false;

    coreEffect = record;
    coreDispatcher = record->dispatcher;
    coreProcessReplacing = record->processReplacing;
    coreSetParameter = record->setParameter;
    coreGetParameter = record->getParameter;
    dispatch(effOpen);
    dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
    coreLoaded = true;
    numInputs = record->numInputs;
    numOutputs = record->numOutputs;
    lockedCount = record->numParams;
    lockedFlags = std::make_unique<std::atomic<int32_t>[]>(static_cast<size_t>(lockedCount) + 1);
    for (int32_t i = 0; i < lockedCount; ++i)
        lockedFlags[i].store(0, std::memory_order_relaxed);
    channelCount = std::max({numInputs, numOutputs, 2});
    return true;
}

bool CPluginWrapper::countsAreSane(const AEffect& record)
{
    auto within = [](VstInt32 count, VstInt32 limit) { return count >= 0 && count <= limit; };
    return within(record.numParams, maxCoreParameters) && within(record.numPrograms, maxCoreParameters) &&
           within(record.numInputs, maxCoreChannels) && within(record.numOutputs, maxCoreChannels);
}

void CPluginWrapper::unloadCoreLibrary()
{
    if (editorOpen) closeEditor();
    if (resumed) suspendCore();
    excludeProcessing();
    if (coreEffect != nullptr) dispatch(effClose);
    coreEffect = nullptr;
    coreDispatcher = nullptr;
    coreProcessReplacing = nullptr;
    coreSetParameter = nullptr;
    coreGetParameter = nullptr;
    coreLoaded = false;
    allowProcessing();
    library.close();
}

VstIntPtr CPluginWrapper::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    if (coreDispatcher == nullptr) return 0;
    try
    {
        return coreDispatcher(coreEffect, opcode, index, value, ptr, opt);
    }
    catch (...)
    {
        return 0;
    }
}

AEffect* CPluginWrapper::stateCore()
{
    if (coreEffect == nullptr) return nullptr;
    std::lock_guard<std::mutex> guard(guardedRecordLock);
    guardedRecord = *coreEffect; // counts and flags as the core has them now
    guardedRecord.dispatcher = &CPluginWrapper::guardedDispatcher;
    guardedRecord.process = nullptr;
    guardedRecord.processReplacing = nullptr;
    guardedRecord.processDoubleReplacing = nullptr;
    guardedRecord.setParameter = &CPluginWrapper::guardedSetParameter;
    guardedRecord.getParameter = &CPluginWrapper::guardedGetParameter;
    guardedRecord.object = this;
    return &guardedRecord;
}

VstIntPtr VSTCALLBACK CPluginWrapper::guardedDispatcher(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                        VstIntPtr value, void* ptr, float opt)
{
    return static_cast<CPluginWrapper*>(effect->object)->dispatch(opcode, index, value, ptr, opt);
}

void VSTCALLBACK CPluginWrapper::guardedSetParameter(AEffect* effect, VstInt32 index, float value)
{
    static_cast<CPluginWrapper*>(effect->object)->setParameterRaw(index, value);
}

float VSTCALLBACK CPluginWrapper::guardedGetParameter(AEffect* effect, VstInt32 index)
{
    return static_cast<CPluginWrapper*>(effect->object)->getParameterRaw(index);
}

bool CPluginWrapper::validIndex(int32_t index) const
{
    return coreEffect != nullptr && index >= 0 && index < coreEffect->numParams;
}

void CPluginWrapper::readCoreText(VstInt32 opcode, int32_t index, char* text)
{
    if (text == nullptr) return;
    text[0] = '\0';
    if (validIndex(index)) boundedTextCall(opcode, index, text);
}

void CPluginWrapper::boundedTextCall(VstInt32 opcode, int32_t index, char* text)
{
    char scratch[coreTextScratch] = {};
    std::memcpy(scratch, text, strnlen(text, coreTextBytes - 1));
    dispatch(opcode, index, 0, scratch);
    scratch[coreTextScratch - 1] = '\0';
    const size_t length = strnlen(scratch, coreTextBytes - 1);
    std::memcpy(text, scratch, length);
    text[length] = '\0';
}

void CPluginWrapper::getEditorSize(int32_t* width, int32_t* height)
{
    if (width == nullptr || height == nullptr) return;
    if (coreEffect == nullptr)
    {
        *width = 0;
        *height = 0;
        return;
    }
    ERect r{0, 0, 0, 0};
    if (coreEffect->flags & effFlagsHasEditor)
    {
        ERect* got = nullptr;
        if (childWindow != nullptr)
            dispatch(effEditGetRect, 0, 0, &got);
        else
        {
            void* probe = tev::ChildWindow::create(windowClassName, "PluginWindow", nullptr, childX, childY,
                                                   childSize, childSize, nullptr);
            // Without a window (no display) the core is only asked, never handed a null parent.
            if (probe != nullptr) dispatch(effEditOpen, 0, 0, probe);
            dispatch(effEditGetRect, 0, 0, &got);
            if (got != nullptr) r = *got; // the core's rectangle lives only until it closes its editor
            got = nullptr;
            if (probe != nullptr)
            {
                dispatch(effEditClose);
                tev::ChildWindow::destroy(probe);
            }
        }
        if (got != nullptr) r = *got;
    }
    else
        r = rowsRect();
    *width = r.right;
    *height = r.bottom;
}

ERect CPluginWrapper::rowsRect() const
{
    // One row of 60 pixels for every six parameters, and one row for a core without parameters.
    return ERect{0, 0, static_cast<VstInt16>(60 * ((coreEffect->numParams - 1) / 6 + 1)), 480};
}

void CPluginWrapper::openEditor(void* parent)
{
    parentWindow = parent;
    if (coreEffect == nullptr) return;
    if (editorOpen) closeEditor();
    int parentWidth = 0;
    int parentHeight = 0;
    tev::ChildWindow::clientSize(parent, parentWidth, parentHeight);
    childWindow = tev::ChildWindow::create(windowClassName, "PluginWindow", parent, childX, childY, childSize,
                                           childSize, this);
    ERect r{0, 0, 0, 0};
    if (coreEffect->flags & effFlagsHasEditor)
    {
        if (childWindow != nullptr) dispatch(effEditOpen, 0, 0, childWindow);
        ERect* got = nullptr;
        dispatch(effEditGetRect, 0, 0, &got);
        if (got != nullptr) r = *got;
    }
    else
        r = rowsRect();
    // An AudioSuite window keeps 32 pixels below the editor; the core's own rectangle stays as it is.
    if (owner != nullptr && owner->GetEffectTypeKind() == kEffectKindAudioSuite)
    {
        r.top = static_cast<VstInt16>(r.top + audioSuiteEditorShift);
        r.bottom = static_cast<VstInt16>(r.bottom + audioSuiteEditorShift);
    }
    rect = r;
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    const int x = parentWidth > width ? (parentWidth - width) / 2 : 0;
    const int y = parentHeight - r.bottom;
    // The child reaches the parent's right edge when centred.
    placement = Placement{x, y, width + x, height};
    if (childWindow != nullptr) tev::ChildWindow::place(childWindow, x, y, width + x, height);
    dispatch(effEditIdle);
    if (childWindow != nullptr) tev::ChildWindow::showAndUpdate(childWindow);
    editorOpen = true;
}

void CPluginWrapper::closeEditor()
{
    if (!editorOpen) return;
    editorOpen = false;
    dispatch(effEditClose);
    if (childWindow != nullptr)
    {
        tev::ChildWindow::detach(childWindow);
        tev::ChildWindow::destroy(childWindow);
    }
    childWindow = nullptr;
}

void CPluginWrapper::windowClosed(void* wrapper)
{
    static_cast<CPluginWrapper*>(wrapper)->closeEditor();
}

void CPluginWrapper::getChannelCount(int32_t* result)
{
    if (result != nullptr) *result = channelCount;
}

void CPluginWrapper::setCoreSampleRate(float rate)
{
    if (rate < 15000.0f || rate > 200000.0f) rate = 44100.0f;
    timeInfo.sampleRate = rate;
    sampleRate.store(static_cast<int32_t>(rate), std::memory_order_relaxed);
    dispatch(effSetSampleRate, 0, 0, nullptr, rate);
}

void CPluginWrapper::setCoreBlockSize(int32_t size)
{
    freeChannelBuffers();
    blockSize.store(size, std::memory_order_relaxed);
    dispatch(effSetBlockSize, size, size);
    allocateChannelBuffers();
}

int32_t CPluginWrapper::getNumParameters()
{
    return coreEffect != nullptr ? coreEffect->numParams : 0;
}

float CPluginWrapper::getParameter(int32_t index)
{
    return validIndex(index) ? getParameterRaw(index) : 0.0f;
}

void CPluginWrapper::getCoreParameterDisplay(int32_t index, char* text)
{
    if (text == nullptr) return;
    text[8] = '\0';
    if (validIndex(index)) boundedTextCall(effGetParamDisplay, index, text);
}

void CPluginWrapper::setParameter(int32_t index, float value)
{
    if (!validIndex(index) || isLocked(index)) return;
    if (getParameter(index) != value) setParameterRaw(index, value);
}

void CPluginWrapper::getCoreParameterName(int32_t index, char* text)
{
    readCoreText(effGetParamName, index, text);
}

void CPluginWrapper::getCoreParameterLabel(int32_t index, char* text)
{
    readCoreText(effGetParamLabel, index, text);
}

void CPluginWrapper::getCoreParameterDisplayText(int32_t index, char* text)
{
    readCoreText(effGetParamDisplay, index, text);
}

bool CPluginWrapper::getCoreParameterProperties(int32_t index, void* properties)
{
    return dispatch(effGetParameterProperties, index, 0, properties) != 0;
}

bool CPluginWrapper::canCoreParameterBeAutomated(int32_t index)
{
    return dispatch(effCanBeAutomated, index) != 0;
}

void CPluginWrapper::resumeCore()
{
    dispatch(effMainsChanged, 1, 1);
    resumed = true;
}

void CPluginWrapper::suspendCore()
{
    dispatch(effMainsChanged, 0, 0);
    resumed = false;
}

void CPluginWrapper::addMidiEvent(uint8_t status, uint8_t data1, uint8_t data2, uint8_t data3,
                                  int32_t deltaFrames) noexcept
{
    while (midiQueueFlag.test_and_set(std::memory_order_acquire))
        std::this_thread::yield();
    MidiBlock& block = *fillingBlock;
    if (block.numEvents < maxMidiEvents)
    {
        VstMidiEvent& e = block.records[block.numEvents];
        std::memset(&e, 0, sizeof e);
        e.type = kVstMidiType;
        e.byteSize = sizeof(VstMidiEvent);
        e.deltaFrames = deltaFrames;
        e.midiData[0] = static_cast<char>(status);
        e.midiData[1] = static_cast<char>(data1);
        e.midiData[2] = static_cast<char>(data2);
        e.midiData[3] = static_cast<char>(data3);
        block.events[block.numEvents] = reinterpret_cast<VstEvent*>(&e);
        ++block.numEvents;
    }
    midiQueueFlag.clear(std::memory_order_release);
}

void CPluginWrapper::processBlock(float** inputs, float** outputs, int32_t sampleFrames,
                                  const RtasTransportState* transport) noexcept
{
    // Announce the block before looking at the transfer flag; a transfer announces itself before it
    // looks at ours, so one of the two always sees the other.
    processingFlag.store(true, std::memory_order_seq_cst);
    if (stateTransferBusy.load(std::memory_order_seq_cst) != 0 || coreEffect == nullptr)
    {
        processingFlag.store(false, std::memory_order_release);
        return;
    }
    if (transport != nullptr)
    {
        timeInfo.tempo = transport->tempo;
        timeInfo.ppqPos = static_cast<double>(transport->ticks) / 960000.0;
        const bool wasPlaying = (timeInfo.flags & kVstTransportPlaying) != 0;
        if (transport->playing != wasPlaying)
        {
            timeInfo.flags |= kVstTransportChanged;
            if (transport->playing)
                timeInfo.flags |= kVstTransportPlaying;
            else
                timeInfo.flags &= ~kVstTransportPlaying;
        }
    }
    while (midiQueueFlag.test_and_set(std::memory_order_acquire))
        std::this_thread::yield();
    std::swap(fillingBlock, sendingBlock);
    midiQueueFlag.clear(std::memory_order_release);
    if (sendingBlock->numEvents > 0) dispatch(effProcessEvents, 0, 0, sendingBlock);
    processReplacingRaw(inputs, outputs, sampleFrames);
    timeInfo.flags &= ~kVstTransportChanged;
    sendingBlock->numEvents = 0;
    processingFlag.store(false, std::memory_order_release);
}

void CPluginWrapper::excludeProcessing()
{
    stateTransferBusy.store(1, std::memory_order_seq_cst);
    while (processingFlag.load(std::memory_order_seq_cst))
        std::this_thread::yield();
}

void CPluginWrapper::allowProcessing()
{
    stateTransferBusy.store(0, std::memory_order_release);
}

// The blob's calls into the core are caught by the guarded record; what is caught here is a size the
// core answered that cannot be held.
void CPluginWrapper::getStateSize(int32_t* result)
{
    if (result == nullptr) return;
    size_t size = 8;
    try
    {
        size = tev::CoreStateBlob::size(*this);
    }
    catch (...)
    {
    }
    *result = size <= static_cast<size_t>(INT32_MAX) - 64 ? static_cast<int32_t>(size) : 8;
}

void CPluginWrapper::getStateInformation(void* buffer)
{
    if (buffer == nullptr) return;
    // The caller's buffer holds the size reported before; the core's state size is fixed.
    int32_t capacity = 0;
    getStateSize(&capacity);
    try
    {
        tev::CoreStateBlob::writeTo(*this, static_cast<uint8_t*>(buffer), static_cast<size_t>(capacity));
    }
    catch (...)
    {
    }
}

void CPluginWrapper::setStateInformation(const void* data, int32_t size)
{
    if (data == nullptr || size <= 0) return;
    try
    {
        tev::CoreStateBlob::read(*this, static_cast<const uint8_t*>(data), static_cast<size_t>(size));
    }
    catch (...)
    {
    }
}

void CPluginWrapper::stateProgramRead(VstInt32 program)
{
    currentProgram.store(program, std::memory_order_relaxed);
}

void CPluginWrapper::beginProgramTransfer()
{
    transferLock.lock();
    excludeProcessing();
}

void CPluginWrapper::endProgramTransfer()
{
    allowProcessing();
    transferLock.unlock();
}

void CPluginWrapper::stateLoadFinished(bool programForm, VstInt32 program)
{
    // The program comes from outside bytes: only one the core has is selected.
    if (!programForm || coreEffect == nullptr || program < 0 || program >= coreEffect->numPrograms) return;
    currentProgram.store(program, std::memory_order_relaxed);
    std::lock_guard<std::mutex> guard(transferLock);
    excludeProcessing();
    dispatch(effSetProgram, 0, program);
    allowProcessing();
}

void CPluginWrapper::editorIdle()
{
    if (editorOpen) dispatch(effEditIdle);
}

void CPluginWrapper::redrawEditor()
{
    if (childWindow != nullptr) tev::ChildWindow::invalidate(childWindow);
}

bool CPluginWrapper::isSynth()
{
    return coreEffect != nullptr && (coreEffect->flags & effFlagsIsSynth) != 0;
}

int32_t CPluginWrapper::getCoreLatency()
{
    return coreEffect != nullptr ? std::clamp<int32_t>(coreEffect->initialDelay, 0, maxCoreLatency) : 0;
}

float CPluginWrapper::getParameterRaw(int32_t index)
{
    if (coreGetParameter == nullptr) return 0.0f;
    try
    {
        const float value = coreGetParameter(coreEffect, index);
        return std::isnan(value) ? 0.0f : value; // a NaN would reach the controls' integer conversion
    }
    catch (...)
    {
        return 0.0f;
    }
}

void CPluginWrapper::setParameterRaw(int32_t index, float value)
{
    if (coreSetParameter == nullptr) return;
    try
    {
        coreSetParameter(coreEffect, index, value);
    }
    catch (...)
    {
    }
}

void CPluginWrapper::processReplacingRaw(float** inputs, float** outputs, int32_t sampleFrames) noexcept
{
    if (coreProcessReplacing == nullptr) return;
    try
    {
        coreProcessReplacing(coreEffect, inputs, outputs, sampleFrames);
    }
    catch (...)
    {
        // A block the core gave up on is silence, not whatever its buffers held.
        for (int c = 0; c < 2; ++c)
            if (outputs[c] != nullptr && sampleFrames > 0)
                std::memset(outputs[c], 0, sizeof(float) * static_cast<size_t>(sampleFrames));
    }
}

void CPluginWrapper::allocateChannelBuffers()
{
    const int32_t size = std::max<int32_t>(blockSize.load(std::memory_order_relaxed), 0);
    channelBuffers.assign(static_cast<size_t>(channelCount), std::vector<float>(static_cast<size_t>(size)));
}

void CPluginWrapper::freeChannelBuffers()
{
    channelBuffers.clear();
}

float* CPluginWrapper::channelBuffer(int32_t channel)
{
    return channel >= 0 && channel < static_cast<int32_t>(channelBuffers.size())
               ? channelBuffers[static_cast<size_t>(channel)].data()
               : nullptr;
}

bool CPluginWrapper::isLocked(int32_t index) const
{
    return index >= 0 && index < lockedCount && lockedFlags[index].load(std::memory_order_relaxed) != 0;
}

void CPluginWrapper::coreAutomate(VstInt32 index, float value)
{
    if (callbackObject != nullptr) callbackObject->automate(index, value);
}

void CPluginWrapper::coreAutomateOutOfRange(VstInt32 index, float)
{
    if (index >= 0 && index < lockedCount) lockedFlags[index].store(1, std::memory_order_relaxed);
}

void CPluginWrapper::coreIdle()
{
    if (callbackObject != nullptr) callbackObject->idle();
}

VstIntPtr CPluginWrapper::coreSizeWindow(VstInt32, VstInt32)
{
    if (callbackObject != nullptr) callbackObject->sizeWindow();
    return 0;
}

void CPluginWrapper::coreUpdateDisplay()
{
    if (callbackObject != nullptr) callbackObject->updateDisplay();
    currentProgram.store(static_cast<int32_t>(dispatch(effGetProgram)), std::memory_order_relaxed);
}
