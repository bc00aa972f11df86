/*
 * Builds the plug-in's window and keeps it in step with the edit controller in both directions. A
 * control's change enters at valueChanged and goes to the controller through setAndPerform.
 * Changes from the controller arrive at updateParameter, which applies them directly on the window
 * thread and otherwise queues them for the timer tick in notify. Both routes end in applyUpdate,
 * which hands the value to the main panel and the strips. updateLayout derives the arrangement
 * from two module switches and can be re-entered through the values it applies or the host's
 * answer to a resize, so layoutCode, layingOut and takingPending decide whether a call runs,
 * returns or is postponed.
 */
#include "editor/TemplateEditor.h"
#include "params/ParameterTable.h"
#include "core/TemplateController3.h"
#include "editor/CAnimCoaxOroKnob.h"
#include "editor/CBlinkLEDButton.h"
#include "editor/CPoweredResizeButton.h"
#include "editor/CChannelLabel.h"
#include "editor/CInfo.h"
#include "editor/CTEVBitmap.h"
#include "editor/CTEVTextEdit.h"
#include "editor/CTVKickButton2.h"
#include "editor/EditorLayout.h"
#include "editor/ImageIds.h"
#include "editor/ViewHelpers.h"
#include "editor/MainPanel.h"
#include "editor/StripEditorKelo.h"
#include "editor/StripEditorOro.h"
#include "editor/StripSeparator.h"
#include "editor/TEVFrame.h"
#include "platform/vstgui/CTextLabel.h"
#include "platform/vstgui/CVSTGUITimer.h"
#include "platform/vstgui/CViewContainer.h"

#include <algorithm>
#include <cstring>

using namespace VSTGUI;
using ViewHelpers::switchState;
using ViewHelpers::toCRect;
using namespace Steinberg;
namespace L = EditorLayout;
namespace P = ParameterTable;

namespace
{
constexpr int kTimerMs = 100;
const char* const kVendorText = TEV_VENDOR_STRING; // from the build's settings

// Band frequency ids: sent by the band knob of the matching gain id (two above).
bool isBandFrequency(int id)
{
    // The range check must come before the lookup: valueChanged passes tags up to kBypassBoth, and
    // not all of them index kParameters.
    if (!P::isHostParameter(id)) return false;
    const P::Control c = P::kParameters[id].control;
    return c == P::Control::LowFrequency || c == P::Control::MidFrequency || c == P::Control::HighFrequency;
}

bool isBandGain(int id)
{
    if (!P::isHostParameter(id)) return false;
    const P::Control c = P::kParameters[id].control;
    return c == P::Control::LowGain || c == P::Control::MidGain || c == P::Control::HighGain;
}

} // namespace

// Position i here belongs to hoverRects[i], and where rectangles overlap the earlier entry wins.
// The list must keep exactly kHoverCount entries, since missing ones would silently become id 0.
const int TemplateEditor::kHoverOrder[kHoverCount] = {
    P::kInfo,    kSaveBank, kDefaultBank, kLoadBank,    kSavePreset, kDefaultPreset,
    kLoadPreset, kRocker,   kStoreMemoA,  kRecallMemoA, kStoreMemoB, kRecallMemoB,
    kManual,     P::k2x,    P::kSora,     P::kBpsCh1,   P::kBpsCh2};

// The untyped pointer must have been made from an EditController*, because the static_cast turns
// it back into exactly that type. For any other kind of controller controller3 is null, and
// clearing link offsets does nothing.
TemplateEditor::TemplateEditor(void* controller)
    : TEVPresetSystemEditor3(controller),
      controller3(dynamic_cast<TemplateController3*>(static_cast<Vst::EditController*>(controller)))
{
    ViewRect r(0, 0, L::kEditorWidth[0], L::kEditorHeight);
    setRect(r);
    // Equal minimum and maximum make the size fixed; updateLayout moves both together when the
    // width changes.
    minimumSize = maximumSize = CPoint(L::kEditorWidth[0], L::kEditorHeight);
    setIdleRate(kTimerMs);
}

Steinberg::IPlugView* TemplateEditor::create(Vst::EditController* controller)
{
    // The parameter's static type matters: the pointer becomes a void* here and the constructor
    // casts it back to EditController*.
    return new TemplateEditor(controller);
}

