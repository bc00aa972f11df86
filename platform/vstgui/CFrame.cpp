/*
 * Takes input and paint calls from the platform window and passes them to the view tree. The mouse
 * entry points hold a reference on the frame and record the pointer position before they call the
 * matching handler, while keys go straight to the focus view. focusView and mouseOverView are
 * plain pointers without a reference, so onViewRemoved has to clear them before a view goes away.
 * Repaint requests run the other way, through invalidRect to the platform window, and do nothing
 * until open has created it.
 */
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/IPlatformFrame.h"
#include "platform/vstgui/VSTGUIEditorInterface.h"
#include <cstring>

namespace VSTGUI
{

namespace
{
// Climbs the parent links from candidate, so those links must still be in place when a removal is
// reported. A null candidate gives false.
bool isSelfOrDescendant(const CView* candidate, const CView* ancestor)
{
    for (const CView* v = candidate; v; v = v->getParentView())
        if (v == ancestor) return true;
    return false;
}
} // namespace

// Only the width and height of r are used, which keeps the frame's origin at (0, 0).
CFrame::CFrame(const CRect& r, VSTGUIEditorInterface* ed)
    : CViewContainer(CRect(0, 0, r.getWidth(), r.getHeight())), editor(ed)
{
    CViewContainer::attached(nullptr);
}

CFrame::~CFrame()
{
    // Cleared directly, not through setFocusView, so no looseFocus is sent from a frame that is
    // being destroyed.
    focusView = nullptr;
    mouseOverView = nullptr;
    removeAll(true);
    if (platformFrame) platformFrame->forget();
}

bool CFrame::open(void* parent, const PlatformType& type)
{
    // A frame that is already open keeps its window and reports false.
    if (platformFrame) return false;
    platformFrame = IPlatformFrame::create(this, size, parent, type);
    if (!platformFrame) return false;
    invalid();
    return true;
}

void CFrame::close()
{
    // The focus goes first, so that the old view gets looseFocus while it is still in the tree and
    // the window still exists.
    setFocusView(nullptr);
    mouseOverView = nullptr;
    removeAll(true);
    if (platformFrame)
    {
        platformFrame->forget();
        platformFrame = nullptr;
    }
    // Must stay last: this may drop the final reference and delete the frame.
    forget();
}

void CFrame::idle()
{
    if (!kDirtyCallAlwaysOnMainThread) invalidateDirtyViews();
}

bool CFrame::setSize(CCoord width, CCoord height)
{
    if (width <= 0 || height <= 0) return false;
    CRect r(0, 0, width, height);
    // An unchanged size counts as success but causes no resize call and no repaint.
    if (r == size) return true;
    size = r;
    mouseableArea = r;
    if (platformFrame) platformFrame->setSize(r);
    invalid();
    return true;
}

// The position in rect and the flag are ignored; setSize always puts the origin at (0, 0) and
// rejects empty sizes.
void CFrame::setViewSize(const CRect& rect, bool)
{
    setSize(rect.getWidth(), rect.getHeight());
}

void CFrame::setFocusView(CView* view)
{
    if (view == focusView) return;
    CView* old = focusView;
    // Set before looseFocus runs, so a callback that asks for the focus view already sees the new
    // one.
    focusView = view;
    if (old)
    {
        // Keeps the old view alive if losing the focus makes it remove itself.
        CBaseObjectGuard guard(old);
        old->looseFocus();
    }
    // looseFocus may have moved the focus again; takeFocus is then skipped here, as the nested
    // call has dealt with the newer view.
    if (focusView && focusView == view) focusView->takeFocus();
}

// Prefers the platform's live position and falls back to the one stored by the last mouse event,
// for instance before the window is open.
CPoint& CFrame::getCurrentMouseLocation(CPoint& where) const
{
    if (platformFrame)
    {
        CPoint p;
        if (platformFrame->getCurrentMousePosition(p)) return where = p;
    }
    return where = mouseLocation;
}

CButtonState CFrame::getCurrentMouseButtons() const
{
    CButtonState b;
    if (platformFrame && platformFrame->getCurrentMouseButtons(b)) return b;
    return mouseButtons;
}

void CFrame::beginEdit(int32 index)
{
    if (editor) editor->beginEdit(index);
}

void CFrame::endEdit(int32 index)
{
    if (editor) editor->endEdit(index);
}

void CFrame::onViewRemoved(CView* view)
{
    if (focusView && isSelfOrDescendant(focusView, view)) setFocusView(nullptr);
    // The hover pointer is just dropped; the departing view gets no onMouseExited.
    if (mouseOverView && isSelfOrDescendant(mouseOverView, view)) mouseOverView = nullptr;
}

CMouseEventResult CFrame::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // A press outside the focus view ends its editing.
    if (focusView)
    {
        CRect r(focusView->getViewSize());
        CPoint origin(r.left, r.top);
        // The view's rectangle is not in frame coordinates when it sits in a nested container, so
        // its corner is converted before the comparison with where.
        focusView->localToFrame(origin);
        r.moveTo(origin);
        if (!r.pointInside(where)) setFocusView(nullptr);
    }
    // Dispatched after the focus has been released, so the pressed view can take it.
    return CViewContainer::onMouseDown(where, buttons);
}

