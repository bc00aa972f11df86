// The effect's VST 2.4 editor, built on the controller's VST 3 view: it asks the controller for the
// view ("editor"), attaches it to the host's window, and plays the view's IPlugFrame, resizing the
// host's window and telling the host when the view's size changes. Its idle also brings a changed
// latency to the controller (parameter 59) and pumps the toolkit's window events and timers.
// Lives as long as the effect object; all of it runs on the host's user-interface thread.
#pragma once

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "platform/vst2/AEffEditor.h"

class TemplateProcessor;

class TEVEditorWrapper : public AEffEditor, public Steinberg::IPlugFrame
{
  public:
    // The size getRect answers while neither the view nor a resize has told one (the editor's
    // narrowest layout), and the largest side an ERect carries.
    static constexpr int kDefaultWidth = 394;
    static constexpr int kDefaultHeight = 505;
    static constexpr int kMaxSide = 32767;

    // An adapter for effect, whose controller makes the view (one reference is held) and whose
    // processor reports latency changes; either may be null.
    TEVEditorWrapper(AudioEffect* effect, Steinberg::Vst::IEditController* controller,
                     TemplateProcessor* processor);
    // Closes the view and gives the controller's reference back.
    ~TEVEditorWrapper() override;

    // effEditGetRect: the size the view last asked for, else its own, else the default, from (0, 0).
    // Always a valid rectangle: the effect claims an editor, and hosts read it unchecked.
    bool getRect(ERect** rect) override;
    // effEditOpen: attaches the view to the host's window.
    bool open(void* window) override;
    // effEditClose: removes and releases the view.
    void close() override;
    // effEditIdle: the latency report, then window events, repaints and timers; the eighth idle
    // after a size request asks for the size once more.
    void idle() override;
    // effEditKeyDown / effEditKeyUp: true when the view used the key.
    bool onKeyDown(VstKeyCode& keyCode) override;
    bool onKeyUp(VstKeyCode& keyCode) override;
    bool onWheel(float distance) override;
    // effSetEditKnobMode: 0 circular, 1 relative circular, 2 linear, passed to the controller.
    bool setKnobMode(VstInt32 mode) override;

    // IPlugFrame: the view asks for a new size.
    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* view,
                                             Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    // The adapter's life is the effect object's: the count is not kept.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::IPlugView* getView() const { return view; }

  private:
    // Creates the view when there is none (and caches its size when not yet known).
    void ensureView();

    Steinberg::Vst::IEditController* controller;
    Steinberg::IPlugView* view = nullptr;
    bool viewAttached = false; // the view's attach succeeded and no close followed
    ERect rect{};
    void* parentWindow = nullptr;
    int width = -1;
    int height = -1;
    // Idles left before the size last asked for is asked once more (0: none). Ardour reads and
    // clears its resize flag on another thread without a lock and can lose a request under load;
    // the same size again a little later changes nothing where the first request arrived.
    int resendIn = 0;
    static constexpr int kResendIdles = 8;
    TemplateProcessor* processor;
};
