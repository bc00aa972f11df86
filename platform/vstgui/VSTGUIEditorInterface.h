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
    virtual CFrame* getFrame() const { return frame; }

  protected:
    CFrame* frame = nullptr;
};

} // namespace VSTGUI
