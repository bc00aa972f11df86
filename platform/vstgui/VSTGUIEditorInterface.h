// What a frame knows of the editor that made it.
#pragma once

#include "platform/vstgui/VSTGUITypes.h"

namespace VSTGUI
{

class CFrame;

class VSTGUIEditorInterface
{
  public:
    virtual ~VSTGUIEditorInterface() = default;
    // Gestures of the control with tag index (hosts are told by the controls' listeners instead).
    virtual void beginEdit(int32 /*index*/) {}
    virtual void endEdit(int32 /*index*/) {}
    // Knob mode: 0 circular, 1 relative circular, 2 linear.
    virtual int32 getKnobMode() const { return 2; }
    virtual CFrame* getFrame() const { return frame; }

  protected:
    CFrame* frame = nullptr;
};

} // namespace VSTGUI
