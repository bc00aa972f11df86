// The root view: it owns the platform window (or offscreen surface), routes input from it to the views
// (mouse-down capture, hover enter/exit, wheel, keys to the focus view) and paints them into it.
// Its rectangle starts at (0, 0); frame coordinates are its children's coordinates. UI thread only.
#pragma once

#include "platform/vstgui/CViewContainer.h"
#include "platform/vstgui/IPlatformFrameCallback.h"

namespace VSTGUI
{

class IPlatformFrame;
class VSTGUIEditorInterface;

class CFrame : public CViewContainer, public IPlatformFrameCallback
{
  public:
    CFrame(const CRect& size, VSTGUIEditorInterface* editor);
    ~CFrame() override;

    // Opens the window as a child of parent (see PlatformType); false when the backend cannot.
    virtual bool open(void* parent, const PlatformType& type = kDefaultNative);
    // Removes every view, closes the window and gives back the creator's reference.
    virtual void close();
    // Redraws dirty views when redraws are deferred (kDirtyCallAlwaysOnMainThread false).
    virtual void idle();

    // Resizes the frame and its window.
    virtual bool setSize(CCoord width, CCoord height);
    void setViewSize(const CRect& rect, bool invalid = true) override;
    IPlatformFrame* getPlatformFrame() const { return platformFrame; }
    VSTGUIEditorInterface* getEditor() const { return editor; }

    // Moves the keyboard focus (looseFocus on the old view, takeFocus on the new one).
    virtual void setFocusView(CView* view);
    CView* getFocusView() const { return focusView; }
    // The last pointer position in frame coordinates and the buttons held.
    CPoint& getCurrentMouseLocation(CPoint& where) const;
    CButtonState getCurrentMouseButtons() const;

    // Gestures reported by controls (to the editor interface).
    void beginEdit(int32 index);
    void endEdit(int32 index);
    // A view leaves the tree: drop it (or any of its descendants) as focus, hover or mouse target.
    void onViewRemoved(CView* view);

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons) override;
    int32 onKeyDown(VstKeyCode& keyCode) override;
    int32 onKeyUp(VstKeyCode& keyCode) override;
    void invalidRect(const CRect& rect) override;
    void invalid() override;

    bool platformDrawRect(CDrawContext* context, const CRect& rect) override;
    CMouseEventResult platformOnMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult platformOnMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult platformOnMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult platformOnMouseExited(CPoint& where, const CButtonState& buttons) override;
    bool platformOnMouseWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                              const CButtonState& buttons) override;
    bool platformOnKeyDown(VstKeyCode& keyCode) override;
    bool platformOnKeyUp(VstKeyCode& keyCode) override;
    // Losing the window system's focus ends the focus view's editing (a text entry commits).
    void platformOnActivate(bool active) override;

    bool isTypeOf(IdStringPtr s) const override;

  protected:
    // Sends exit and enter when the innermost view under the pointer changes.
    void updateMouseOver(const CPoint& where, const CButtonState& buttons);

    IPlatformFrame* platformFrame = nullptr;
    VSTGUIEditorInterface* editor;
    CView* focusView = nullptr;
    CView* mouseOverView = nullptr;
    CPoint mouseLocation;
    CButtonState mouseButtons;
};

} // namespace VSTGUI
