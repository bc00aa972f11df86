/*
 * Connects the C record a VST 2 host holds to a C++ effect object. The constructor fills the
 * record with static entry functions and a pointer to the object; each entry that does work
 * recovers the object from the record, calls the matching method and keeps exceptions from
 * reaching the host. Most requests arrive through dispatcher(), which turns opcodes into method
 * calls, while audio and parameter values have entries of their own. In the other direction,
 * callHost() passes the record to the host's callback.
 */
#include "platform/vst2/AudioEffect.h"

#include "platform/vst2/AEffEditor.h"

#include <cstring>

namespace
{

// The constructor stored an AudioEffect pointer in object, so the cast back from void* must name
// that same type. A null record gives a null effect, which the entries check for.
AudioEffect* effectOf(AEffect* record)
{
    return record ? static_cast<AudioEffect*>(record->object) : nullptr;
}

// The host is C: no exception may leave an entry. One that would answers the entry's neutral value.
template <typename Result, typename Call> Result guarded(Result neutral, Call call) noexcept
{
    try
    {
        return call();
    }
    catch (...)
    {
        return neutral;
    }
}

// The same for entries without an answer: false when the call did not complete.
template <typename Call> bool completed(Call call) noexcept
{
    try
    {
        call();
        return true;
    }
    catch (...)
    {
        return false;
    }
}

// A block that failed leaves silence, not what was in the host's buffers.
template <typename Sample> void silence(AEffect* record, Sample** outputs, VstInt32 frames) noexcept
{
    // The whole block is zeroed, including samples written before the failure. Channels without a
    // buffer are skipped.
    if (!outputs || frames <= 0) return;
    for (VstInt32 channel = 0; channel < record->numOutputs; ++channel)
        if (outputs[channel])
            for (VstInt32 i = 0; i < frames; ++i)
                outputs[channel][i] = 0;
}

VstIntPtr VSTCALLBACK dispatchEntry(AEffect* record, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                    void* ptr, float opt)
{
    AudioEffect* effect = effectOf(record);
    // The result type is named because a plain 0 would deduce int and could cut a pointer-sized
    // answer short.
    return effect ? guarded<VstIntPtr>(0, [&] { return effect->dispatcher(opcode, index, value, ptr, opt); })
                  : 0;
}

// The accumulating process of VST 1 is gone from 2.4: a host that still calls it gets nothing added.
void VSTCALLBACK processEntry(AEffect*, float**, float**, VstInt32) {}

void VSTCALLBACK processReplacingEntry(AEffect* record, float** inputs, float** outputs, VstInt32 frames)
{
    AudioEffect* effect = effectOf(record);
    if (effect && !completed([&] { effect->processReplacing(inputs, outputs, frames); }))
        silence(record, outputs, frames);
}

void VSTCALLBACK processDoubleReplacingEntry(AEffect* record, double** inputs, double** outputs,
                                             VstInt32 frames)
{
    AudioEffect* effect = effectOf(record);
    if (effect && !completed([&] { effect->processDoubleReplacing(inputs, outputs, frames); }))
        silence(record, outputs, frames);
}

void VSTCALLBACK setParameterEntry(AEffect* record, VstInt32 index, float value)
{
    // The result of completed() is dropped: this entry has no answer through which to report a
    // failure.
    if (AudioEffect* effect = effectOf(record)) completed([&] { effect->setParameter(index, value); });
}

float VSTCALLBACK getParameterEntry(AEffect* record, VstInt32 index)
{
    AudioEffect* effect = effectOf(record);
    return effect ? guarded(0.0f, [&] { return effect->getParameter(index); }) : 0.0f;
}

} // namespace

