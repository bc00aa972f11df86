// The effect side of the VST 2.4 interface: the base effect class behind an AEffect record.
#pragma once

#include "platform/vst2/Vst2Abi.h"

class AEffEditor;

// A VST 2.4 effect: owns the AEffect record the host sees, routes the record's C entries (thin,
// null-checked trampolines) into these virtual operations, and sends requests to the host callback.
// The base answers 0, false or empty to everything; subclasses override what they offer. effClose
// deletes the object. Threads are the host's: the dispatcher from any thread, one call at a time by
// the VST 2.4 rule; the process entries from its audio thread.
class AudioEffect
{
  public:
    // An effect with numPrograms programs and numParams parameters that talks to audioMaster.
    AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
    // Deletes the editor, if one is still installed.
    virtual ~AudioEffect();

    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    // Every host call arrives here; answers the opcode's result.
    virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

    // effOpen, effClose (before the object is deleted).
    virtual void open() {}
    virtual void close() {}
    // effMainsChanged with 0 and non-zero.
    virtual void suspend() {}
    virtual void resume() {}
    // effSetSampleRate (Hz) and effSetBlockSize (frames): the base keeps them.
    virtual void setSampleRate(float rate) { sampleRate = rate; }
    virtual void setBlockSize(VstInt32 frames) { blockSize = frames; }

    // Audio, on the host's audio thread.
    virtual void processReplacing(float**, float**, VstInt32) {}
    virtual void processDoubleReplacing(double**, double**, VstInt32) {}

    // Parameters: value 0..1 by index, texts of at most 8 characters and a zero.
    virtual void setParameter(VstInt32, float) {}
    virtual float getParameter(VstInt32) { return 0.0f; }
    // Sets a parameter, then tells the host (audioMasterAutomate) as if the user had changed it.
    virtual void setParameterAutomated(VstInt32 index, float value);
    virtual void getParameterLabel(VstInt32, char* text) { text[0] = 0; }
    virtual void getParameterDisplay(VstInt32, char* text) { text[0] = 0; }
    virtual void getParameterName(VstInt32, char* text) { text[0] = 0; }

    // Programs: names of at most 23 characters and a zero.
    virtual VstInt32 getProgram() { return curProgram; }
    virtual void setProgram(VstInt32 program) { curProgram = program; }
    virtual void setProgramName(char*) {}
    virtual void getProgramName(char* name) { name[0] = 0; }

    // State: data receives the effect's chunk, answered by its size; setChunk reads one back.
    virtual VstInt32 getChunk(void**, bool) { return 0; }
    virtual VstInt32 setChunk(void*, VstInt32, bool) { return 0; }

    // Set-up of the record, usually from the constructor.
    void setUniqueID(VstInt32 id) { cEffect.uniqueID = id; }
    void setNumInputs(VstInt32 inputs) { cEffect.numInputs = inputs; }
    void setNumOutputs(VstInt32 outputs) { cEffect.numOutputs = outputs; }
    void setInitialDelay(VstInt32 samples) { cEffect.initialDelay = samples; }
    void canProcessReplacing(bool state = true) { setFlag(effFlagsCanReplacing, state); }
    void canDoubleReplacing(bool state = true) { setFlag(effFlagsCanDoubleReplacing, state); }
    void programsAreChunks(bool state = true) { setFlag(effFlagsProgramChunks, state); }
    // effFlagsNoSoundInStop: silence in gives silence out once the tail is done.
    void noTail(bool state = true) { setFlag(effFlagsNoSoundInStop, state); }
    // Installs editor (owned from now on, null for none) and sets or clears effFlagsHasEditor.
    void setEditor(AEffEditor* newEditor);

    // The record the host holds.
    AEffect* getAeffect() { return &cEffect; }
    AEffEditor* getEditor() { return editor; }
    float getSampleRate() const { return sampleRate; }
    VstInt32 getBlockSize() const { return blockSize; }

  protected:
    void setFlag(VstInt32 flag, bool state);
    // Sends a request to the host; 0 without a host callback.
    VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f);

    AEffect cEffect;
    audioMasterCallback audioMaster;
    AEffEditor* editor = nullptr;
    float sampleRate = 44100.0f;
    VstInt32 blockSize = 1024;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 curProgram = 0;
};