TemplateEditor::~TemplateEditor()
{
    // Also correct after an earlier close, which left the panel pointers and the frame null.
    close();
}

int TemplateEditor::getEditorWidth() const
{
    // Before the first layout the code is -1, which must not index the table, so the narrowest
    // layout's width is given.
    return L::kEditorWidth[layoutCode < 0 ? 0 : layoutCode];
}

const CRect& TemplateEditor::getHoverRect(int id) const
{
    for (int i = 0; i < kHoverCount; ++i)
        if (kHoverOrder[i] == id) return hoverRects[i];
    // Static because a reference to it is returned for an id that is not in the hover list.
    static const CRect none;
    return none;
}

bool PLUGIN_API TemplateEditor::open(void* parent, const PlatformType& type)
{
    // A second open without a close first ends the first window.
    if (frame) close();
    // From here on updateParameter applies values directly on this thread and queues those from
    // others.
    windowThread.store(std::this_thread::get_id());
    // Drops what was queued while no window was open; the loop at the end of this method asks for
    // every host parameter again.
    pending.clear();
    // Every image now: a layout change during automation must not stall the host decoding them.
    CTEVBitmap::decodeAllImages();

    frame = new TEVFrame(CRect(0, 0, L::kEditorWidth[0], L::kEditorHeight), this);
    frame->setBackgroundColor(CColor(127, 127, 127, 255));
    auto* background = new CTEVBitmap(ImageId::kEditorBackground);
    frame->setBackground(background);
    // Gives up the reference from creation; the frame holds its own.
    background->forget();
    frame->open(parent, type);

    auto* label = new CTEVBitmap(ImageId::kChannelLabel);
    // The number of rows follows from the bitmap's height, so image and kRowHeight must fit each
    // other.
    const int rows = static_cast<int>(label->getHeight() / L::ChannelLabel::kRowHeight);
    channelLabel = new CChannelLabel(toCRect(L::ChannelLabel::kInitialRect), this, P::kMS, rows,
                                     L::ChannelLabel::kRowHeight, label);
    label->forget();
    channelLabel->setValue(0.f);
    frame->addView(channelLabel);

    // All six strips exist in every layout. They are only created here; updateLayout attaches
    // those the current layout places, and the hidden ones still receive parameter values.
    driveStrip[0] = new StripEditorKelo(this, P::kDriveL);
    eqStrip[0] = new StripEditorOro(this, P::kProcL);
    driveStrip[1] = new StripEditorKelo(this, P::kDriveR);
    eqStrip[1] = new StripEditorOro(this, P::kProcR);
    eqStrip2[0] = new StripEditorOro(this, P::kProcL2);
    eqStrip2[1] = new StripEditorOro(this, P::kProcR2);

    buildPresetBar(frame);
    if (nameField) nameField->setEditOffset(CPoint(0, 0));

    statusLabel = new CTextLabel(toCRect(L::ProgramBar::kStatusLine), kVendorText);
    statusLabel->setFont(kNormalFontSmall);
    statusLabel->setFontColor(CColor(223, 222, 223, 255));
    statusLabel->setBackColor(CColor(255, 255, 255, 0));
    statusLabel->setFrameColor(CColor(255, 255, 255, 0));
    frame->addView(statusLabel);

    mainPanel = new MainPanel(this);
    separator = new StripSeparator(this);

    aboutRect = CRect(0, 0, L::kEditorWidth[0], L::kEditorHeight);
    // The box is not added to the frame yet, so the editor owns it. Ownership passes to the frame
    // while the box is shown, and aboutShown records which of the two holds it.
    aboutBox = new CInfo(aboutRect, this);
    aboutShown = 0;

    // The first layout shows every value.
    layoutCode = -1;
    // No real layout code equals -1, so this call cannot take the early return for an unchanged
    // layout.
    updateLayout();
    // Must follow updateLayout, which applies the switch values and thereby leaves a switch's id
    // in previousHoverId.
    previousHoverId = kNoHover;
    hoverId = kNoHover;
    // The controller sends changes only once the view is attached, after open: whatever changed since
    // the values above were read is shown at the first idle.
    for (int id = 0; id < P::kNumHostParameters; ++id)
        pending.post(id, 0.0);
    return true;
}

