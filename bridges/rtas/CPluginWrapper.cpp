#include "bridges/rtas/CPluginWrapper.h"
#include "bridges/common/CoreLibrary.h"
#include "bridges/rtas/CPluginWrapperCallback.h"
#include "platform/os/ChildWindow.h"
#include "platform/rtas/CEffectProcess.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

namespace
{

std::mutex instanceLock;
int instances = 0;

constexpr int childX = 0;
constexpr int childY = 30;
constexpr int childSize = 5;
constexpr int16_t audioSuiteEditorShift = 32;

} // namespace

CPluginWrapper::CPluginWrapper(CEffectProcess* owner, audioMasterCallback hostCallback)
    : callback(hostCallback), owner(owner)
{
    std::lock_guard<std::mutex> guard(instanceLock);
    if (instances++ == 0) tev::ChildWindow::registerClass(windowClassName, &CPluginWrapper::windowClosed);
}

CPluginWrapper::~CPluginWrapper()
{
    if (editorOpen) closeEditor();
    if (resumed) suspendCore();
    if (coreLoaded) unloadCoreLibrary();
    hostedCore.close(); // a library whose record was refused stays loaded until now
    freeChannelBuffers();
    std::lock_guard<std::mutex> guard(instanceLock);
    if (--instances == 0) tev::ChildWindow::unregisterClass(windowClassName);
}

bool CPluginWrapper::loadCoreLibrary(const char* path)
{
    if (coreLoaded) unloadCoreLibrary();
    // The hosted core refuses anything but a regular file, an entry point that throws and counts no
    // effect has (the bridge would build controls or buffers for minutes).
    AEffect* record = path != nullptr ? hostedCore.start(path, callback) : nullptr;
    if (record == nullptr)
    {
        tev::showBridgeMessage("Plug-in core lib failed to load.");
        return false;
    }
    // A refused record leaves the library loaded until this object goes.
    if (record->dispatcher == nullptr) return false;
    tev::attachCoreHost(record, this);
    if (record->magic != kEffectMagic) return false;

    hostedCore.adopt(record);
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

void CPluginWrapper::unloadCoreLibrary()
{
    if (editorOpen) closeEditor();
    if (resumed) suspendCore();
    excludeProcessing();
    hostedCore.close();
    coreLoaded = false;
    allowProcessing();
}

VstIntPtr CPluginWrapper::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    return hostedCore.dispatch(opcode, index, value, ptr, opt);
}

void CPluginWrapper::getEditorSize(int32_t* width, int32_t* height)
{
    if (width == nullptr || height == nullptr) return;
    if (core() == nullptr)
    {
        *width = 0;
        *height = 0;
        return;
    }
    ERect r{0, 0, 0, 0};
    if (core()->flags & effFlagsHasEditor)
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
    return ERect{0, 0, static_cast<VstInt16>(60 * ((hostedCore.numParameters() - 1) / 6 + 1)), 480};
}

void CPluginWrapper::openEditor(void* parent)
{
    parentWindow = parent;
    if (core() == nullptr) return;
    if (editorOpen) closeEditor();
    int parentWidth = 0;
    int parentHeight = 0;
    tev::ChildWindow::clientSize(parent, parentWidth, parentHeight);
    childWindow = tev::ChildWindow::create(windowClassName, "PluginWindow", parent, childX, childY, childSize,
                                           childSize, this);
    ERect r{0, 0, 0, 0};
    if (core()->flags & effFlagsHasEditor)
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
    // The core may ask for the rate or the time information while it takes the new one.
    rate = tev::HostedCore::usableSampleRate(rate);
    hostedCore.timeInfo().sampleRate = rate;
    sampleRate.store(static_cast<int32_t>(rate), std::memory_order_relaxed);
    hostedCore.setSampleRate(rate);
}

void CPluginWrapper::setCoreBlockSize(int32_t size)
{
    freeChannelBuffers();
    blockSize.store(size, std::memory_order_relaxed);
    hostedCore.setBlockSize(size);
    allocateChannelBuffers();
}

int32_t CPluginWrapper::getNumParameters()
{
    return hostedCore.numParameters();
}

float CPluginWrapper::getParameter(int32_t index)
{
    return hostedCore.validIndex(index) ? getParameterRaw(index) : 0.0f;
}

void CPluginWrapper::getCoreParameterDisplay(int32_t index, char* text)
{
    if (text == nullptr) return;
    text[8] = '\0';
    if (hostedCore.validIndex(index)) hostedCore.readText(effGetParamDisplay, index, text, coreTextBytes);
}

void CPluginWrapper::setParameter(int32_t index, float value)
{
    if (!hostedCore.validIndex(index) || isLocked(index)) return;
    if (getParameter(index) != value) setParameterRaw(index, value);
}

void CPluginWrapper::getCoreParameterName(int32_t index, char* text)
{
    hostedCore.readParameterText(effGetParamName, index, text, coreTextBytes);
}

void CPluginWrapper::getCoreParameterLabel(int32_t index, char* text)
{
    hostedCore.readParameterText(effGetParamLabel, index, text, coreTextBytes);
}

void CPluginWrapper::getCoreParameterDisplayText(int32_t index, char* text)
{
    hostedCore.readParameterText(effGetParamDisplay, index, text, coreTextBytes);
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
    hostedCore.resume();
    resumed = true;
}

