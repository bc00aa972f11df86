/*
 * Implements the default behaviour of one effect instance: controls, chunks, signals and the
 * dispatch to the overridable hooks. A control change from either side stores the value and then
 * calls forwardControlToCore, but only changes from the plug-in's side are queued for the host to
 * collect. For a render, the signals are set first, render works out the bypass state and calls
 * renderBlock, and the counts are read back afterwards. Control values are atomic and the queue
 * has its own lock, while signals and chunks have no locking here.
 */
#include "platform/rtas/CEffectProcess.h"

#include <cstring>

namespace
{
// One pointer per thread, so processes constructed at the same time on different threads don't see
// each other's context.
thread_local const CEffectProcess::ConstructionContext* constructionContext = nullptr;
std::atomic<int32_t> nextTokenIdentifier{1};
constexpr OSType kControlsChunk = rtasFourCC('e', 'l', 'c', 'k');

void writeBigEndian(uint8_t* out, int32_t value)
{
    // The unsigned copy gives the shifts a plain bit pattern to work on, negative values included:
    // -2 is written as FF FF FF FE.
    const auto v = static_cast<uint32_t>(value);
    out[0] = static_cast<uint8_t>(v >> 24);
    out[1] = static_cast<uint8_t>(v >> 16);
    out[2] = static_cast<uint8_t>(v >> 8);
    out[3] = static_cast<uint8_t>(v);
}

int32_t readBigEndian(const uint8_t* in)
{
    return static_cast<int32_t>((static_cast<uint32_t>(in[0]) << 24) | (static_cast<uint32_t>(in[1]) << 16) |
                                (static_cast<uint32_t>(in[2]) << 8) | static_cast<uint32_t>(in[3]));
}
} // namespace

void CEffectProcess::setConstructionContext(const ConstructionContext* context)
{
    constructionContext = context;
}

CEffectProcess::CEffectProcess() : tokenIdentifier(nextTokenIdentifier.fetch_add(1))
{
    // A process constructed without a context keeps a null group and type and a sample rate of 0,
    // which is why later code tests type before using it.
    if (constructionContext != nullptr)
    {
        group = constructionContext->group;
        type = constructionContext->type;
        sampleRate.store(constructionContext->sampleRate, std::memory_order_relaxed);
    }
    DefineChunk(kControlsChunk, "Complete Controls State", 0);
}

CEffectProcess::~CEffectProcess() = default;

int32_t CEffectProcess::AddControl(CPluginControl* control)
{
    if (control == nullptr) return 0;
    controls.emplace_back(control);
    // The size after appending is the new control's index, since indexes count from 1; 0 is left
    // to mean that no control was added.
    return static_cast<int32_t>(controls.size());
}

void CEffectProcess::DefineChunk(OSType id, const char* name, int32_t size)
{
    chunks.push_back(Chunk{id, name != nullptr ? name : "", size});
}

CPluginControl* CEffectProcess::GetControl(int32_t index) const
{
    // Index 3 reads controls[2]. Index 0 and those past the end give null, which the callers here
    // treat as no such control.
    return index >= 1 && index <= numControls() ? controls[static_cast<size_t>(index - 1)].get() : nullptr;
}

int32_t CEffectProcess::GetControlValue(int32_t index) const
{
    const CPluginControl* c = GetControl(index);
    return c != nullptr ? c->GetValue() : 0;
}

void CEffectProcess::SetControlValue(int32_t index, int32_t value)
{
    CPluginControl* c = GetControl(index);
    if (c == nullptr) return;
    c->SetValue(value);
    {
        // The lock covers only the queue and is released before the hook runs. An override of
        // forwardControlToCore may then call SetControlValue for another control without blocking
        // on this non-recursive mutex.
        std::lock_guard<std::mutex> guard(changeLock);
        plugInChanges.emplace_back(index, value);
    }
    forwardControlToCore(index);
}

void CEffectProcess::hostSetControlValue(int32_t index, int32_t value)
{
    CPluginControl* c = GetControl(index);
    if (c == nullptr) return;
    // The change is not added to plugInChanges, so the host doesn't get its own value back as a
    // change made by the plug-in.
    c->SetValue(value);
    forwardControlToCore(index);
}

int32_t CEffectProcess::takePlugInChanges(int32_t* indices, int32_t* valuesOut, int32_t capacity)
{
    std::lock_guard<std::mutex> guard(changeLock);
    const auto count = static_cast<int32_t>(plugInChanges.size());
    for (int32_t i = 0; i < count && i < capacity; ++i)
    {
        indices[i] = plugInChanges[static_cast<size_t>(i)].first;
        valuesOut[i] = plugInChanges[static_cast<size_t>(i)].second;
    }
    plugInChanges.clear();
    return count;
}