void PLUGIN_API TemplateEditor::close()
{
    // A default id equals no running thread's, so updates arriving during the teardown are queued
    // instead of reaching panels that are being deleted.
    windowThread.store(std::thread::id());
    // The label was added to the frame, which destroys it when it closes; only the pointer is
    // dropped here. The same holds for statusLabel below.
    channelLabel = nullptr;
    // A panel's destructor detaches it.
    delete mainPanel;
    mainPanel = nullptr;
    for (StripEditor* s : strips())
        delete s;
    driveStrip[0] = driveStrip[1] = nullptr;
    eqStrip[0] = eqStrip[1] = eqStrip2[0] = eqStrip2[1] = nullptr;
    statusLabel = nullptr;
    dropPresetBar();
    delete separator;
    separator = nullptr;
    // Only a hidden box is released here. A shown one belongs to the frame, and releasing it here
    // as well would free it twice.
    if (aboutBox && !aboutShown) aboutBox->forget();
    aboutBox = nullptr;
    aboutShown = 0;
    releaseHeldControls();
    if (frame)
    {
        // The member is cleared before the close, so a call that comes back in meanwhile finds no
        // frame, and notify, takePending and updateLayout return early.
        CFrame* f = frame;
        frame = nullptr;
        f->close();
    }
    layoutCode = -1;
    CTEVBitmap::forgetDecodedImages();
}

void TemplateEditor::valueChanged(CControl* control)
{
    // The base class sees each change first, including tags outside the editor's own range, which
    // are dropped just below.
    TEVPresetSystemEditor3::valueChanged(control);
    if (!control) return;
    const int tag = control->getTag();
    if (tag < 0 || tag > P::kBypassBoth) return;
    holdUntilTick(control);
    const double v = control->getValue();

    if (tag == P::kPower)
    {
        setAndPerform(tag, v);
        setPowerAll(switchState(v));
    }
    else if (tag == P::kMS)
    {
        setAndPerform(tag, v);
        if (channelLabel)
        {
            channelLabel->setValue(static_cast<float>(v));
            channelLabel->setDirty(true);
        }
        if (mainPanel) mainPanel->setParameter(tag, v);
    }
    else if (tag == P::kSora || tag == P::k2x)
    {
        // The order matters: updateLayout reads the switches from the controller, so the new value
        // has to be there first.
        setAndPerform(tag, v);
        updateLayout();
    }
    else if (tag >= P::kDriveL && tag <= P::kOutputR)
    {
        clearLinkIfControl(control, tag);
        setAndPerform(tag, v);
    }
    else if (isBandFrequency(tag) || tag == kNoHover || tag == P::kLatency)
    {
        // Frequencies come with the knob of their gain; 58 and 59 are no editor controls.
    }
    else if (isBandGain(tag))
    {
        auto* knob = dynamic_cast<CAnimCoaxOroKnob*>(control);
        const bool outer = knob && knob->outerActive;
        // One coaxial knob serves two parameters and carries the tag of the gain. With the outer
        // ring active the id moves down by the gain-to-frequency distance, so kLGainL becomes
        // kLFreqL, and the value comes from the outer ring. The distance is taken from one pair
        // and used for all, so every band and channel must keep the same spacing.
        const int id = outer ? tag - (P::kLGainL - P::kLFreqL) : tag;
        const double x = outer ? knob->getOuterValue() : v;
        clearLinkIfControl(control, id);
        setAndPerform(id, x);
    }
    else if (tag == P::kInfo)
    {
        toggleAboutBox();
    }
    else if (tag == P::kBypassBoth)
    {
        // The combined button has no parameter of its own to send; it writes its value to both
        // channel bypasses.
        setAndPerform(P::kBpsCh1, v);
        setAndPerform(P::kBpsCh2, v);
    }
    else
    {
        setAndPerform(tag, v);
    }
}

void TemplateEditor::setAndPerform(int id, double value)
{
    Vst::EditController* c = getController();
    if (!c) return;
    // The first call stores the value in the controller, where getParamNormalized finds it; the
    // second reports the edit to the host. Neither does the other's work.
    c->setParamNormalized(static_cast<Vst::ParamID>(id), value);
    c->performEdit(static_cast<Vst::ParamID>(id), value);
}

void TemplateEditor::clearLinkIfControl(CControl* control, int id)
{
    auto* knob = dynamic_cast<CAnimCoaxOroKnob*>(control);
    if (knob && knob->controlClick && controller3)
        controller3->clearLinkOffset(static_cast<Vst::ParamID>(id));
}