void CPluginWrapper::suspendCore()
{
    hostedCore.suspend();
    resumed = false;
}

void CPluginWrapper::addMidiEvent(uint8_t status, uint8_t data1, uint8_t data2, uint8_t data3,
                                  int32_t deltaFrames) noexcept
{
    const uint8_t bytes[4] = {status, data1, data2, data3};
    while (midiQueueFlag.test_and_set(std::memory_order_acquire))
        std::this_thread::yield();
    fillingBlock->add(bytes, 4, deltaFrames); // a full block drops the event
    midiQueueFlag.clear(std::memory_order_release);
}

void CPluginWrapper::processBlock(float** inputs, float** outputs, int32_t sampleFrames,
                                  const RtasTransportState* transport) noexcept
{
    // Announce the block before looking at the transfer flag; a transfer announces itself before it
    // looks at ours, so one of the two always sees the other.
    processingFlag.store(true, std::memory_order_seq_cst);
    if (stateTransferBusy.load(std::memory_order_seq_cst) != 0 || core() == nullptr)
    {
        processingFlag.store(false, std::memory_order_release);
        return;
    }
    VstTimeInfo& time = hostedCore.timeInfo();
    if (transport != nullptr)
    {
        time.tempo = transport->tempo;
        time.ppqPos = static_cast<double>(transport->ticks) / 960000.0;
        hostedCore.setTransportPlaying(transport->playing);
    }
    while (midiQueueFlag.test_and_set(std::memory_order_acquire))
        std::this_thread::yield();
    std::swap(fillingBlock, sendingBlock);
    midiQueueFlag.clear(std::memory_order_release);
    hostedCore.sendEvents(*sendingBlock);
    processReplacingRaw(inputs, outputs, sampleFrames);
    // The change is news for one block only.
    time.flags &= ~kVstTransportChanged;
    sendingBlock->clear();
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

void CPluginWrapper::getStateSize(int32_t* result)
{
    if (result == nullptr) return;
    // The host's chunk header and size are 32-bit: a blob beyond them is left out.
    const size_t size = hostedCore.stateSize(*this);
    *result = size <= static_cast<size_t>(INT32_MAX) - 64 ? static_cast<int32_t>(size) : 8;
}

void CPluginWrapper::getStateInformation(void* buffer)
{
    if (buffer == nullptr) return;
    // The caller's buffer holds the size reported before; the core's state size is fixed.
    int32_t capacity = 0;
    getStateSize(&capacity);
    hostedCore.writeStateTo(*this, static_cast<uint8_t*>(buffer), static_cast<size_t>(capacity));
}

void CPluginWrapper::setStateInformation(const void* data, int32_t size)
{
    if (data == nullptr || size <= 0) return;
    hostedCore.readState(*this, static_cast<const uint8_t*>(data), static_cast<size_t>(size));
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
    if (!programForm || core() == nullptr || program < 0 || program >= core()->numPrograms) return;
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
    return core() != nullptr && (core()->flags & effFlagsIsSynth) != 0;
}

int32_t CPluginWrapper::getCoreLatency()
{
    return core() != nullptr ? std::clamp<int32_t>(core()->initialDelay, 0, maxCoreLatency) : 0;
}

void CPluginWrapper::sweepDisplayTexts(int32_t index, int32_t positions, const tev::DisplayTextVisitor& visit)
{
    struct Values : tev::HostedCore::SweepValues
    {
        CPluginWrapper& wrapper;
        explicit Values(CPluginWrapper& owner) : wrapper(owner) {}
        float read(VstInt32 i) override { return wrapper.getParameter(i); }
        void write(VstInt32 i, float value) override { wrapper.setParameter(i, value); }
    } values(*this);
    hostedCore.sweepDisplayTexts(index, positions, values, visit);
}

float CPluginWrapper::getParameterRaw(int32_t index)
{
    const float value = hostedCore.getParameterUnchecked(index);
    return std::isnan(value) ? 0.0f : value; // a NaN would reach the controls' integer conversion
}

void CPluginWrapper::setParameterRaw(int32_t index, float value)
{
    hostedCore.setParameterUnchecked(index, value);
}

void CPluginWrapper::processReplacingRaw(float** inputs, float** outputs, int32_t sampleFrames) noexcept
{
    if (hostedCore.processReplacing(inputs, outputs, sampleFrames)) return;
    // A block the core gave up on is silence, not whatever its buffers held.
    for (int c = 0; c < 2; ++c)
        if (outputs[c] != nullptr && sampleFrames > 0)
            std::memset(outputs[c], 0, sizeof(float) * static_cast<size_t>(sampleFrames));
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

VstIntPtr CPluginWrapper::coreSizeWindow(VstInt32 width, VstInt32 height)
{
    if (callbackObject == nullptr || (width == requestedWidth && height == requestedHeight)) return 0;
    requestedWidth = width;
    requestedHeight = height;
    callbackObject->sizeWindow();
    return 0;
}

void CPluginWrapper::coreUpdateDisplay()
{
    if (callbackObject != nullptr) callbackObject->updateDisplay();
    currentProgram.store(static_cast<int32_t>(dispatch(effGetProgram)), std::memory_order_relaxed);
}
