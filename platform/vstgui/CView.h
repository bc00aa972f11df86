// Base of everything on screen. Its size rectangle is in its parent's coordinates, and so are the
// points its mouse handlers receive. A view belongs to the container it was added to; it holds one
// reference on its background bitmap. UI thread only.
#pragma once

#include "platform/vstgui/CBaseObject.h"
#include "platform/vstgui/CButtonState.h"
#include "platform/vstgui/CRect.h"

namespace VSTGUI
{

class CBitmap;
class CDrawContext;
class CFrame;
class CViewContainer;

class CView : public CBaseObject
{
  public:
    explicit CView(const CRect& size);
    CView(const CView& other);
    ~CView() override;

    // When true (set for good by the editor's idle handler), setDirty(true) invalidates the view at once;
    // when false, the frame's idle invalidates dirty views.
    static bool kDirtyCallAlwaysOnMainThread;

    // Draws the view (default: its background bitmap over its rectangle).
    virtual void draw(CDrawContext* context);
    // Draws the part of the view inside updateRect (parent coordinates).
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);

    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseCancel();
    virtual CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons);
    // The wheel with an axis; horizontal turns reach the three-argument form with the sign reversed.
    virtual bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                         const CButtonState& buttons);
    // The vertical wheel: distance in notches, positive upwards.
    virtual bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons);
    // Keys: 1 when handled, -1 when not.
    virtual int32 onKeyDown(VstKeyCode& keyCode);
    virtual int32 onKeyUp(VstKeyCode& keyCode);

    // Asks for a redraw: with true, the view's rectangle is to be drawn again; false marks it drawn.
    virtual void setDirty(bool state = true);
    virtual bool isDirty() const { return dirty; }
    // Invalidates the whole view now.
    virtual void invalid();
    // Invalidates rect, given in the parent's coordinates.
    virtual void invalidRect(const CRect& rect);

    const CRect& getViewSize() const { return size; }
    CRect& getViewSize(CRect& rect) const { return rect = size; }
    // Moves or resizes the view; invalidates the old and the new place when invalid is set.
    virtual void setViewSize(const CRect& rect, bool invalid = true);
    virtual void setMouseableArea(const CRect& rect) { mouseableArea = rect; }
    // Whether a press at where (parent coordinates) lands on this view.
    virtual bool hitTest(const CPoint& where, const CButtonState& buttons = -1);

    // Converts a point from this view's parent coordinates to frame coordinates, and back.
    CPoint& localToFrame(CPoint& point) const;
    CPoint& frameToLocal(CPoint& point) const;

    virtual void setBackground(CBitmap* background);
    CBitmap* getBackground() const { return background; }
    virtual void setVisible(bool state);
    bool isVisible() const { return visible; }
    virtual void setMouseEnabled(bool state) { mouseEnabled = state; }
    bool getMouseEnabled() const { return mouseEnabled; }
    void setTransparency(bool state) { transparent = state; }
    bool getTransparency() const { return transparent; }
    void setWantsFocus(bool state) { wantsFocusFlag = state; }
    bool wantsFocus() const { return wantsFocusFlag; }

    // Keyboard focus moved to or from this view (CFrame::setFocusView).
    virtual void takeFocus() {}
    virtual void looseFocus() {}

    // Called when the view joins an attached container or leaves it.
    virtual bool attached(CView* parent);
    virtual bool removed(CView* parent);
    bool isAttached() const { return attachedFlag; }
    CView* getParentView() const { return parentView; }
    CFrame* getFrame() const { return frame; }

    // A container among this view's ancestors or itself (null for plain views).
    virtual CViewContainer* asContainer() { return nullptr; }

    bool isTypeOf(IdStringPtr s) const override;

  protected:
    CRect size;
    CRect mouseableArea;
    CView* parentView = nullptr;
    CFrame* frame = nullptr;
    CBitmap* background = nullptr;

  private:
    bool dirty = false;
    bool visible = true;
    bool mouseEnabled = true;
    bool transparent = false;
    bool wantsFocusFlag = false;
    bool attachedFlag = false;
};

} // namespace VSTGUI
