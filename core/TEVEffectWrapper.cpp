/*
 * Joins a VST 2.4 host, the edit controller and the audio processor in one object and routes
 * parameter values between them. Host changes enter through setParameter, editor changes through
 * setParamNormalized; both go to the controller first and then into parameterQueue. The process
 * calls empty that queue into the processor before they touch audio, so changes take effect at a
 * block's start. Editor changes are also reported to the host, with beginEdit and endEdit marking
 * the gesture around them. The stereo flags set by setSpeakerArrangement choose between the mono
 * and stereo processing paths.
 */
#include "core/TEVEffectWrapper.h"

#include "params/ParameterTable.h"
#include "core/TEVEditorWrapper.h"
#include "platform/vst2/AEffEditor.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <new>
#include <cstdio>
#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

#ifndef TEV_VENDOR_STRING
#define TEV_VENDOR_STRING "www.example.com"
#endif

namespace
{

constexpr int kMaxParameterText = 8;            // characters, before the terminating zero
constexpr VstInt32 kDisplayMarker = 0x44414531; // 'DAE1': a value to show follows in the buffer

// Copies a UTF-16 text as 8-bit text (characters above 255 as '?'), at most limit characters and a zero.
void toAnsi(const TChar* text, char* out, int limit)
{
    int i = 0;
    // A null text is caught by the loop condition and gives an empty string. out needs limit + 1
    // bytes: with limit 8, a longer text fills out[0] to out[7] and the zero lands in out[8].
    for (; text && text[i] && i < limit; ++i)
        out[i] = text[i] < 256 ? static_cast<char>(text[i]) : '?';
    out[i] = 0;
}

// size counts the terminating zero and must be at least 1, since size - 1 would wrap around at 0.
// With size 3, at most two characters are copied and the zero goes no further than out[2].
void copyText(char* out, const char* text, size_t size)
{
    const size_t length = strnlen(text, size - 1);
    std::memcpy(out, text, length);
    out[length] = 0;
}

// A host parameter's value as both the controller and the processor take it: held to 0..1. False
// for NaN, which neither takes.
bool hostParameterValue(float& value)
{
    // Tested first because NaN compares false with both bounds and would come out of the clamp
    // unchanged.
    if (std::isnan(value)) return false;
    value = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    return true;
}

bool fillPin(VstInt32 index, VstPinProperties* properties, const char* direction)
{
    if (!properties || index < 0 || index >= 2) return false;
    std::snprintf(properties->label, sizeof properties->label, "TEV Oro %1d %s", index + 1, direction);
    properties->flags = kVstPinIsActive | kVstPinIsStereo;
    return true;
}

} // namespace

TEVEffectWrapper::TEVEffectWrapper(audioMasterCallback host) : AudioEffectX(host, 1, kNumParameters)
{
    // -1 stands for no partner because 0 is a valid parameter id. The entries need it from the
    // start, as endEdit reads them even when no beginEdit came before.
    std::fill(std::begin(gesturePartner), std::end(gesturePartner), -1);
    setUniqueID(vstFourCC('T', 'O', 'r', 'o'));
    programsAreChunks(true);
    canProcessReplacing(true);
    // Virtual calls made during this start-up already reach this class's overrides, since its
    // constructor body is running. Selecting the program therefore ends up in performEdit below,
    // which fills parameterQueue.
    TemplateController3::initialize(nullptr);
    setNumInputs(2);
    setNumOutputs(2);
    setInitialDelay(latency());
    noTail(true);
    canDoubleReplacing(true);
    // The start-up selection queued the program; the processor keeps its own defaults instead.
    parameterQueue.clear();
    // The editor adapter (setEditor sets effFlagsHasEditor); without one the effect has no editor.
    setEditor(new (std::nothrow) TEVEditorWrapper(this, static_cast<Steinberg::Vst::IEditController*>(this),
                                                  static_cast<TemplateProcessor*>(this)));
}

TEVEffectWrapper::~TEVEffectWrapper()
{
    // The editor was given pointers to the controller and processor parts of this object, so it
    // has to go while those are still whole. Clearing the stored pointer keeps later destruction
    // steps from meeting the deleted editor.
    delete editor;
    setEditor(nullptr);
}

void TEVEffectWrapper::resume()
{
    TemplateProcessor::setSampleRate(getSampleRate());
}

void TEVEffectWrapper::setSampleRate(float rate)
{
    AudioEffectX::setSampleRate(rate);
    TemplateProcessor::setSampleRate(rate);
    // Read only after the processor has taken the new rate, so that the delay told to the host
    // belongs to that rate.
    setInitialDelay(latency());
    noTail(true);
}

Parameter* TEVEffectWrapper::registeredParameter(VstInt32 index)
{
    // The SDK's container throws outside its range.
    return index >= 0 && index < parameters.getParameterCount() ? parameters.getParameterByIndex(index)
                                                                : nullptr;
}

