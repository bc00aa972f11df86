#include "core/TEVEditorWrapper.h"
#include "core/ParameterUpdateTarget.h"
#include "dsp/TemplateProcessor.h"
#include "params/ParameterTable.h"
#include "platform/os/NativeWindow.h"
#include "platform/vst2/AudioEffectX.h"
#include "platform/vstgui/PlatformRunLoop.h"

using namespace Steinberg;

namespace
{
#ifdef _WIN32
const FIDString kHostWindowType = kPlatformTypeHWND;
#else
// Linux hosts hand effEditOpen an X11 window id.
const FIDString kHostWindowType = kPlatformTypeX11EmbedWindowID;
#endif
} // namespace

TEVEditorWrapper::TEVEditorWrapper(AudioEffect* effect, Vst::IEditController* ctrl, TemplateProcessor* proc)
    : AEffEditor(effect), controller(ctrl), processor(proc)
{
    if (controller) controller->addRef();
}

TEVEditorWrapper::~TEVEditorWrapper()
{
    close();
    if (controller) controller->release();
}

void TEVEditorWrapper::ensureView()
{
    if (view || !controller) return;
    view = controller->createView("editor");
    if (!view) return;
    view->setFrame(this);
    if (width <= 0 || height <= 0)
    {
        ViewRect vr;
        if (view->getSize(&vr) == kResultOk)
        {
            width = vr.right - vr.left;
            height = vr.bottom - vr.top;
        }
    }
}

bool TEVEditorWrapper::getRect(ERect** out)
{
    // Hosts read the rectangle without looking at the answer (Audacity crashes on a null one), so a
    // valid one is always handed out: the size asked for last, else the view's, else the default.
    ensureView();
    int w = width;
    int h = height;
    ViewRect vr;
    if ((w < 1 || h < 1) && view && view->getSize(&vr) == kResultOk)
    {
        w = vr.right - vr.left;
        h = vr.bottom - vr.top;
    }
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
    {
        w = kDefaultWidth;
        h = kDefaultHeight;
    }
    rect = ERect{0, 0, static_cast<VstInt16>(h), static_cast<VstInt16>(w)};
    if (out) *out = &rect;
    return true;
}

bool TEVEditorWrapper::open(void* window)
{
    // A host that opens again without closing gets a fresh view, not a second attachment.
    if (viewAttached) close();
    parentWindow = window;
    systemWindow = window;
    ensureView();
    viewAttached = view && view->attached(window, kHostWindowType) == kResultOk;
    return viewAttached;
}

void TEVEditorWrapper::close()
{
    viewAttached = false;
    resendIn = 0;
    parentWindow = nullptr;
    if (view)
    {
        IPlugView* v = view;
        view = nullptr;
        v->setFrame(nullptr);
        v->removed();
        v->release();
    }
    systemWindow = nullptr;
}

void TEVEditorWrapper::idle()
{
    // The flag is taken before the poll: a rate change that lands meanwhile sets it again and is
    // reported on the next idle instead of being cleared unseen. It is set again (an exchange, which
    // keeps the rate change's release in force) while there is something to report.
    if (processor && controller && processor->latencyChanged.exchange(false, std::memory_order_acquire))
    {
        const double latency = processor->pollLatencyChange();
        if (latency != -1.0)
        {
            processor->latencyChanged.exchange(true, std::memory_order_acq_rel);
            controller->setParamNormalized(ParameterTable::kLatency, latency);
        }
    }
    // Values set on other threads show at the latest on this idle.
    if (auto* target = dynamic_cast<ParameterUpdateTarget*>(view)) target->applyPendingUpdates();
    VSTGUI::PlatformRunLoop::pump();
    if (resendIn > 0 && --resendIn == 0 && viewAttached)
        if (auto* fx = dynamic_cast<AudioEffectX*>(effect)) fx->sizeWindow(width, height);
}

bool TEVEditorWrapper::onKeyDown(VstKeyCode& key)
{
    if (!view) return false;
    const char16 character = key.virt >= 128 ? static_cast<char16>(key.virt - 80) : (key.virt == 7 ? 32 : 0);
    return view->onKeyDown(character, key.virt, key.modifier) == kResultTrue;
}

bool TEVEditorWrapper::onKeyUp(VstKeyCode& key)
{
    if (!view) return false;
    const char16 character = key.virt >= 128 ? static_cast<char16>(key.virt - 80) : (key.virt == 7 ? 32 : 0);
    return view->onKeyUp(character, key.virt, key.modifier) == kResultTrue;
}

bool TEVEditorWrapper::onWheel(float distance)
{
    return view && view->onWheel(distance) == kResultTrue;
}

bool TEVEditorWrapper::setKnobMode(VstInt32 mode)
{
    if (!controller) return false;
    Vst::IEditController2* ec2 = nullptr;
    if (controller->queryInterface(Vst::IEditController2::iid, reinterpret_cast<void**>(&ec2)) != kResultOk ||
        !ec2)
        return false;
    bool ok = false;
    if (mode >= 0 && mode <= 2) ok = ec2->setKnobMode(mode) == kResultTrue;
    ec2->release();
    return ok;
}

tresult PLUGIN_API TEVEditorWrapper::resizeView(IPlugView*, ViewRect* newSize)
{
    if (!view || !newSize) return kResultFalse;
    const int w = newSize->right - newSize->left;
    const int h = newSize->bottom - newSize->top;
    if (w == width && h == height) return kResultOk;
    // The host hears the new size before its window changes: a host that learns sizes from its
    // window's own resize would otherwise take the request for one it already knows.
    if (auto* fx = dynamic_cast<AudioEffectX*>(effect)) fx->sizeWindow(w, h);
    if (parentWindow) tev::NativeWindow::resize(parentWindow, w, h);
    width = w;
    height = h;
    resendIn = kResendIdles;
    return kResultFalse;
}

tresult PLUGIN_API TEVEditorWrapper::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, IPlugFrame::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid))
    {
        *obj = static_cast<IPlugFrame*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}