void TemplateEditor::toggleAboutBox()
{
    if (!aboutBox || !frame) return;
    aboutShown = 1 - aboutShown;
    if (aboutShown)
    {
        frame->addView(aboutBox);
        aboutBox->setMouseableArea(aboutRect);
        aboutBox->setViewSize(aboutRect, true);
    }
    else
    {
        // With false the frame lets go of the box without releasing it, so aboutBox stays valid
        // for the next showing.
        frame->removeView(aboutBox, false);
    }
    if (mainPanel) mainPanel->setParameter(P::kInfo, aboutShown);
}

std::array<StripEditor*, 6> TemplateEditor::strips() const
{
    return {driveStrip[0], driveStrip[1], eqStrip[0], eqStrip[1], eqStrip2[0], eqStrip2[1]};
}

void TemplateEditor::setPowerAll(int powered)
{
    if (mainPanel) mainPanel->setPower(powered);
    for (StripEditor* s : strips())
        if (s) s->setPower(powered);
}

void TemplateEditor::updateParameter(Vst::ParamID id, Vst::ParamValue value)
{
    if (!onWindowThread())
    {
        pending.post(static_cast<int>(id), value);
        return;
    }
    // The older values first; a layout they ask for waits for the idle, so that a burst of changes
    // made on this thread lays the window out once.
    takePending(false);
    // Applied after the queued values, so this one wins for the same id. A switch change given
    // here lays out at once, unless the call came from inside takePending.
    applyUpdate(static_cast<int>(id), value);
}

void TemplateEditor::applyPendingUpdates()
{
    takePending(true);
}

void TemplateEditor::takePending(bool layOut)
{
    // Applying a value can lead back here through updateParameter; the flag stops that inner call.
    // While the window is closed the values simply stay queued.
    if (!onWindowThread() || !frame || takingPending) return;
    // Both module switches are laid out together, once, after the rest.
    takingPending = true;
    layoutWanted = false;
    pending.take(
        [this](int id, double value)
        {
            // A parameter shows the controller's value: never older than the one posted.
            if (id < P::kNumHostParameters && getController())
                value = getController()->getParamNormalized(id);
            applyUpdate(id, value);
        });
    // Must be cleared before updateLayout is called below, which would otherwise only set
    // layoutWanted again. If both switches turn on in one batch, the layout goes from 0 straight
    // to 3 without building an intermediate one.
    takingPending = false;
    if (!layoutWanted) return;
    layoutWanted = false;
    if (layOut)
    {
        updateLayout();
    }
    else
    {
        // The 0.0 is only a placeholder, as takePending replaces it with the controller's current
        // value when the entry is taken.
        pending.post(P::kSora, 0.0);
        pending.post(P::k2x, 0.0);
    }
}

void TemplateEditor::applyUpdate(int id, double value)
{
    refreshPresetBar(id, value);
    switch (id)
    {
    case P::kPower:
        setPowerAll(switchState(value));
        break;
    case P::kMS:
        if (channelLabel)
        {
            channelLabel->setValue(static_cast<float>(value));
            channelLabel->setDirty(true);
        }
        break;
    case P::kSora:
        previousHoverId = P::k2x;
        soraShown = switchState(value);
        // The layout is computed from the controller's switches, not from value. When updateLayout
        // itself made this call, the code is normally unchanged and the nested call returns at
        // once.
        updateLayout();
        break;
    case P::k2x:
        previousHoverId = P::kSora;
        secondaryShown = switchState(value);
        updateLayout();
        break;
    case P::kLatency:
        if (aboutBox) aboutBox->setLatency(static_cast<float>(value));
        break;
    default:
        break;
    }
    // Detached strips get the value too, so they are up to date when a later layout attaches them.
    if (mainPanel) mainPanel->setParameter(id, value);
    for (StripEditor* s : strips())
        if (s) s->setParameter(id, value);
}