AudioEffect::AudioEffect(audioMasterCallback host, VstInt32 programs, VstInt32 params)
    : audioMaster(host), numPrograms(programs), numParams(params)
{
    // Fields not set below stay zero or null, flags included, so setFlag() starts from no flags.
    std::memset(&cEffect, 0, sizeof cEffect);
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchEntry;
    cEffect.process = processEntry;
    cEffect.setParameter = setParameterEntry;
    cEffect.getParameter = getParameterEntry;
    cEffect.numPrograms = programs;
    cEffect.numParams = params;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.ioRatio = 1.0f;
    // effectOf() reads this back on each entry; without it the calls would find no effect.
    cEffect.object = this;
    cEffect.version = 1;
    cEffect.processReplacing = processReplacingEntry;
    cEffect.processDoubleReplacing = processDoubleReplacingEntry;
}

AudioEffect::~AudioEffect()
{
    // The effect owns its editor; deleting a null pointer does nothing when none was set.
    delete editor;
}

void AudioEffect::setEditor(AEffEditor* newEditor)
{
    editor = newEditor;
    // The flag follows the pointer, so passing null also withdraws the editor from what the host
    // sees.
    setFlag(effFlagsHasEditor, newEditor != nullptr);
}

void AudioEffect::setFlag(VstInt32 flag, bool state)
{
    if (state)
        cEffect.flags |= flag;
    else
        cEffect.flags &= ~flag;
}

VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // Without a host callback the answer is 0, the same as a host that does not handle the opcode.
    return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

void AudioEffect::setParameterAutomated(VstInt32 index, float value)
{
    // The value is set before the host is told, so a host that reads the parameter during the
    // callback finds the new one.
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    switch (opcode)
    {
    case effOpen:
        open();
        return 0;
    case effClose:
        close();
        // The effect must have been created with new. The record is a member and dies with it, so
        // nothing here or in the host may touch either afterwards; the answer is a constant for
        // that reason.
        delete this;
        return 1;
    case effSetProgram:
        // The check is made at full width before the cast, so a large value cannot wrap into
        // range. With 8 programs, 0 to 7 are accepted and 8 is ignored; the answer is 0 either
        // way.
        if (value >= 0 && value < numPrograms) setProgram(static_cast<VstInt32>(value));
        return 0;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
        if (ptr) setProgramName(static_cast<char*>(ptr));
        return 0;
    case effGetProgramName:
        if (ptr) getProgramName(static_cast<char*>(ptr));
        return 0;
    case effGetParamLabel:
        if (ptr) getParameterLabel(index, static_cast<char*>(ptr));
        return 0;
    case effGetParamDisplay:
        if (ptr) getParameterDisplay(index, static_cast<char*>(ptr));
        return 0;
    case effGetParamName:
        if (ptr) getParameterName(index, static_cast<char*>(ptr));
        return 0;
    case effSetSampleRate:
        setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        setBlockSize(static_cast<VstInt32>(value));
        return 0;
    case effMainsChanged:
        // Any nonzero value switches processing on, zero switches it off.
        if (value)
            resume();
        else
            suspend();
        return 0;
    case effEditGetRect:
        if (editor && ptr) return editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
        // Without an editor the host's pointer is cleared, so it does not go on to read a stale
        // rectangle.
        if (ptr) *static_cast<ERect**>(ptr) = nullptr;
        return 0;
    case effEditOpen:
        // The answer is the editor's own: the base AEffEditor keeps the window yet answers false,
        // which gives 0 here.
        return editor && editor->open(ptr) ? 1 : 0;
    case effEditClose:
        if (editor) editor->close();
        return 0;
    case effEditIdle:
        if (editor) editor->idle();
        return 0;
    case effGetChunk:
        // In VST 2 a nonzero index means the current program alone and zero the whole bank. ptr is
        // where the effect puts the address of its data, so null is refused.
        return ptr ? getChunk(static_cast<void**>(ptr), index != 0) : 0;
    case effSetChunk:
        // Here ptr is the data itself and value its size in bytes. Null is passed on, so
        // setChunk() has to deal with it.
        return setChunk(ptr, static_cast<VstInt32>(value), index != 0);
    default:
        // 0 is how VST 2 says that an opcode is not handled.
        return 0;
    }
}
