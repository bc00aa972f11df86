// The native text entry of the Win32 frame: an EDIT child window over a CTextEdit while the user
// types, in the field's font and colours, the field's background showing behind the text (a pattern
// brush painted from the field). Enter, Tab and the loss of focus go back to the control's text
// edit logic; Escape and everything else stay with the EDIT window. UI thread only.
#pragma once

#include "platform/vstgui/IPlatformTextEdit.h"
#include <string>
#include <windows.h>

namespace VSTGUI
{

class TEVSystemBoxWin32 : public IPlatformTextEdit
{
  public:
    static constexpr int kMaxTypedCharacters = 255;
    static constexpr int kReadBackBuffer = 100; // getText keeps at most 99 characters

    // Opens the box on parent (the frame's window) over callback's field; check isValid().
    TEVSystemBoxWin32(HWND parent, IPlatformTextEditCallback* callback);
    ~TEVSystemBoxWin32() override;

    bool isValid() const { return editWindow != nullptr; }
    // The window's text as UTF-8; the bytes the box opened with while the window still shows them
    // unchanged (a name in the ANSI code page stays as it is stored).
    UTF8StringPtr getText() override;
    // Sets the window's text when it differs from the last one read or set; true when it was set.
    bool setText(UTF8StringPtr text) override;
    bool updateSize() override { return false; }

  private:
    static LRESULT CALLBACK editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK parentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void makeBackgroundBrush();

    HWND editWindow = nullptr;
    HFONT font = nullptr;
    HBRUSH backgroundBrush = nullptr;
    WNDPROC previousEditProc = nullptr;
    std::string text;
    WNDPROC previousParentProc = nullptr;
    HWND parentWindow = nullptr;
    CRect boxRect;
    std::string openingText;
};

} // namespace VSTGUI
