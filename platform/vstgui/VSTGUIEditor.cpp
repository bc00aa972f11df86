/*
 * Connects a VST 3 host's view calls to a toolkit frame that a subclass builds in open and ends in
 * close. Attaching starts a timer whose ticks come back through notify and drive the frame's idle
 * work; removal stops it. Keys, wheel and size changes are forwarded to the frame, and input is
 * refused while there is none.
 */
#include "platform/vstgui/VSTGUIEditor.h"
#include "pluginterfaces/gui/iplugview.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/CVSTGUITimer.h"
#include <cstring>

namespace Steinberg
{
namespace Vst
{

namespace
{
#ifdef _WIN32
constexpr VSTGUI::PlatformType kNativeType = VSTGUI::kHWND;
const char* const kNativeTypeName = kPlatformTypeHWND;
#else
constexpr VSTGUI::PlatformType kNativeType = VSTGUI::kX11EmbedWindowID;
const char* const kNativeTypeName = kPlatformTypeX11EmbedWindowID;
#endif
} // namespace

// The void pointer is cast straight back, so it must have been made from an EditController
// pointer, not from another base of the same object.
VSTGUIEditor::VSTGUIEditor(void* controller, ViewRect* size)
    : EditorView(static_cast<EditController*>(controller), size)
{
}

VSTGUIEditor::~VSTGUIEditor()
{
    if (timer) timer->forget();
}

void VSTGUIEditor::setIdleRate(int32 millisec)
{
    timerInterval = millisec;
    if (timer) timer->setFireTime(static_cast<VSTGUI::uint32>(millisec));
}

tresult PLUGIN_API VSTGUIEditor::isPlatformTypeSupported(FIDString type)
{
    // Compares the text, not the address, since the host passes its own string; null is
    // unsupported.
    return type && std::strcmp(type, kNativeTypeName) == 0 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VSTGUIEditor::attached(void* parent, FIDString type)
{
    if (isPlatformTypeSupported(type) != kResultTrue) return kResultFalse;
    if (!timer)
        timer = new VSTGUI::CVSTGUITimer(static_cast<VSTGUI::CBaseObject*>(this),
                                         static_cast<VSTGUI::uint32>(timerInterval));
    timer->start();
    if (!open(parent, kNativeType))
    {
        // The stopped timer is kept, so a later attach reuses it.
        timer->stop();
        return kResultFalse;
    }
    if (frame)
    {
        const VSTGUI::CRect& fs = frame->getViewSize();
        // The view takes the frame's size with its origin at zero: a 400.5 by 300 frame gives (0,
        // 0, 400, 300), as the cast drops fractions.
        ViewRect vr(0, 0, static_cast<int32>(fs.getWidth()), static_cast<int32>(fs.getHeight()));
        setRect(vr);
        if (plugFrame) plugFrame->resizeView(this, &vr);
    }
    return EditorView::attached(parent, type);
}

tresult PLUGIN_API VSTGUIEditor::removed()
{
    // Stopped before close so that no tick arrives for a frame being ended.
    if (timer) timer->stop();
    close();
    return EditorView::removed();
}

tresult PLUGIN_API VSTGUIEditor::onSize(ViewRect* newSize)
{
    // Only the extent counts: left 10 and right 410 give a width of 400.
    if (frame && newSize) frame->setSize(newSize->right - newSize->left, newSize->bottom - newSize->top);
    return EditorView::onSize(newSize);
}

tresult PLUGIN_API VSTGUIEditor::onKeyDown(char16 key, int16 keyMsg, int16 modifiers)
{
    if (!frame) return kResultFalse;
    VSTGUI::VstKeyCode k;
    k.character = key;
    k.virt = static_cast<unsigned char>(keyMsg);
    k.modifier = static_cast<unsigned char>(modifiers);
    return frame->onKeyDown(k) == 1 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VSTGUIEditor::onKeyUp(char16 key, int16 keyMsg, int16 modifiers)
{
    if (!frame) return kResultFalse;
    VSTGUI::VstKeyCode k;
    k.character = key;
    k.virt = static_cast<unsigned char>(keyMsg);
    k.modifier = static_cast<unsigned char>(modifiers);
    return frame->onKeyUp(k) == 1 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VSTGUIEditor::onWheel(float distance)
{
    if (!frame) return kResultFalse;
    VSTGUI::CPoint where;
    // The host passes only a distance, so pointer position and buttons are asked of the frame.
    frame->getCurrentMouseLocation(where);
    return frame->onWheel(where, VSTGUI::kMouseWheelAxisY, distance, frame->getCurrentMouseButtons())
               ? kResultTrue
               : kResultFalse;
}

VSTGUI::CMessageResult VSTGUIEditor::notify(VSTGUI::CBaseObject*, VSTGUI::IdStringPtr message)
{
    // The address test is a shortcut; an equal string stored elsewhere also matches, and null is
    // rejected before strcmp.
    if (message != VSTGUI::CVSTGUITimer::kMsgTimer &&
        (!message || std::strcmp(message, VSTGUI::CVSTGUITimer::kMsgTimer) != 0))
        return VSTGUI::kMessageUnknown;
    if (frame) frame->idle();
    return VSTGUI::kMessageNotified;
}

} // namespace Vst
} // namespace Steinberg
