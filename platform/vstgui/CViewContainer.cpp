/*
 * Keeps a list of child views and passes drawing, input and invalidation between them and the
 * parent. On the way down, points and clips are shifted by the container's top-left corner; on the
 * way up, invalid rectangles are shifted back and cut to the container. A child that accepts a
 * press becomes mouseDownView and receives the moves and the release until the gesture ends or the
 * child is removed. Drawing runs through the list forwards and hit testing backwards, so the view
 * painted last is asked first.
 */
#include "platform/vstgui/CViewContainer.h"
#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/CFrame.h"
#include <algorithm>
#include <cstring>

namespace VSTGUI
{

CViewContainer::CViewContainer(const CRect& r) : CView(r) {}

CViewContainer::~CViewContainer()
{
    // Inside a destructor the call resolves to this class's removeView(); overrides in subclasses
    // no longer run.
    removeAll(true);
}

bool CViewContainer::addView(CView* view)
{
    // On false the reference stays with the caller, who still has to release it.
    if (!view || isChild(view)) return false;
    children.push_back(view);
    // A child added while the container is detached gets its call later, from attached().
    if (isAttached()) view->attached(this);
    view->invalid();
    return true;
}

bool CViewContainer::removeView(CView* view, bool withForget)
{
    auto it = std::find(children.begin(), children.end(), view);
    if (it == children.end()) return false;
    // This must come before removed(), which clears the parent link that invalid() needs.
    view->invalid();
    if (CFrame* f = getFrame()) f->onViewRemoved(view);
    clearMouseDownView(view);
    // The view leaves the list before removed() and forget(), so code they run no longer finds it
    // as a child.
    children.erase(it);
    if (view->isAttached()) view->removed(this);
    if (withForget) view->forget();
    return true;
}

bool CViewContainer::removeAll(bool withForget)
{
    // removeView() is virtual and the loop ends only on an empty list, so an override must really
    // take the view out.
    while (!children.empty())
        removeView(children.back(), withForget);
    return true;
}

bool CViewContainer::isChild(CView* view) const
{
    return std::find(children.begin(), children.end(), view) != children.end();
}

CView* CViewContainer::getView(int32 index) const
{
    return index >= 0 && index < getNbViews() ? children[static_cast<size_t>(index)] : nullptr;
}

CView* CViewContainer::getViewAt(const CPoint& where, bool deep) const
{
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        CView* v = *it;
        // This tests the view's rectangle and not hitTest(), so a separate mouseable area has no
        // effect here.
        if (!v->isVisible() || !v->getMouseEnabled() || !v->getViewSize().pointInside(where)) continue;
        if (deep)
        {
            if (CViewContainer* c = v->asContainer())
            {
                CPoint local(where);
                local.offset(-v->getViewSize().left, -v->getViewSize().top);
                // When nothing inside the nested container matches, the container itself is the
                // answer.
                if (CView* inner = c->getViewAt(local, true)) return inner;
            }
        }
        return v;
    }
    return nullptr;
}

void CViewContainer::setBackgroundColor(const CColor& c)
{
    backgroundColor = c;
    setDirty(true);
}

