/*
 * Gives the platform window the keyboard focus before the base class handles a press, and skips
 * that step while no platform frame exists.
 */
#include "editor/TEVFrame.h"
#include "platform/vstgui/IPlatformFrame.h"

TEVFrame::TEVFrame(const VSTGUI::CRect& size, VSTGUI::VSTGUIEditorInterface* editor) : CFrame(size, editor) {}

VSTGUI::CMouseEventResult TEVFrame::platformOnMouseDown(VSTGUI::CPoint& where,
                                                        const VSTGUI::CButtonState& buttons)
{
    if (VSTGUI::IPlatformFrame* pf = getPlatformFrame()) pf->setKeyboardFocus();
    return CFrame::platformOnMouseDown(where, buttons);
}
