#include "bridges/common/HostedCore.h"

#include <algorithm>
#include <cstring>

namespace tev
{

HostedCore::HostedCore()
{
    time.sampleRate = 44100.0;
    time.tempo = 120.0;
    time.timeSigNumerator = 4;
    time.timeSigDenominator = 4;
    time.flags = kVstTempoValid | kVstPpqPosValid;
}

HostedCore::~HostedCore()
{
    close();
}

AEffect* HostedCore::start(const std::string& path, audioMasterCallback callback)
{
    return library.open(path) ? library.start(callback) : nullptr;
}

AEffect* HostedCore::startBesideBridge(const void* addressInBridge, const BridgeEdition& edition,
                                       audioMasterCallback callback)
{
    return library.loadBesideBridge(addressInBridge, edition, callback);
}

void HostedCore::close()
{
    // The record is forgotten before the core closes it: nothing reaches it after effClose.
    AEffect* closing = effectRecord;
    effectRecord = nullptr;
    callCoreDispatcher(closing, effClose);
    library.close();
}

VstIntPtr HostedCore::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) const noexcept
{
    return callCoreDispatcher(effectRecord, opcode, index, value, ptr, opt);
}

void HostedCore::readText(VstInt32 opcode, VstInt32 index, char* text, size_t capacity) const noexcept
{
    if (text == nullptr || capacity == 0) return;
    const size_t keep = std::min(capacity, textScratchBytes) - 1;
    char scratch[textScratchBytes] = {};
    std::memcpy(scratch, text, strnlen(text, keep));
    dispatch(opcode, index, 0, scratch);
    scratch[textScratchBytes - 1] = '\0';
    const size_t length = strnlen(scratch, capacity - 1);
    std::memcpy(text, scratch, length);
    text[length] = '\0';
}

void HostedCore::readParameterText(VstInt32 opcode, VstInt32 index, char* text, size_t capacity) const noexcept
{
    if (text == nullptr || capacity == 0) return;
    text[0] = '\0';
    if (validIndex(index)) readText(opcode, index, text, capacity);
}

float HostedCore::getParameter(VstInt32 index) const noexcept
{
    return validIndex(index) ? callCoreGetParameter(effectRecord, index) : 0.0f;
}

void HostedCore::setParameter(VstInt32 index, float value) noexcept
{
    if (validIndex(index)) callCoreSetParameter(effectRecord, index, value);
}

float HostedCore::getParameterUnchecked(VstInt32 index) const noexcept
{
    return callCoreGetParameter(effectRecord, index);
}

void HostedCore::setParameterUnchecked(VstInt32 index, float value) noexcept
{
    callCoreSetParameter(effectRecord, index, value);
}

bool HostedCore::processReplacing(float** inputs, float** outputs, VstInt32 frames) noexcept
{
    return callCoreProcessReplacing(effectRecord, inputs, outputs, frames);
}

void HostedCore::sendEvents(CoreEventList& events) noexcept
{
    if (events.size() > 0) dispatch(effProcessEvents, 0, 0, events.events());
}

float HostedCore::usableSampleRate(float rate)
{
    return rate < 15000.0f || rate > 200000.0f ? 44100.0f : rate;
}

void HostedCore::setSampleRate(float rate)
{
    dispatch(effSetSampleRate, 0, 0, nullptr, usableSampleRate(rate));
}

void HostedCore::setBlockSize(VstInt32 size)
{
    dispatch(effSetBlockSize, size, size);
}

void HostedCore::resume()
{
    dispatch(effMainsChanged, 1, 1);
}

void HostedCore::suspend()
{
    dispatch(effMainsChanged, 0, 0);
}

void HostedCore::setTransportPlaying(bool playing)
{
    if (playing == ((time.flags & kVstTransportPlaying) != 0)) return;
    time.flags |= kVstTransportChanged;
    if (playing)
        time.flags |= kVstTransportPlaying;
    else
        time.flags &= ~kVstTransportPlaying;
}

// A core's chunk length is its own word: a blob built from it may not fit in memory.
size_t HostedCore::stateSize(CoreStateHost& host) noexcept
{
    try
    {
        return CoreStateBlob::size(host);
    }
    catch (...)
    {
        return 8;
    }
}

std::vector<uint8_t> HostedCore::writeState(CoreStateHost& host) noexcept
{
    try
    {
        return CoreStateBlob::write(host);
    }
    catch (...)
    {
        return {};
    }
}

size_t HostedCore::writeStateTo(CoreStateHost& host, uint8_t* buffer, size_t capacity) noexcept
{
    try
    {
        return CoreStateBlob::writeTo(host, buffer, capacity);
    }
    catch (...)
    {
        return 0;
    }
}

void HostedCore::readState(CoreStateHost& host, const uint8_t* data, size_t size) noexcept
{
    try
    {
        CoreStateBlob::read(host, data, size);
    }
    catch (...)
    {
    }
}

void HostedCore::sweepDisplayTexts(VstInt32 index, int32_t positions, const DisplayTextVisitor& visit)
{
    struct Own : SweepValues
    {
        HostedCore& core;
        explicit Own(HostedCore& hosted) : core(hosted) {}
        float read(VstInt32 i) override { return core.getParameter(i); }
        void write(VstInt32 i, float value) override { core.setParameter(i, value); }
    } own(*this);
    sweepDisplayTexts(index, positions, own, visit);
}

void HostedCore::sweepDisplayTexts(VstInt32 index, int32_t positions, SweepValues& values,
                                   const DisplayTextVisitor& visit)
{
    const float remembered = values.read(index);
    double value = 0.0;
    for (int32_t position = 0; position < positions; ++position)
    {
        values.write(index, static_cast<float>(value));
        char text[textScratchBytes];
        readParameterText(effGetParamDisplay, index, text, sizeof text);
        visit(position, text);
        if (positions > 1) value += 1.0 / (positions - 1);
    }
    values.write(index, remembered);
}

} // namespace tev