CMouseEventResult CFrame::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    return CViewContainer::onMouseUp(where, buttons);
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    return CViewContainer::onMouseMoved(where, buttons);
}

CMouseEventResult CFrame::onMouseExited(CPoint& where, const CButtonState& buttons)
{
    if (mouseOverView)
    {
        CView* v = mouseOverView;
        // Cleared before the callback, so a nested call cannot send a second exit to the same
        // view.
        mouseOverView = nullptr;
        CBaseObjectGuard guard(v);
        CPoint p(where);
        v->frameToLocal(p);
        v->onMouseExited(p, buttons);
    }
    return kMouseEventHandled;
}

int32 CFrame::onKeyDown(VstKeyCode& keyCode)
{
    if (focusView)
    {
        // The handler may remove the focus view, for example by closing an editor; the guard keeps
        // it alive until the call returns.
        CBaseObjectGuard guard(focusView);
        return focusView->onKeyDown(keyCode);
    }
    // With no focus view the key counts as not handled, and platformOnKeyDown turns everything but
    // 1 into false.
    return -1;
}

int32 CFrame::onKeyUp(VstKeyCode& keyCode)
{
    if (focusView)
    {
        CBaseObjectGuard guard(focusView);
        return focusView->onKeyUp(keyCode);
    }
    return -1;
}

void CFrame::invalidRect(const CRect& rect)
{
    CRect r(rect);
    r.bound(size);
    if (!r.isEmpty() && platformFrame) platformFrame->invalidRect(r);
}

void CFrame::invalid()
{
    invalidRect(size);
}

void CFrame::updateMouseOver(const CPoint& where, const CButtonState& buttons)
{
    // Looks up the view under the pointer; nothing is sent while it stays the same.
    CView* now = getViewAt(where, true);
    if (now == mouseOverView) return;
    if (CView* old = mouseOverView)
    {
        mouseOverView = nullptr;
        CBaseObjectGuard guard(old);
        CPoint p(where);
        old->frameToLocal(p);
        old->onMouseExited(p, buttons);
    }
    mouseOverView = now;
    if (now)
    {
        CBaseObjectGuard guard(now);
        CPoint p(where);
        now->frameToLocal(p);
        now->onMouseEntered(p, buttons);
    }
}

bool CFrame::platformDrawRect(CDrawContext* context, const CRect& rect)
{
    drawRect(context, rect);
    return true;
}

CMouseEventResult CFrame::platformOnMouseDown(CPoint& where, const CButtonState& buttons)
{
    // A handler may call close, which gives up a reference; the guard delays deletion until this
    // method is done.
    CBaseObjectGuard guard(this);
    mouseLocation = where;
    mouseButtons = buttons;
    return onMouseDown(where, buttons);
}

CMouseEventResult CFrame::platformOnMouseMoved(CPoint& where, const CButtonState& buttons)
{
    CBaseObjectGuard guard(this);
    mouseLocation = where;
    mouseButtons = buttons;
    // While a view has captured the mouse, hover stays frozen; platformOnMouseUp catches up after
    // the release.
    if (!mouseDownView) updateMouseOver(where, buttons);
    return onMouseMoved(where, buttons);
}

CMouseEventResult CFrame::platformOnMouseUp(CPoint& where, const CButtonState& buttons)
{
    CBaseObjectGuard guard(this);
    mouseLocation = where;
    // Only the modifiers are kept, so getCurrentMouseButtons falls back to a state with no button
    // held.
    mouseButtons = CButtonState(buttons.getModifierState());
    CMouseEventResult result = onMouseUp(where, buttons);
    updateMouseOver(where, mouseButtons);
    return result;
}

CMouseEventResult CFrame::platformOnMouseExited(CPoint& where, const CButtonState& buttons)
{
    CBaseObjectGuard guard(this);
    mouseLocation = where;
    return onMouseExited(where, buttons);
}

bool CFrame::platformOnMouseWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                                  const CButtonState& buttons)
{
    CBaseObjectGuard guard(this);
    mouseLocation = where;
    return onWheel(where, axis, distance, buttons);
}

bool CFrame::platformOnKeyDown(VstKeyCode& keyCode)
{
    CBaseObjectGuard guard(this);
    return onKeyDown(keyCode) == 1;
}

void CFrame::platformOnActivate(bool active)
{
    if (!active) setFocusView(nullptr);
}

bool CFrame::platformOnKeyUp(VstKeyCode& keyCode)
{
    CBaseObjectGuard guard(this);
    return onKeyUp(keyCode) == 1;
}

bool CFrame::isTypeOf(IdStringPtr s) const
{
    return (s && std::strcmp(s, "CFrame") == 0) || CViewContainer::isTypeOf(s);
}

} // namespace VSTGUI
