/*
 * Supplies what a view does unless a subclass overrides it: it paints its bitmap, declines mouse,
 * wheel and key input, and hands invalid rectangles to its parent. attached() sets the parent and
 * frame links and removed() clears them, so invalidation reaches nobody while a view is detached.
 * A static flag decides whether setDirty() invalidates at once or only records the state.
 */
#include "platform/vstgui/CView.h"
#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/CViewContainer.h"
#include <cstring>

namespace VSTGUI
{

bool CView::kDirtyCallAlwaysOnMainThread = false;

CView::CView(const CRect& r) : size(r), mouseableArea(r) {}

// The parent, frame and attached flag are not copied: a copy starts detached and has to be added
// to a container itself.
CView::CView(const CView& o)
    : CBaseObject(o), size(o.size), mouseableArea(o.mouseableArea), visible(o.visible),
      mouseEnabled(o.mouseEnabled), transparent(o.transparent), wantsFocusFlag(o.wantsFocusFlag)
{
    // Going through setBackground() gives the copy its own reference, which its destructor later
    // returns.
    setBackground(o.background);
}

CView::~CView()
{
    setBackground(nullptr);
}

void CView::draw(CDrawContext* context)
{
    if (background) background->draw(context, size);
    setDirty(false);
}

void CView::drawRect(CDrawContext* context, const CRect&)
{
    draw(context);
}

CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseCancel()
{
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseEntered(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseExited(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}

bool CView::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                    const CButtonState& buttons)
{
    const float d = axis == kMouseWheelAxisX ? -distance : distance;
    return onWheel(where, d, buttons);
}

bool CView::onWheel(const CPoint&, const float&, const CButtonState&)
{
    return false;
}

int32 CView::onKeyDown(VstKeyCode&)
{
    return -1;
}
int32 CView::onKeyUp(VstKeyCode&)
{
    return -1;
}

void CView::setDirty(bool state)
{
    // In this mode the flag stays false because the invalidation has already gone out. On a
    // detached view setDirty(true) therefore leaves no trace.
    if (kDirtyCallAlwaysOnMainThread)
    {
        if (state) invalid();
        dirty = false;
    }
    else
        dirty = state;
}

void CView::invalid()
{
    if (parentView) parentView->invalidRect(size);
}

void CView::invalidRect(const CRect& rect)
{
    if (parentView) parentView->invalidRect(rect);
}

void CView::setViewSize(const CRect& rect, bool inval)
{
    // The first call covers the old place and the second the new one; without the first, the old
    // picture could stay on screen.
    if (inval) invalid();
    size = rect;
    if (inval) invalid();
}

bool CView::hitTest(const CPoint& where, const CButtonState&)
{
    return mouseableArea.pointInside(where);
}

CPoint& CView::localToFrame(CPoint& point) const
{
    // The walk starts at the parent because the point is already in the parent's coordinates. With
    // a parent at (10, 20) in a frame at (0, 0), (5, 5) becomes (15, 25).
    for (CView* p = parentView; p; p = p->parentView)
        point.offset(p->size.left, p->size.top);
    return point;
}

CPoint& CView::frameToLocal(CPoint& point) const
{
    for (CView* p = parentView; p; p = p->parentView)
        point.offset(-p->size.left, -p->size.top);
    return point;
}

void CView::setBackground(CBitmap* b)
{
    // The new bitmap is referenced before the old one is released, so setting the same bitmap
    // again cannot destroy it in between.
    if (b) b->remember();
    if (background) background->forget();
    background = b;
    setDirty(true);
}

void CView::setVisible(bool state)
{
    if (visible == state) return;
    visible = state;
    invalid();
}

bool CView::attached(CView* parent)
{
    if (attachedFlag) return false;
    // The frame is read from the parent, so a parent must be attached before its children.
    parentView = parent;
    // The root frame is its own frame.
    frame = parent ? parent->getFrame() : dynamic_cast<CFrame*>(this);
    attachedFlag = true;
    return true;
}

bool CView::removed(CView*)
{
    if (!attachedFlag) return false;
    parentView = nullptr;
    frame = nullptr;
    attachedFlag = false;
    return true;
}

bool CView::isTypeOf(IdStringPtr s) const
{
    return (s && std::strcmp(s, "CView") == 0) || CBaseObject::isTypeOf(s);
}

} // namespace VSTGUI