void TemplateEditor::updateLayout()
{
    if (!frame) return;
    Vst::EditController* c = getController();
    // Bit 0 is kSora and bit 1 is k2x: both on gives 1 + 2 * 1 = 3, only k2x gives 2. Without a
    // controller the code is 0.
    const int code =
        (c ? switchState(c->getParamNormalized(P::kSora)) + 2 * switchState(c->getParamNormalized(P::k2x))
           : 0);
    if (code == layoutCode) return;
    // While queued values are being applied the layout is only noted, and takePending acts on it
    // at the end. If a layout is already running, the branch below handles it instead.
    if (takingPending && !layingOut)
    {
        layoutWanted = true;
        return;
    }
    if (layingOut)
    {
        // The switches changed while a layout is being made (a host answering the resize, or setting
        // them again): the next idle lays that out, never a layout inside this one.
        pending.post(P::kSora, 0.0);
        pending.post(P::k2x, 0.0);
        return;
    }
    layingOut = true;
    // Set before any value is applied, because the nested updateLayout calls from applyUpdate end
    // by comparing against it.
    layoutCode = code;
    const int width = L::kEditorWidth[code];

    // Indexed by the numeric value of L::Panel, so the order here must match that enumeration.
    StripEditor* panels[] = {driveStrip[0], eqStrip[0], eqStrip2[0], separator,
                             driveStrip[1], eqStrip[1], eqStrip2[1]};
    auto panelOf = [&](L::Panel p) { return panels[static_cast<int>(p)]; };
    // Everything is detached first; a panel the new layout does not place therefore stays hidden.
    for (StripEditor* p : panels)
        if (p) p->detach();
    for (int i = 0; i < L::kPlacementCount[code]; ++i)
    {
        const L::PanelPlacement& place = L::kPlacements[code][i];
        if (StripEditor* p = panelOf(place.panel)) p->attach(frame, CPoint(place.x, L::kPanelTop));
    }
    if (mainPanel)
    {
        mainPanel->detach();
        mainPanel->attach(frame, CPoint(L::mainPanelX(code), 0));
    }
    if (channelLabel) channelLabel->setLayout(code);

    aboutRect = CRect(0, 0, width, L::kEditorHeight);
    if (aboutShown && aboutBox)
    {
        // A layout change closes the about box. Clearing aboutShown hands its ownership back to
        // the editor, and the next showing uses the new aboutRect.
        frame->removeView(aboutBox, false);
        aboutShown = 0;
    }
    if (CView* manual = barControl(kManual))
    {
        // In the wider layouts the button keeps to the right edge: at width 644 it spans 622 to
        // 634, 12 wide and 10 from the edge. The mouse area has to move along with it.
        const CRect r = width == L::kEditorWidth[0] ? toCRect(L::ProgramBar::kManual)
                                                    : CRect(width - 22, 488, width - 10, 503);
        manual->setViewSize(r, true);
        manual->setMouseableArea(r);
    }
    if (statusLabel)
        statusLabel->setViewSize(
            toCRect(code == 3 ? L::ProgramBar::kStatusLineWide : L::ProgramBar::kStatusLine), true);
    // The timer tests stored rectangles, so they must be read again after the panels and the
    // manual button have moved.
    collectHoverRects();

    // The module switches show the state laid out here; a newer one is laid out at the next idle.
    for (int id = 0; id < P::kNumHostParameters; ++id)
    {
        double value = c ? c->getParamNormalized(id) : 0.0;
        // Unpacks the code built above: 2 gives 0 for kSora and 1 for k2x.
        if (id == P::kSora) value = code & 1;
        if (id == P::k2x) value = code >> 1;
        applyUpdate(id, value);
    }

    frame->setSize(width, L::kEditorHeight);
    const CPoint size(width, L::kEditorHeight);
    // Constraints and view rectangle take the new size before the host is asked to resize, so a
    // host that queries them during that call gets matching answers.
    setEditorSizeConstraints(size, size);
    ViewRect r(0, 0, width, L::kEditorHeight);
    setRect(r);
    // The host may answer the resize by changing the switches again: that is a change of its own.
    if (plugFrame) plugFrame->resizeView(this, &r);
    // Cleared only after the host's resize call has returned, so that switch changes made during
    // it are queued.
    layingOut = false;
}

void TemplateEditor::collectHoverRects()
{
    for (int i = 0; i < kHoverCount; ++i)
    {
        CView* v = hoverControl(kHoverOrder[i]);
        if (!v) continue;
        // A control inside a container has coordinates relative to it, while the pointer is tested
        // in frame coordinates. One level is added: left 20 in a panel at 250 becomes 270.
        CRect r = v->getViewSize();
        if (CView* parent = v->getParentView(); parent && parent != frame)
            r.offset(parent->getViewSize().left, parent->getViewSize().top);
        hoverRects[i] = r;
    }
}

