// The effect's editor view: the faceplate on the root frame (main panel, drive and equaliser strips
// per channel, separator, channel label, status line, about box, program bar), laid out for the four
// combinations of the optional modules (394, 644 or 894 x 505), resized through the view's plug frame.
// Every control change goes to the controller; every parameter change comes back through
// updateParameter. A 100 ms timer blinks the bypass LEDs, shows hover hints and idles the frame.
//
// Threads: open, close, control changes and the timer run on the window's thread. updateParameter may
// come from any host thread, the audio thread included: off the window thread it only records the
// value (wait-free), and the window thread shows it on its next idle or timer tick.
#pragma once

#include "core/ParameterUpdateTarget.h"
#include "editor/PendingParameterUpdates.h"
#include "editor/TEVPresetSystemEditor3.h"

#include <array>
#include <atomic>
#include <thread>
#include <vector>

namespace VSTGUI
{
class CTextLabel;
}
class CChannelLabel;
class CInfo;
class MainPanel;
class StripEditor;
class StripEditorKelo;
class StripEditorOro;
class StripSeparator;
class TemplateController3;

class TemplateEditor : public Steinberg::Vst::TEVPresetSystemEditor3, public ParameterUpdateTarget
{
  public:
    // Hover ids in the order the timer tests them; each has one hover rectangle.
    static constexpr int kHoverCount = 17;
    // Hover id for "none": the pointer is over no hinted control.
    static constexpr int kNoHover = 58;
    static const int kHoverOrder[kHoverCount];

    // An editor of controller (a TemplateController3 for the link clearing), 394 x 505.
    explicit TemplateEditor(void* controller);
    ~TemplateEditor() override;
    // The controller's view factory (TemplateController3::installViewFactory): a new editor of controller.
    static Steinberg::IPlugView* create(Steinberg::Vst::EditController* controller);

    // Builds the window content on a new frame in parent; always true.
    bool PLUGIN_API open(void* parent, const VSTGUI::PlatformType& type) override;
    // Tears it all down.
    void PLUGIN_API close() override;

    // A control's change: the program bar's tags, then the 62 editor tags.
    void valueChanged(VSTGUI::CControl* control) override;
    // A parameter change or program-bar notice from the controller, on any thread.
    void updateParameter(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;
    // Shows the values that arrived from other threads; window thread.
    void applyPendingUpdates() override;
    // The editor timer's tick: pending values, LED blink, hover hints, frame idle.
    VSTGUI::CMessageResult notify(VSTGUI::CBaseObject* sender, VSTGUI::IdStringPtr message) override;
    // Lays the panels out for the controller's module switches (ids 5 and 6) and resizes the window.
    void updateLayout();
    // Refreshes the hover rectangles from the controls.
    void collectHoverRects();

    // The layout (0 to 3, -1 before the first) and the window width it gives.
    int getLayoutCode() const { return layoutCode; }
    int getEditorWidth() const;
    int getHoverId() const { return hoverId; }
    const VSTGUI::CRect& getHoverRect(int hoverId) const;
    MainPanel* getMainPanel() const { return mainPanel; }
    // channel 0 left, 1 right.
    StripEditorKelo* getDriveStrip(int channel) const { return driveStrip[channel]; }
    StripEditorOro* getEqStrip(int channel) const { return eqStrip[channel]; }
    StripEditorOro* getSecondEqStrip(int channel) const { return eqStrip2[channel]; }
    StripSeparator* getSeparator() const { return separator; }
    CChannelLabel* getChannelLabel() const { return channelLabel; }
    VSTGUI::CTextLabel* getStatusLabel() const { return statusLabel; }
    CInfo* getAboutBox() const { return aboutBox; }
    bool isAboutShown() const { return aboutShown != 0; }

  private:
    // Shows the values from other threads; the module switches' layout only when layOut is set, else
    // it stays pending.
    void takePending(bool layOut);
    // updateParameter's work, on the window's thread.
    void applyUpdate(int id, double value);
    // Power to the main panel and the six strips.
    void setPowerAll(int powered);
    // The controller's setParamNormalized, then its performEdit.
    void setAndPerform(int id, double value);
    // With Ctrl held on a knob, the link offset of id is cleared first.
    void clearLinkIfControl(VSTGUI::CControl* control, int id);
    void toggleAboutBox();
    void enterHover(int id, const VSTGUI::CPoint& where);
    void leaveHover(int id, const VSTGUI::CPoint& where);
    VSTGUI::CView* hoverControl(int id) const;
    // Keeps a reporting control alive until the next tick: a layout change may remove it mid-event.
    void holdUntilTick(VSTGUI::CControl* control);
    void releaseHeldControls();
    // The six channel strips (null while closed).
    std::array<StripEditor*, 6> strips() const;
    bool onWindowThread() const { return windowThread.load() == std::this_thread::get_id(); }

    TemplateController3* controller3;
    CChannelLabel* channelLabel = nullptr;
    MainPanel* mainPanel = nullptr;
    StripEditorKelo* driveStrip[2] = {};
    StripEditorOro* eqStrip[2] = {};
    StripEditorOro* eqStrip2[2] = {};
    StripSeparator* separator = nullptr;
    CInfo* aboutBox = nullptr;
    int aboutShown = 0;
    VSTGUI::CRect aboutRect;
    VSTGUI::CTextLabel* statusLabel = nullptr;
    int layoutCode = -1;
    bool layingOut = false;     // updateLayout is running: it never runs inside itself
    bool takingPending = false; // applyPendingUpdates is running: it lays out once, at its end
    bool layoutWanted = false;
    int hoverId = kNoHover;
    int previousHoverId = kNoHover;
    VSTGUI::CRect hoverRects[kHoverCount];
    int soraShown = 0;
    int secondaryShown = 0;

    std::atomic<std::thread::id> windowThread{};
    PendingParameterUpdates pending;
    std::vector<VSTGUI::CControl*> heldControls;
};
