// The editor's root frame: the toolkit's CFrame, except that a mouse press anywhere in it first gives
// its window the keyboard focus, so that keys typed next reach the editor.
#pragma once

#include "platform/vstgui/CFrame.h"

class TEVFrame : public VSTGUI::CFrame
{
  public:
    TEVFrame(const VSTGUI::CRect& size, VSTGUI::VSTGUIEditorInterface* editor);

    // Focus to the frame's window, then the frame's own handling of the press.
    VSTGUI::CMouseEventResult platformOnMouseDown(VSTGUI::CPoint& where,
                                                  const VSTGUI::CButtonState& buttons) override;
};