CView* TemplateEditor::hoverControl(int id) const
{
    if (id >= kFirstBarTag) return barControl(id);
    if (!mainPanel) return nullptr;
    switch (id)
    {
    case P::kInfo:
        return mainPanel->getInfoButton();
    case P::kSora:
        return mainPanel->getSoraButton();
    case P::k2x:
        return mainPanel->getSecondEqButton();
    case P::kBpsCh1:
        return mainPanel->getBypassLeft();
    case P::kBpsCh2:
        return mainPanel->getBypassRight();
    default:
        return nullptr;
    }
}

CMessageResult TemplateEditor::notify(CBaseObject*, IdStringPtr message)
{
    // Comparing the pointers settles the usual case cheaply; the text comparison accepts an equal
    // string at another address, and a null message is refused before strcmp sees it.
    if (message != CVSTGUITimer::kMsgTimer &&
        (!message || std::strcmp(message, CVSTGUITimer::kMsgTimer) != 0))
        return kMessageUnknown;
    if (!frame) return kMessageNotified;
    // The mouse events that reported these controls have returned by now, so the last reference
    // may go. Pending values come next because they can change the layout and with it the hover
    // rectangles.
    releaseHeldControls();
    applyPendingUpdates();
    if (mainPanel) mainPanel->blinkStep();

    CPoint where;
    frame->getCurrentMouseLocation(where);
    hoverId = kNoHover;
    for (int i = 0; i < kHoverCount; ++i)
    {
        const CRect& r = hoverRects[i];
        // Right and bottom edges are excluded, so two adjoining rectangles never both claim a
        // point.
        if (where.x >= r.left && where.x < r.right && where.y >= r.top && where.y < r.bottom)
        {
            hoverId = kHoverOrder[i];
            break;
        }
    }
    if (hoverId != previousHoverId)
    {
        // Leaving comes first: it puts the vendor text back, and in the other order it would
        // overwrite the hint just set.
        leaveHover(previousHoverId, where);
        enterHover(hoverId, where);
        previousHoverId = hoverId;
    }
    frame->idle();
    return kMessageNotified;
}

void TemplateEditor::leaveHover(int id, const CPoint& where)
{
    if (id == kNoHover) return;
    if (id == P::kBpsCh1 || id == P::kBpsCh2 || id == P::kSora || id == P::k2x)
    {
        if (statusLabel) statusLabel->setText(kVendorText);
        return;
    }
    if (CView* v = hoverControl(id))
    {
        // The handler takes a point it may modify, so it gets a copy of the constant one.
        CPoint p = where;
        v->onMouseExited(p, CButtonState(frame->getCurrentMouseButtons() & kLButton));
    }
}

void TemplateEditor::enterHover(int id, const CPoint& where)
{
    const char* hint = nullptr;
    switch (id)
    {
    case kNoHover:
        return;
    case P::kBpsCh1:
        hint = "Turns off left channel processing.";
        break;
    case P::kBpsCh2:
        hint = "Turns off right channel processing.";
        break;
    case P::kSora:
        hint = soraShown ? "Click to disable and hide Soras" : "Click to enable Soras";
        break;
    case P::k2x:
        hint = secondaryShown ? "Click to disable and hide secondary Oros" : "Click to enable secondary Oros";
        break;
    default:
        if (CView* v = hoverControl(id))
        {
            CPoint p = where;
            v->onMouseEntered(p, CButtonState(frame->getCurrentMouseButtons() & kLButton));
        }
        return;
    }
    // Reached only by the four ids that have a hint; the other cases have returned, so hint is not
    // null.
    if (statusLabel) statusLabel->setText(hint);
}

void TemplateEditor::holdUntilTick(CControl* control)
{
    // A knob being dragged reports many times between ticks. Each control is held once, so that
    // one remember is matched by one forget.
    if (std::find(heldControls.begin(), heldControls.end(), control) != heldControls.end()) return;
    control->remember();
    heldControls.push_back(control);
}

void TemplateEditor::releaseHeldControls()
{
    std::vector<CControl*> held;
    // The list is emptied before anything is released, so a control reported while these are being
    // destroyed goes into a fresh list and does not disturb the loop.
    held.swap(heldControls);
    for (CControl* c : held)
        c->forget();
}
