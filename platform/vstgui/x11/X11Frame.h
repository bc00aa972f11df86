// The X11 backend: a child window of the host's window, painted with cairo through a back buffer.
// Events and repaints are handled when PlatformRunLoop::pump runs (the editor's idle); no threads.
#pragma once

#include "platform/vstgui/DoubleClickDetector.h"
#include "platform/vstgui/IPlatformFrame.h"
#include <mutex>

typedef struct _cairo_surface cairo_surface_t;
typedef union _XEvent XEvent;

namespace VSTGUI
{

class X11Frame : public IPlatformFrame
{
  public:
    // Opens a window of size inside parentWindow (an X11 window id); check isValid() afterwards.
    X11Frame(IPlatformFrameCallback* frame, const CRect& size, unsigned long parentWindow);
    ~X11Frame() override;

    bool isValid() const { return window != 0; }
    bool setSize(const CRect& rect) override;
    bool getSize(CRect& rect) const override;
    bool getCurrentMousePosition(CPoint& where) const override;
    bool getCurrentMouseButtons(CButtonState& buttons) const override;
    bool invalidRect(const CRect& rect) override;
    bool setKeyboardFocus() override;
    void* getPlatformRepresentation() const override;
    IPlatformTextEdit* createPlatformTextEdit(IPlatformTextEditCallback* textEdit) override;
    void updateWindow() override;
    // The X CLIPBOARD selection (UTF-8 text).
    bool setClipboardText(const std::string& text) override;
    bool getClipboardText(std::string& text) override;

    // Handles the pending events of every X11 frame and repaints them; returns the events handled.
    static int pumpAll();
    // Open X11 frames in this process.
    static int count();

  private:
    void handleEvent(XEvent& event);
    // Both send requests on the window: callers guard them against X errors.
    bool createSurfaces(unsigned long target);
    void destroySurfaces();
    // Drops the surfaces and the id of a window that no longer exists.
    void forgetWindow();

    unsigned long window = 0;
    CRect frameSize;
    CRect invalid; // guarded by invalidLock: redraw requests may come from other threads
    std::mutex invalidLock;
    CPoint mouse;
    CButtonState buttons;
    DoubleClickDetector doubleClicks;
    cairo_surface_t* backBuffer = nullptr;
    cairo_surface_t* windowSurface = nullptr;
};

} // namespace VSTGUI
