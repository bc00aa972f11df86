// The effect side of the VST 2.4 interface: the 2.x extensions of the effect class.
#pragma once

#include "platform/vst2/AudioEffect.h"

// The VST 2.x effect: identity, parameter properties, pins and speaker arrangements, canDo, the
// editor's keys and knob mode, and the host requests for parameter gestures and window size. The
// base answers 0 or false to everything it is not told.
class AudioEffectX : public AudioEffect
{
  public:
    AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);

    // Routes the 2.x opcodes, then the 1.x ones through AudioEffect.
    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

    // effProcessEvents: MIDI and other events before the next block; 0 when not used.
    virtual VstInt32 processEvents(VstEvents*) { return 0; }
    // effCanBeAutomated.
    virtual bool canParameterBeAutomated(VstInt32) { return false; }
    // effGetParameterProperties: fills properties and answers true, or false without writing.
    virtual bool getParameterProperties(VstInt32, VstParameterProperties*) { return false; }
    // effGetProgramNameIndexed: the name of any program without selecting it.
    virtual bool getProgramNameIndexed(VstInt32, VstInt32, char*) { return false; }
    // effGetInputProperties, effGetOutputProperties.
    virtual bool getInputProperties(VstInt32, VstPinProperties*) { return false; }
    virtual bool getOutputProperties(VstInt32, VstPinProperties*) { return false; }
    // effSetSpeakerArrangement: true when the effect accepts the pair.
    virtual bool setSpeakerArrangement(VstSpeakerArrangement*, VstSpeakerArrangement*) { return false; }
    // Identity: names of at most 31 (effect) and 63 (vendor, product) characters.
    virtual bool getEffectName(char*) { return false; }
    virtual bool getVendorString(char*) { return false; }
    virtual bool getProductString(char*) { return false; }
    virtual VstInt32 getVendorVersion() { return 0; }
    // effCanDo: 1 yes, -1 no, 0 don't know.
    virtual VstInt32 canDo(char*) { return 0; }
    // effGetPlugCategory.
    virtual VstInt32 getPlugCategory() { return kPlugCategUnknown; }
    // effGetVstVersion.
    virtual VstInt32 getVstVersion() { return 2400; }

    // Host requests around a user's gesture on parameter index, and for a new editor size (pixels).
    virtual bool beginEdit(VstInt32 index);
    virtual bool endEdit(VstInt32 index);
    virtual bool sizeWindow(VstInt32 width, VstInt32 height);
};
