// A view that holds other views. Children's rectangles are relative to the container's top-left
// corner. The container owns one reference on each child (addView takes the caller's reference);
// later children lie above earlier ones for drawing and hit testing.
#pragma once

#include "platform/vstgui/CColor.h"
#include "platform/vstgui/CView.h"
#include <vector>

namespace VSTGUI
{

class CViewContainer : public CView
{
  public:
    explicit CViewContainer(const CRect& size);
    ~CViewContainer() override;

    // Adds view on top and takes over the caller's reference; false when view is null or already a child.
    virtual bool addView(CView* view);
    // Removes view; with withForget its reference is given back (usually destroying it).
    virtual bool removeView(CView* view, bool withForget = true);
    // Removes every child.
    virtual bool removeAll(bool withForget = true);
    bool isChild(CView* view) const;
    int32 getNbViews() const { return static_cast<int32>(children.size()); }
    CView* getView(int32 index) const;
    // The topmost visible, mouse-enabled child under where (container coordinates); with deep, the innermost
    // view.
    CView* getViewAt(const CPoint& where, bool deep = false) const;

    void setBackgroundColor(const CColor& c);
    void setBackgroundOffset(const CPoint& p) { backgroundOffset = p; }

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    // Draws the background colour and bitmap over the container's rectangle.
    virtual void drawBackgroundRect(CDrawContext* context, const CRect& updateRect);
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    // Invalidates rect, given in this container's own (children's) coordinates.
    void invalidRect(const CRect& rect) override;
    void invalid() override;
    void setViewSize(const CRect& rect, bool invalid = true) override;

    bool attached(CView* parent) override;
    bool removed(CView* parent) override;
    CViewContainer* asContainer() override { return this; }
    // Invalidates every dirty descendant (the frame's idle when redraws are deferred).
    void invalidateDirtyViews();
    // Forgets a view that is going away as the target of mouse events.
    void clearMouseDownView(CView* view);

    bool isTypeOf(IdStringPtr s) const override;

  protected:
    std::vector<CView*> children;
    CColor backgroundColor = kTransparentCColor;
    CPoint backgroundOffset;
    CView* mouseDownView = nullptr;
};

} // namespace VSTGUI