void TEVEffectWrapper::drainParameterQueue() noexcept
{
    // The qualified call goes straight to the processor. A plain setParameter would be this
    // class's override, which writes to the very queue being drained.
    parameterQueue.drain([this](int index, float value) { TemplateProcessor::setParameter(index, value); });
}

void TEVEffectWrapper::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames)
{
    // Comes before the buffer checks, so a call with no buffers or zero frames still delivers the
    // waiting changes to the processor.
    drainParameterQueue();
    if (!inputs || !outputs || !inputs[0] || !outputs[0] || sampleFrames <= 0) return;
    if (outputStereo)
    {
        // With one input and two outputs inputs[1] may be null, so it is checked only for a stereo
        // input; the second output is needed either way.
        if ((inputStereo && !inputs[1]) || !outputs[1]) return;
        processStereo(inputs, outputs, sampleFrames);
    }
    else
    {
        processMono(inputs, outputs, sampleFrames);
    }
}

void TEVEffectWrapper::processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames)
{
    // Same order and checks as in processReplacing; the two must stay in step.
    drainParameterQueue();
    if (!inputs || !outputs || !inputs[0] || !outputs[0] || sampleFrames <= 0) return;
    if (outputStereo)
    {
        if ((inputStereo && !inputs[1]) || !outputs[1]) return;
        processStereoDouble(inputs, outputs, sampleFrames);
    }
    else
    {
        processMonoDouble(inputs, outputs, sampleFrames);
    }
}

void TEVEffectWrapper::setParameter(VstInt32 index, float value)
{
    // The processor works with the value the host reads back: a host parameter's value is held to
    // 0..1 before either side takes it, and NaN changes neither.
    if (index >= 0 && index < kNumParameters && !hostParameterValue(value)) return;
    // Indices from kNumParameters up arrive unclamped, because setParamNormalized forwards its own
    // ids, such as 1002, through this method. No automate call is made here, unlike for an editor
    // change.
    TemplateController3::setHostValue(static_cast<ParamID>(index), value);
    parameterQueue.write(index, value);
}

float TEVEffectWrapper::getParameter(VstInt32 index)
{
    // A negative index is refused before the cast, which would turn it into a very large id.
    if (index < 0 || !getParameterObject(static_cast<ParamID>(index))) return 0.0f;
    return static_cast<float>(getParamNormalized(static_cast<ParamID>(index)));
}

VstInt32 TEVEffectWrapper::getProgram()
{
    return 0;
}

void TEVEffectWrapper::setProgram(VstInt32) {}

void TEVEffectWrapper::setProgramName(char* name)
{
    TEVPresetSystemController3::setProgramName(name);
    // The name is stored before the notice goes out, so an editor that reads it in response gets
    // the new one. Being above the host parameters, 1002 takes the setParameter branch and is not
    // reported as automation.
    setParamNormalized(1002, 0.0);
}

void TEVEffectWrapper::getProgramName(char* name)
{
    TEVPresetSystemController3::getProgramName(name);
}

void TEVEffectWrapper::getParameterLabel(VstInt32, char* text)
{
    copyText(text, "  ", 3);
}

void TEVEffectWrapper::getParameterDisplay(VstInt32 index, char* text)
{
    VstInt32 marker;
    // text is input as well as output, so the marker must be read before anything is written. It
    // needs 4 readable bytes, and 8 when the marker matches, because the float follows it. memcpy
    // avoids assuming that a char buffer is aligned for either type.
    std::memcpy(&marker, text, sizeof marker);
    Parameter* parameter = index >= 0 ? getParameterObject(static_cast<ParamID>(index)) : nullptr;
    if (index >= kNumParameters || !parameter)
    {
        text[0] = 0;
        return;
    }
    double value;
    if (marker == kDisplayMarker)
    {
        float shown;
        std::memcpy(&shown, text + sizeof marker, sizeof shown);
        // The value comes from the caller's buffer and gets the same limits as a stored one: 1.5
        // is shown as 1.0, -0.2 as 0.0, and NaN as 0.0.
        value = std::isnan(shown) ? 0.0 : (shown < 0.0f ? 0.0 : (shown > 1.0f ? 1.0 : shown));
    }
    else
    {
        value = getParamNormalized(static_cast<ParamID>(index));
    }
    String128 display{};
    parameter->toString(value, display);
    toAnsi(display, text, kMaxParameterText);
}

void TEVEffectWrapper::getParameterName(VstInt32 index, char* text)
{
    // Looked up by registration position, whereas getParameter and getParameterDisplay look up by
    // id. Names and values match only while the host parameters are registered in id order.
    Parameter* parameter = registeredParameter(index);
    toAnsi(parameter ? parameter->getInfo().title : nullptr, text, kMaxParameterText);
}

