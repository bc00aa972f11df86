// The window behind a CFrame. Backends: offscreen (cairo image), X11 with cairo, Win32 with GDI+.
#pragma once

#include "platform/vstgui/CBaseObject.h"
#include "platform/vstgui/CButtonState.h"
#include "platform/vstgui/CRect.h"
#include <string>

namespace VSTGUI
{

class IPlatformFrameCallback;
class IPlatformTextEdit;
class IPlatformTextEditCallback;

class IPlatformFrame : public CBaseObject
{
  public:
    // Makes the backend for type (kDefaultNative picks this platform's window system); parent is the
    // native parent window (an X11 window id cast to a pointer, an HWND) or null offscreen. Null on failure.
    static IPlatformFrame* create(IPlatformFrameCallback* frame, const CRect& size, void* parent,
                                  PlatformType type);

    // Resizes the window to rect's size.
    virtual bool setSize(const CRect& rect) = 0;
    virtual bool getSize(CRect& rect) const = 0;
    // The pointer position in frame coordinates.
    virtual bool getCurrentMousePosition(CPoint& where) const = 0;
    virtual bool getCurrentMouseButtons(CButtonState& buttons) const = 0;
    // Marks rect (frame coordinates) for repainting.
    virtual bool invalidRect(const CRect& rect) = 0;
    // Gives the window the keyboard focus.
    virtual bool setKeyboardFocus() = 0;
    // The native window (X11 window id, HWND), or null offscreen.
    virtual void* getPlatformRepresentation() const = 0;
    // A text entry over a CTextEdit; null when the backend has none.
    virtual IPlatformTextEdit* createPlatformTextEdit(IPlatformTextEditCallback* textEdit) = 0;
    // Repaints what was invalidated (also done by the backend's own event handling).
    virtual void updateWindow() = 0;
    // The clipboard's text (UTF-8). The window system's clipboard where the backend has one, else
    // one shared by the process's frames. False when there is no text to paste.
    virtual bool setClipboardText(const std::string& text);
    virtual bool getClipboardText(std::string& text);

  protected:
    explicit IPlatformFrame(IPlatformFrameCallback* cb) : frame(cb) {}
    IPlatformFrameCallback* frame;
};

} // namespace VSTGUI
