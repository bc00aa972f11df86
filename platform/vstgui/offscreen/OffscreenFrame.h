// The offscreen backend: the frame paints into a cairo image surface. Tests drive it with synthetic
// mouse, wheel and key events (double-clicks detected on the timers' clock), repaint what was
// invalidated, read pixels back and write PNG screenshots.
#pragma once

#include "platform/vstgui/CColor.h"
#include "platform/vstgui/DoubleClickDetector.h"
#include "platform/vstgui/IPlatformFrame.h"
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace VSTGUI
{

class OffscreenFrame : public IPlatformFrame
{
  public:
    OffscreenFrame(IPlatformFrameCallback* frame, const CRect& size);
    ~OffscreenFrame() override;

    bool setSize(const CRect& rect) override;
    bool getSize(CRect& rect) const override;
    bool getCurrentMousePosition(CPoint& where) const override;
    bool getCurrentMouseButtons(CButtonState& buttons) const override;
    bool invalidRect(const CRect& rect) override;
    bool setKeyboardFocus() override;
    void* getPlatformRepresentation() const override { return nullptr; }
    IPlatformTextEdit* createPlatformTextEdit(IPlatformTextEditCallback* textEdit) override;
    void updateWindow() override { render(); }

    // Input as a window system would deliver it (frame coordinates).
    CMouseEventResult mouseDown(const CPoint& where, const CButtonState& buttons);
    CMouseEventResult mouseUp(const CPoint& where, const CButtonState& buttons);
    CMouseEventResult mouseMoved(const CPoint& where, const CButtonState& buttons = 0);
    CMouseEventResult mouseExited();
    // A click: press and release at where.
    void click(const CPoint& where, const CButtonState& buttons = kLButton);
    bool wheel(const CPoint& where, float distance, const CButtonState& modifiers = 0,
               CMouseWheelAxis axis = kMouseWheelAxisY);
    bool keyDown(VstKeyCode key);
    bool keyUp(VstKeyCode key);

    // Paints the invalidated area; returns whether anything was painted.
    bool render();
    // Invalidates and paints everything.
    void renderAll();
    // The area invalidated since the last render (empty when none).
    const CRect& getInvalidRect() const { return invalid; }
    int getFocusRequests() const { return focusRequests; }
    CColor getPixel(int x, int y) const;
    bool writePNG(const std::string& path) const;
    cairo_surface_t* getSurface() const { return surface; }

  private:
    cairo_surface_t* surface = nullptr;
    CRect frameSize;
    CRect invalid;
    CPoint mouse;
    CButtonState buttons;
    DoubleClickDetector doubleClicks;
    int focusRequests = 0;
};

} // namespace VSTGUI