VstInt32 TEVEffectWrapper::getChunk(void** data, bool isPreset)
{
    return TEVPresetSystemController3::getChunk(data, isPreset);
}

VstInt32 TEVEffectWrapper::setChunk(void* data, VstInt32 byteSize, bool isPreset)
{
    if (!data || !programTable) return -1;
    return TEVPresetSystemController3::setChunk(data, byteSize, isPreset);
}

bool TEVEffectWrapper::canParameterBeAutomated(VstInt32 index)
{
    Parameter* parameter = registeredParameter(index);
    return parameter && (parameter->getInfo().flags & ParameterInfo::kCanAutomate) != 0;
}

bool TEVEffectWrapper::getParameterProperties(VstInt32 index, VstParameterProperties* properties)
{
    if (!properties || index < 0 || index >= kNumParameters) return false;
    // Hosts step switches, the channel selection and the high-pass by position, gains by 1 dB with
    // 0.1 dB fine steps; the band frequencies get no steps.
    using ParameterTable::ParameterClass;
    const ParameterTable::ParameterSpec& parameter = ParameterTable::kParameters[index];
    const int steps = ParameterTable::stepCount(index);
    float step;
    float smallStep;
    float largeStep;
    VstInt32 flags = kVstParameterUsesFloatStep;
    // Checked before the parameter's kind, so anything with a single step becomes a switch whose
    // one step spans the whole 0..1 range.
    if (steps == 1)
    {
        step = smallStep = largeStep = 1.0f;
        flags |= kVstParameterIsSwitch;
    }
    else if (parameter.kind == ParameterClass::Channel ||
             parameter.control == ParameterTable::Control::HighPass)
    {
        // One step is one position of the normalised range; 4 steps, for example, would give 0.25.
        step = smallStep = largeStep = static_cast<float>(1.0 / steps);
    }
    else if (parameter.kind == ParameterClass::Gain || parameter.kind == ParameterClass::Drive)
    {
        // One position is 0.1 dB, so ten make the normal step. With 200 steps, for example, the
        // normal step would be 0.05 and the fine one 0.005.
        step = largeStep = static_cast<float>(10.0 / steps);
        smallStep = static_cast<float>(1.0 / steps);
    }
    else
    {
        return false; // the stepped band frequencies
    }
    properties->stepFloat = step;
    properties->smallStepFloat = smallStep;
    properties->largeStepFloat = largeStep;
    properties->flags = flags;
    // Sized for the longest text getParameterName writes, kMaxParameterText characters and the
    // zero. copyText then shortens it to each label field.
    char name[kMaxParameterText + 1];
    getParameterName(index, name);
    copyText(properties->label, name, sizeof properties->label);
    copyText(properties->shortLabel, name, sizeof properties->shortLabel);
    return true;
}

bool TEVEffectWrapper::getProgramNameIndexed(VstInt32, VstInt32 index, char* text)
{
    if (index < 0 || index >= kNumPrograms || !programTable) return false;
    // The whole fixed-size name field is copied, not just the characters in use, so text must have
    // room for ProgramRecord::kNameSize bytes.
    TEVPresetSystemController3::getProgramNameIndexed(text, index);
    return true;
}

bool TEVEffectWrapper::getInputProperties(VstInt32 index, VstPinProperties* properties)
{
    return fillPin(index, properties, "In");
}

bool TEVEffectWrapper::getOutputProperties(VstInt32 index, VstPinProperties* properties)
{
    return fillPin(index, properties, "Out");
}

bool TEVEffectWrapper::setSpeakerArrangement(VstSpeakerArrangement* input, VstSpeakerArrangement* output)
{
    if (!input || !output) return false;
    const VstInt32 in = input->numChannels;
    const VstInt32 out = output->numChannels;
    const bool accepted = (in == 1 && out == 1) || (in == 1 && out == 2) || (in == 2 && out == 2);
    // These flags steer the process calls. 1 in and 2 out gives false and true; 2 in and 1 out is
    // refused, so both become true and processing falls back to stereo. A null arrangement returns
    // earlier and leaves them as they were.
    inputStereo = !accepted || in == 2;
    outputStereo = !accepted || out == 2;
    return accepted;
}

bool TEVEffectWrapper::getEffectName(char* name)
{
    copyText(name, "TEV Oro", 32);
    return true;
}

bool TEVEffectWrapper::getVendorString(char* text)
{
    copyText(text, TEV_VENDOR_STRING, 64);
    return true;
}

bool TEVEffectWrapper::getProductString(char* text)
{
    copyText(text, "TEV Oro", 64);
    return true;
}

VstInt32 TEVEffectWrapper::getVendorVersion()
{
    return kVendorVersion;
}

