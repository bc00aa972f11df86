// The X11 backend: a child window of the host's window, painted with cairo through a back buffer.
// Events and repaints are handled when PlatformRunLoop::pump runs (the editor's idle), on the thread
// that opened the frame, over that thread's own connection; no threads of our own.
#pragma once

#include "platform/vstgui/DoubleClickDetector.h"
#include "platform/vstgui/IPlatformFrame.h"
#include <mutex>

typedef struct _cairo_surface cairo_surface_t;
typedef union _XEvent XEvent;
typedef struct _XDisplay Display;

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

    // Handles the pending events of the X11 frames opened on the calling thread and repaints them;
    // returns the events handled. Frames of other threads are left to their own threads.
    static int pumpAll();
    // The same without the repaint.
    static int pumpEvents();
    // Open X11 frames in this process.
    static int count();

  private:
    static int pump(bool repaint);
    void handleEvent(XEvent& event);
    // Both send requests on the window: callers guard them against X errors.
    bool createSurfaces(unsigned long target);
    void destroySurfaces();
    // Drops the surfaces and the id of a window that no longer exists.
    void forgetWindow();

    Display* display = nullptr; // the connection of the thread that opened the frame
    unsigned long window = 0;
    CRect frameSize;
    CRect invalid; // guarded by invalidLock: redraw requests may come from other threads
    std::mutex invalidLock;
    CPoint mouse;
    CButtonState buttons;
    DoubleClickDetector doubleClicks;
    cairo_surface_t* backBuffer = nullptr;
    cairo_surface_t* windowSurface = nullptr;
    void* directVisual = nullptr; // the window's Visual when the back buffer's pixels fit it as they are
};

} // namespace VSTGUI
