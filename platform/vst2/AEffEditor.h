// The effect side of the VST 2.4 interface: the editor base class.
#pragma once

#include "platform/vst2/Vst2Abi.h"

class AudioEffect;

// An effect's editor as the host drives it through the editor opcodes. The base answers "no editor"
// to everything; isOpen is true while the host's window is kept. Runs on the host's user-interface
// thread.
class AEffEditor
{
  public:
    // An editor for effect (not owned: the effect owns its editor).
    explicit AEffEditor(AudioEffect* effect = nullptr) : effect(effect) {}
    virtual ~AEffEditor() = default;

    // The effect this editor belongs to.
    virtual AudioEffect* getEffect() { return effect; }
    // effEditGetRect: hands out the editor's rectangle; false (and null) without one.
    virtual bool getRect(ERect** rect)
    {
        if (rect) *rect = nullptr;
        return false;
    }
    // effEditOpen: attach to the host's native window.
    virtual bool open(void* window)
    {
        systemWindow = window;
        return false;
    }
    // effEditClose: detach from the window.
    virtual void close() { systemWindow = nullptr; }
    // Whether the host's window is kept.
    virtual bool isOpen() { return systemWindow != nullptr; }
    // effEditIdle: periodic work on the user-interface thread.
    virtual void idle() {}
    // effEditKeyDown and effEditKeyUp: true when the editor used the key.
    virtual bool onKeyDown(VstKeyCode&) { return false; }
    virtual bool onKeyUp(VstKeyCode&) { return false; }
    // Mouse wheel; true when used.
    virtual bool onWheel(float) { return false; }
    // effSetEditKnobMode: 0 circular, 1 relative circular, 2 linear; true when accepted.
    virtual bool setKnobMode(VstInt32) { return false; }

  protected:
    AudioEffect* effect;
    void* systemWindow = nullptr;
};