int16_t CEffectProcess::GetInputStemFormat() const
{
    // Without a type the input counts as stereo, so the answer is 2.
    return type != nullptr && type->GetInputStemFormat() == kStemFormatMono ? 1 : 2;
}

void CEffectProcess::forwardControlToCore(int32_t) {}

void CEffectProcess::doExtraIdle(int32_t)
{
    doIdle();
}

void CEffectProcess::GetViewRect(Rect16* rect)
{
    if (rect != nullptr) *rect = Rect16{0, 0, 0, 0};
}

ComponentResult CEffectProcess::getLatency(int32_t* samples)
{
    if (samples != nullptr) *samples = 0;
    return noErr;
}

OSType CEffectProcess::chunkID(int32_t n) const
{
    return n >= 0 && n < numChunks() ? chunks[static_cast<size_t>(n)].id : 0;
}

const char* CEffectProcess::chunkName(int32_t n) const
{
    return n >= 0 && n < numChunks() ? chunks[static_cast<size_t>(n)].name.c_str() : "";
}

int32_t CEffectProcess::chunkSize(OSType id) const
{
    // Computed from the current number of controls rather than the 0 given when the chunk was
    // defined: ten controls take the header plus 40 bytes.
    if (id == kControlsChunk) return kChunkHeaderSize + 4 * numControls();
    for (const Chunk& c : chunks)
        if (c.id == id) return kChunkHeaderSize + c.size;
    return 0;
}

// The library's own chunk: every control value, big-endian, in control order.
ComponentResult CEffectProcess::GetChunk(OSType id, SFicPlugInChunk* chunk)
{
    if (id != kControlsChunk || chunk == nullptr) return rtasErrUnsupported;
    chunk->fSize = chunkSize(id);
    for (int32_t i = 1; i <= numControls(); ++i)
        writeBigEndian(chunk->fData + 4 * (i - 1), GetControlValue(i));
    return noErr;
}

ComponentResult CEffectProcess::SetChunk(OSType id, SFicPlugInChunk* chunk)
{
    if (id != kControlsChunk || chunk == nullptr) return rtasErrUnsupported;
    // The count comes from the stored size, so a chunk holding three values sets the first three
    // controls and leaves the others unchanged. Values beyond the last control are ignored.
    const int32_t count = (chunk->fSize - kChunkHeaderSize) / 4;
    for (int32_t i = 1; i <= numControls() && i <= count; ++i)
        hostSetControlValue(i, readBigEndian(chunk->fData + 4 * (i - 1)));
    return noErr;
}

ComponentResult CEffectProcess::setSampleRate(int32_t rate)
{
    // Stored before the hook is called, so an override of sampleRateChanged already gets the new
    // rate from GetSampleRate.
    sampleRate.store(rate, std::memory_order_relaxed);
    return sampleRateChanged(rate);
}

RtasSignal* CEffectProcess::GetInputSignal(int32_t channel)
{
    return channel >= 0 && channel < 2 && inputs[channel].samples != nullptr ? &inputs[channel] : nullptr;
}

RtasSignal* CEffectProcess::GetOutputSignal(int32_t channel)
{
    return channel >= 0 && channel < 2 && outputs[channel].samples != nullptr ? &outputs[channel] : nullptr;
}

void CEffectProcess::setInputSignal(int32_t channel, float* samples, int32_t count)
{
    if (channel >= 0 && channel < 2) inputs[channel] = RtasSignal{samples, samples != nullptr ? count : 0};
}

void CEffectProcess::setOutputSignal(int32_t channel, float* samples)
{
    // The count starts at 0 for each new buffer. A renderBlock override can set it through
    // GetOutputSignal, and outputCount then reports it.
    if (channel >= 0 && channel < 2) outputs[channel] = RtasSignal{samples, 0};
}

void CEffectProcess::setSideChain(float* samples, int32_t count)
{
    sideChain = RtasSignal{samples, samples != nullptr ? count : 0};
    sideChainConnected = samples != nullptr;
}

int32_t CEffectProcess::render()
{
    // The bypass index is 0 until one is defined; GetControl then gives null and the block is
    // rendered as not bypassed. Otherwise a continuous value of 0.5 or more means bypassed.
    const CPluginControl* bypass = GetControl(bypassIndex);
    const bool bypassed = bypass != nullptr && bypass->ConvertControlToContinuous(bypass->GetValue()) >= 0.5;
    return renderBlock(bypassed);
}

int32_t CEffectProcess::inputCount(int32_t channel) const
{
    return channel >= 0 && channel < 2 ? inputs[channel].count : 0;
}

int32_t CEffectProcess::outputCount(int32_t channel) const
{
    return channel >= 0 && channel < 2 ? outputs[channel].count : 0;
}
