// The Win32 backend: a child window of the host's window, painted with GDI+ through a back buffer.
// Mouse, wheel, keys and painting come through the window's messages on the thread that opened it
// (the host's message loop); invalidation may come from any thread (InvalidateRect is thread-safe).
#pragma once

#include "platform/vstgui/IPlatformFrame.h"
#include <atomic>
#include <windows.h>

namespace VSTGUI
{

class GdiplusBitmap;

class Win32Frame : public IPlatformFrame
{
  public:
    // Opens a window of size inside parent; check isValid() afterwards.
    Win32Frame(IPlatformFrameCallback* frame, const CRect& size, HWND parent);
    ~Win32Frame() override;

    bool isValid() const { return window != nullptr; }
    bool setSize(const CRect& rect) override;
    bool getSize(CRect& rect) const override;
    bool getCurrentMousePosition(CPoint& where) const override;
    bool getCurrentMouseButtons(CButtonState& buttons) const override;
    bool invalidRect(const CRect& rect) override;
    bool setKeyboardFocus() override;
    void* getPlatformRepresentation() const override { return window.load(); }
    IPlatformTextEdit* createPlatformTextEdit(IPlatformTextEditCallback* textEdit) override;
    void updateWindow() override;

    // The back buffer (what the window shows once painted).
    GdiplusBitmap* getBackBuffer() const { return backBuffer; }
    // Windows of this class alive in the process (tests).
    static int count();
    // The window class of the frames.
    static const wchar_t* windowClassName();

  private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Paints area (client coordinates) into the back buffer.
    void render(const RECT& area);
    void paint(HDC dc, const RECT& area);
    bool makeBackBuffer();
    CButtonState buttonsFrom(WPARAM wParam) const;
    void mouseDown(const CPoint& where, CButtonState buttons);
    void mouseUp(const CPoint& where, CButtonState buttons);

    std::atomic<HWND> window{nullptr}; // read by invalidRect on any thread
    CRect frameSize;
    CPoint mouse{-1, -1};
    CButtonState buttons;
    bool trackingLeave = false;
    GdiplusBitmap* backBuffer = nullptr;
};

} // namespace VSTGUI
