// The VST 3 view that owns a toolkit frame: the host attaches it to a native window, it runs the
// editor timer (every timerInterval ms, notify with kMsgTimer; the default calls the frame's idle)
// and passes keys and the wheel to the frame. Subclasses build the frame in open and end it in close.
// The CBaseObject reference count is the view's own (FObject) count. UI thread only.
#pragma once

#include "platform/vstgui/CBaseObject.h"
#include "platform/vstgui/VSTGUIEditorInterface.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

namespace VSTGUI
{
class CVSTGUITimer;
}

namespace Steinberg
{
namespace Vst
{

class VSTGUIEditor : public EditorView, public VSTGUI::VSTGUIEditorInterface, public VSTGUI::CBaseObject
{
  public:
    // controller: the EditController the view edits; size: its initial rectangle (none: empty).
    VSTGUIEditor(void* controller, ViewRect* size = nullptr);
    ~VSTGUIEditor() override;

    // Builds the frame in parent; false when it cannot.
    virtual bool PLUGIN_API open(void* parent, const VSTGUI::PlatformType& type = VSTGUI::kDefaultNative) = 0;
    // Ends the frame.
    virtual void PLUGIN_API close() = 0;

    // The editor timer's period in milliseconds (applies from the next attach, or at once when running).
    void setIdleRate(int32 millisec);

    // IPlugView
    tresult PLUGIN_API isPlatformTypeSupported(FIDString type) SMTG_OVERRIDE;
    tresult PLUGIN_API attached(void* parent, FIDString type) SMTG_OVERRIDE;
    tresult PLUGIN_API removed() SMTG_OVERRIDE;
    tresult PLUGIN_API onSize(ViewRect* newSize) SMTG_OVERRIDE;
    tresult PLUGIN_API onKeyDown(char16 key, int16 keyMsg, int16 modifiers) SMTG_OVERRIDE;
    tresult PLUGIN_API onKeyUp(char16 key, int16 keyMsg, int16 modifiers) SMTG_OVERRIDE;
    tresult PLUGIN_API onWheel(float distance) SMTG_OVERRIDE;

    // VSTGUIEditorInterface: gestures go to the controller through the controls' listener instead.
    void beginEdit(VSTGUI::int32) override {}
    void endEdit(VSTGUI::int32) override {}

    // CBaseObject: the editor timer's tick.
    VSTGUI::CMessageResult notify(VSTGUI::CBaseObject* sender, VSTGUI::IdStringPtr message) override;
    void remember() override { EditorView::addRef(); }
    void forget() override { EditorView::release(); }
    VSTGUI::int32 getNbReference() const override { return static_cast<VSTGUI::int32>(refCount); }

  protected:
    VSTGUI::CVSTGUITimer* timer = nullptr;
    int32 timerInterval = 100;
};

} // namespace Vst
} // namespace Steinberg