void CViewContainer::draw(CDrawContext* context)
{
    drawRect(context, size);
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect&)
{
    if (backgroundColor.alpha != 0)
    {
        context->setFillColor(backgroundColor);
        context->drawRect(size, kDrawFilled);
    }
    if (background) background->draw(context, size, backgroundOffset);
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect)
{
    CRect oldClip;
    context->getClipRect(oldClip);
    CRect clip(updateRect);
    // Cutting to the old clip as well keeps the container from painting outside the area its
    // caller allowed.
    clip.bound(size).bound(oldClip);
    if (clip.isEmpty()) return;
    context->setClipRect(clip);
    drawBackgroundRect(context, clip);

    const CPoint oldOffset = context->getOffset();
    // From here on drawing is relative to the container, so the clip moves the opposite way: with
    // left at 30, a clip edge at 50 becomes 20.
    context->setOffset(CPoint(oldOffset.x + size.left, oldOffset.y + size.top));
    CRect localClip(clip);
    localClip.offset(-size.left, -size.top);
    // Copy: a child's draw may not change the list, but a guard costs nothing here.
    std::vector<CView*> snapshot(children);
    for (CView* v : snapshot)
    {
        if (!v->isVisible() || !v->getViewSize().rectOverlap(localClip)) continue;
        CRect childClip(v->getViewSize());
        childClip.bound(localClip);
        context->setClipRect(childClip);
        v->drawRect(context, childClip);
    }
    // The offset goes back first because oldClip was read under the old offset.
    context->setOffset(oldOffset);
    context->setClipRect(oldClip);
    CView::setDirty(false);
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    CPoint local(where);
    local.offset(-size.left, -size.top);
    // A handler may add or remove children, which would break iteration over the live list.
    // isChild() then skips views removed meanwhile, before their pointers are used.
    std::vector<CView*> snapshot(children);
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
    {
        CView* v = *it;
        if (!isChild(v) || !v->isVisible() || !v->getMouseEnabled() || !v->hitTest(local, buttons)) continue;
        // Holds the view while its handler runs, even if the handler removes it from the
        // container.
        CBaseObjectGuard guard(v);
        if (v->wantsFocus() && getFrame()) getFrame()->setFocusView(v);
        // Handlers take the point by reference and may change it, so each child gets a fresh copy.
        CPoint p(local);
        CMouseEventResult result = v->onMouseDown(p, buttons);
        if (result != kMouseEventNotHandled && result != kMouseEventNotImplemented)
        {
            // Only kMouseEventHandled captures the mouse. A view that wants no moves or release
            // returns another handled code, and one that removed itself during the press must not
            // be remembered.
            if (result == kMouseEventHandled && isChild(v)) mouseDownView = v;
            return result;
        }
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    if (!mouseDownView) return kMouseEventNotHandled;
    CView* v = mouseDownView;
    CBaseObjectGuard guard(v);
    CPoint p(where);
    p.offset(-size.left, -size.top);
    CMouseEventResult result = v->onMouseUp(p, buttons);
    mouseDownView = nullptr;
    return result;
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    CPoint p(where);
    p.offset(-size.left, -size.top);
    if (mouseDownView)
    {
        CView* v = mouseDownView;
        CBaseObjectGuard guard(v);
        CMouseEventResult result = v->onMouseMoved(p, buttons);
        // kMouseEventNotImplemented keeps the capture, so a view without a move handler still gets
        // its release. The last test leaves the pointer alone if the handler has already changed
        // it.
        if (result != kMouseEventHandled && result != kMouseEventNotImplemented && mouseDownView == v)
        {
            // The view wants no more moves or ups: end its gesture here.
            if (result == kMouseMoveEventHandledButDontNeedMoreEvents || result == kMouseEventNotHandled)
                mouseDownView = nullptr;
        }
        return result;
    }
    // Without a pressed view, moves go to the view under the pointer (hover feedback).
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        CView* v = *it;
        if (v->isVisible() && v->getMouseEnabled() && v->hitTest(p, buttons))
        {
            CBaseObjectGuard guard(v);
            // Only the topmost hit is asked; unlike a press or a wheel turn, a declined move does
            // not go on to the views below.
            return v->onMouseMoved(p, buttons);
        }
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseCancel()
{
    if (!mouseDownView) return kMouseEventNotHandled;
    CView* v = mouseDownView;
    CBaseObjectGuard guard(v);
    // Cleared before the call, so events arriving during the cancel no longer go to this view.
    mouseDownView = nullptr;
    return v->onMouseCancel();
}

bool CViewContainer::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                             const CButtonState& buttons)
{
    CPoint local(where);
    local.offset(-size.left, -size.top);
    std::vector<CView*> snapshot(children);
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
    {
        CView* v = *it;
        if (!isChild(v) || !v->isVisible() || !v->getMouseEnabled() || !v->hitTest(local, buttons)) continue;
        CBaseObjectGuard guard(v);
        // A child that declines leaves the turn to the next one below it.
        if (v->onWheel(local, axis, distance, buttons)) return true;
    }
    return false;
}

void CViewContainer::invalidRect(const CRect& rect)
{
    CRect r(rect);
    // For a container spanning 30 to 130, a child's 90 to 120 becomes 120 to 150 and is cut to 120
    // to 130.
    r.offset(size.left, size.top);
    r.bound(size);
    if (r.isEmpty()) return;
    if (parentView) parentView->invalidRect(r);
}

void CViewContainer::invalid()
{
    // size is already in the parent's coordinates, so it skips the shift made in invalidRect().
    if (parentView) parentView->invalidRect(size);
}

void CViewContainer::setViewSize(const CRect& rect, bool inval)
{
    // A container's mouse area follows its rectangle so that its children stay reachable.
    CView::setViewSize(rect, inval);
    mouseableArea = rect;
}

bool CViewContainer::attached(CView* parent)
{
    // The container attaches itself first, because the children read their frame from it.
    if (!CView::attached(parent)) return false;
    for (CView* v : children)
        v->attached(this);
    return true;
}

bool CViewContainer::removed(CView* parent)
{
    if (!isAttached()) return false;
    // The children stay in the list with their references, so the container can be attached again
    // later.
    for (CView* v : children)
        v->removed(this);
    mouseDownView = nullptr;
    return CView::removed(parent);
}

void CViewContainer::invalidateDirtyViews()
{
    for (CView* v : children)
    {
        if (CViewContainer* c = v->asContainer())
        {
            // A container's own flag says nothing about its descendants, so the walk goes on
            // whether it was dirty or not.
            if (c->isDirty()) c->invalid();
            c->invalidateDirtyViews();
        }
        else if (v->isDirty() && v->isVisible())
            v->invalid();
    }
}

void CViewContainer::clearMouseDownView(CView* view)
{
    if (mouseDownView == view) mouseDownView = nullptr;
}

bool CViewContainer::isTypeOf(IdStringPtr s) const
{
    return (s && std::strcmp(s, "CViewContainer") == 0) || CView::isTypeOf(s);
}

} // namespace VSTGUI