VstInt32 TEVEffectWrapper::canDo(char* text)
{
    static const char* const kCanDo[] = {"offline", "1in1out", "1in2out", "2in2out", "plugAsChannelInsert"};
    // Only exact matches count. In VST 2 the 0 returned otherwise means "don't know", not a firm
    // no, which would be -1.
    for (const char* capability : kCanDo)
        if (std::strcmp(text, capability) == 0) return 1;
    return 0;
}

VstInt32 TEVEffectWrapper::getPlugCategory()
{
    return kPlugCategMastering;
}

void TEVEffectWrapper::sendGesture(ParamID id, bool begin)
{
    // The host knows only its own parameters, so other ids skip this part and can reach only the
    // component handler. The qualified calls avoid this class's beginEdit and endEdit, which call
    // back into this method.
    if (id < static_cast<ParamID>(kNumParameters))
    {
        if (begin)
            AudioEffectX::beginEdit(static_cast<VstInt32>(id));
        else
            AudioEffectX::endEdit(static_cast<VstInt32>(id));
    }
    if (!getComponentHandler()) return;
    if (begin)
        EditControllerEx1::beginEdit(id);
    else
        EditControllerEx1::endEdit(id);
}

// A host writing touch automation records a parameter only inside a gesture on it: the linked
// partner, which the edit moves and reports too, gets a gesture of its own, ended with the first.
tresult TEVEffectWrapper::beginEdit(ParamID id)
{
    sendGesture(id, true);
    if (id >= static_cast<ParamID>(kNumParameters)) return kResultOk;
    // The partner is remembered for the whole gesture, so endEdit closes the one that was opened
    // even if the link changes in between. If 3 were linked to 32, the host would see begin 3,
    // begin 32, end 32, end 3.
    const int partner = linkedPartnerOf(id);
    gesturePartner[id] = partner;
    if (partner >= 0) sendGesture(static_cast<ParamID>(partner), true);
    return kResultOk;
}

tresult TEVEffectWrapper::endEdit(ParamID id)
{
    // The range check protects the array index. Resetting the entry keeps a repeated endEdit from
    // ending the partner's gesture twice.
    if (id < static_cast<ParamID>(kNumParameters) && gesturePartner[id] >= 0)
    {
        sendGesture(static_cast<ParamID>(gesturePartner[id]), false);
        gesturePartner[id] = -1;
    }
    sendGesture(id, false);
    return kResultOk;
}

tresult TEVEffectWrapper::performEdit(ParamID id, ParamValue value)
{
    if (id < static_cast<ParamID>(kNumParameters))
    {
        float held = static_cast<float>(value);
        if (!hostParameterValue(held)) return kResultOk;
        value = held;
    }
    // The id decides how far a value travels: host parameters are queued and reported, the
    // remaining queue slots are only queued, and higher ids do nothing. The parameter object is
    // not updated here; that is setParamNormalized's work.
    if (id < static_cast<ParamID>(ParameterQueue::kNumSlots))
        parameterQueue.write(static_cast<int>(id), static_cast<float>(value));
    if (id < static_cast<ParamID>(kNumParameters))
        callHost(audioMasterAutomate, static_cast<VstInt32>(id), 0, nullptr, static_cast<float>(value));
    return kResultOk;
}

void TEVEffectWrapper::passUnchangedPartner(ParamID id, ParamValue value)
{
    // Feeds the queue only, with no report to the host, and passes the value on without clamping
    // it.
    if (id < static_cast<ParamID>(ParameterQueue::kNumSlots))
        parameterQueue.write(static_cast<int>(id), static_cast<float>(value));
}

void TEVEffectWrapper::selectProgram(int32 index)
{
    TemplateController3::selectProgram(index);
    // Sent after the program's values have been pushed. The qualified calls bypass the overrides
    // above, so no linked partner and no component handler is involved.
    AudioEffectX::beginEdit(0);
    AudioEffectX::endEdit(0);
}

tresult PLUGIN_API TEVEffectWrapper::setParamNormalized(ParamID id, ParamValue value)
{
    // Only the host's parameters are automation: the latency and the program-bar notices are ours.
    float held = static_cast<float>(value);
    if (id >= static_cast<ParamID>(kNumParameters))
    {
        setParameter(static_cast<VstInt32>(id), held);
        return kResultOk;
    }
    // NaN is dropped but still answered with kResultOk, so the result does not tell the caller
    // whether anything was stored.
    if (!hostParameterValue(held)) return kResultOk;
    // The user's change: stored and mirrored to a linked partner (which is queued and reported),
    // queued, then reported. Reported last, so that a host answering at once with the value it keeps
    // (rounded, say) has the last word.
    TemplateController3::setParamNormalized(id, held);
    parameterQueue.write(static_cast<int>(id), held);
    callHost(audioMasterAutomate, static_cast<VstInt32>(id), 0, nullptr, held);
    return kResultOk;
}
