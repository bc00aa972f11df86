/*
 * Lays a native EDIT control over a text field and handles its messages in two places. The
 * constructor creates the control, then replaces the procedures of both the EDIT and its parent;
 * editProc reports Enter, Tab and focus loss to the callback, while parentProc answers the colour
 * request that Windows sends to the parent. editProc finds the box through the EDIT's user data,
 * and parentProc finds the parent's earlier procedure through a window property. The destructor
 * puts both procedures back before it destroys the window and then the GDI objects.
 */
#include "platform/vstgui/win32/TEVSystemBoxWin32.h"
#include "platform/os/win32/WideText.h"
#include "platform/vstgui/CView.h"
#include "platform/vstgui/win32/GdiplusBitmap.h"
#include "platform/vstgui/win32/GdiplusDrawContext.h"
#include "platform/vstgui/win32/WideDisplayText.h"
#include <cmath>

namespace VSTGUI
{

namespace
{
// Where the frame window's own procedure is kept while a box has replaced it.
const wchar_t* const kPreviousParentProc = L"TEVOroBoxParentProc";

// Drops the fraction towards zero, so 10.7 gives 10 and -3.5 gives -3.
int whole(CCoord v)
{
    return static_cast<int>(std::trunc(v));
}
} // namespace

TEVSystemBoxWin32::TEVSystemBoxWin32(HWND parent, IPlatformTextEditCallback* cb)
    : IPlatformTextEdit(cb), parentWindow(parent)
{
    // Returning early leaves editWindow null, which isValid reports and the destructor checks.
    if (!parent || !cb) return;
    boxRect = cb->platformGetEntryRect();
    CFontRef fontDesc = cb->platformGetFont();
    text = cb->platformGetText() ? cb->platformGetText() : "";
    openingText = text;

    DWORD style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
    switch (cb->platformGetHoriTxtAlign())
    {
    case kLeftText:
        style |= ES_LEFT;
        break;
    case kRightText:
        style |= ES_RIGHT;
        break;
    default:
        style |= ES_CENTER;
        break;
    }
    const std::wstring wide = WideDisplayText::fromBytes(text.c_str());
    auto* instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    editWindow = CreateWindowExW(0, L"EDIT", wide.c_str(), style, whole(boxRect.left), whole(boxRect.top),
                                 whole(boxRect.getWidth()), whole(boxRect.getHeight()), parent, nullptr,
                                 instance, nullptr);
    if (!editWindow) return;

    LOGFONTW lf{};
    // A negative height asks GDI for the character height rather than the cell height: size 12
    // gives -12.
    lf.lfHeight = -whole(fontDesc ? fontDesc->getSize() : 12);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = OUT_STRING_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    const std::wstring face = tev::WideText::fromUtf8(fontDesc ? fontDesc->getName() : "Arial");
    // Cuts a long name to 31 characters and the terminator.
    lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    font = CreateFontIndirectW(&lf);
    if (font) SendMessageW(editWindow, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);

    // The user data must be in place before editProc takes over, because editProc hands a window
    // without a box to DefWindowProcW, bypassing the EDIT's own behaviour.
    SetWindowLongPtrW(editWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SendMessageW(editWindow, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    // Selects the whole text, so that the first typed character replaces it.
    SendMessageW(editWindow, EM_SETSEL, 0, -1);
    SendMessageW(editWindow, EM_LIMITTEXT, kMaxTypedCharacters, 0);
    SetFocus(editWindow);
    previousEditProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        editWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TEVSystemBoxWin32::editProc)));

    makeBackgroundBrush();

    previousParentProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TEVSystemBoxWin32::parentProc)));
    // On a Win32Frame window the user data already holds the frame, so the earlier procedure is
    // kept in a property instead.
    SetPropW(parent, kPreviousParentProc, reinterpret_cast<HANDLE>(previousParentProc));
}

TEVSystemBoxWin32::~TEVSystemBoxWin32()
{
    if (previousParentProc)
    {
        SetWindowLongPtrW(parentWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousParentProc));
        RemovePropW(parentWindow, kPreviousParentProc);
    }
    if (editWindow)
    {
        // Messages of the destruction (the focus leaving) go to the EDIT's own procedure.
        SetWindowLongPtrW(editWindow, GWLP_USERDATA, 0);
        if (previousEditProc)
            SetWindowLongPtrW(editWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousEditProc));
        DestroyWindow(editWindow);
    }
    // The font and brush go last, once the EDIT that uses them no longer exists.
    if (font) DeleteObject(font);
    if (backgroundBrush) DeleteObject(backgroundBrush);
}

void TEVSystemBoxWin32::makeBackgroundBrush()
{
    auto* field = dynamic_cast<CView*>(textEdit);
    const int w = whole(boxRect.getWidth()), h = whole(boxRect.getHeight());
    // Without a brush, parentProc passes the colour request on to the parent's earlier procedure.
    if (!field || w <= 0 || h <= 0) return;
    auto* pixels = new GdiplusBitmap(w, h, false);
    if (pixels->isValid())
    {
        GdiplusDrawContext context(pixels);
        context.beginDraw();
        CColor back = textEdit->platformGetBackColor();
        // Full alpha gives the brush an opaque base even when the field's back colour is
        // translucent.
        back.alpha = 255;
        context.clear(CRect(0, 0, w, h), back);
        // The field draws in its parent's coordinates: move them so that the box's corner is at (0, 0).
        CPoint corner(whole(boxRect.left), whole(boxRect.top));
        field->frameToLocal(corner);
        // If the corner maps to (40, 20), the offset is (-40, -20), and what the field draws at
        // (40, 20) lands on the brush's first pixel.
        context.setOffset(CPoint(-corner.x, -corner.y));
        field->draw(&context); // the field is editing: it draws its background only
        context.endDraw();
        backgroundBrush = CreatePatternBrush(pixels->getDib());
    }
    pixels->forget();
}

// The returned pointer refers to the text member, so it lasts only until that changes or the box
// is destroyed.
UTF8StringPtr TEVSystemBoxWin32::getText()
{
    if (!editWindow)
    {
        text.clear();
        return text.c_str();
    }
    wchar_t buffer[kReadBackBuffer] = {};
    const int n = GetWindowTextW(editWindow, buffer, kReadBackBuffer);
    const std::wstring shown(buffer, static_cast<std::size_t>(n < 0 ? 0 : n));
    // Comparing the decoded forms tells whether the text was changed; converting back regardless
    // would turn stored ANSI bytes into UTF-8.
    if (shown == WideDisplayText::fromBytes(openingText.c_str()))
        text = openingText;
    else
        text = tev::WideText::toUtf8(shown.c_str(), static_cast<int>(shown.size()));
    return text.c_str();
}

bool TEVSystemBoxWin32::setText(UTF8StringPtr newText)
{
    if (!editWindow || !newText || text == newText) return false;
    text = newText;
    return SetWindowTextW(editWindow, WideDisplayText::fromBytes(newText).c_str()) != 0;
}

LRESULT CALLBACK TEVSystemBoxWin32::editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* box = reinterpret_cast<TEVSystemBoxWin32*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!box) return DefWindowProcW(hwnd, message, wParam, lParam);
    // The handlers below may end the editing, which destroys the box: nothing touches it afterwards.
    switch (message)
    {
    case WM_KILLFOCUS:
        box->textEdit->platformLooseFocus(false);
        return 0;
    case WM_GETDLGCODE:
        // Asks a host's dialog loop to leave keys such as Tab and Enter to this window.
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN)
        {
            box->textEdit->platformLooseFocus(true);
            return 0;
        }
        if (wParam == VK_TAB)
        {
            VstKeyCode key;
            key.virt = VKEY_TAB;
            key.modifier = GetKeyState(VK_SHIFT) < 0 ? MODIFIER_SHIFT : 0;
            // Read before the callback, which may destroy the box; with this copy the key can
            // still be forwarded afterwards.
            const WNDPROC previous = box->previousEditProc;
            if (box->textEdit->platformOnKeyDown(key)) return 0;
            return CallWindowProcW(previous, hwnd, message, wParam, lParam);
        }
        break;
    case WM_CHAR:
        // The EDIT window would beep at the Enter and Tab characters that follow the keys above.
        if (wParam == '\r' || wParam == '\t') return 0;
        break;
    default:
        break;
    }
    return CallWindowProcW(box->previousEditProc, hwnd, message, wParam, lParam);
}

LRESULT CALLBACK TEVSystemBoxWin32::parentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // An EDIT asks its parent for its colours, with the device context in wParam and its own
    // handle in lParam.
    if (message == WM_CTLCOLOREDIT)
    {
        auto* box = reinterpret_cast<TEVSystemBoxWin32*>(
            GetWindowLongPtrW(reinterpret_cast<HWND>(lParam), GWLP_USERDATA));
        if (box && box->editWindow == reinterpret_cast<HWND>(lParam))
        {
            auto dc = reinterpret_cast<HDC>(wParam);
            const CColor f = box->textEdit->platformGetFontColor();
            const CColor b = box->textEdit->platformGetBackColor();
            SetTextColor(dc, RGB(f.red, f.green, f.blue));
            SetBkColor(dc, RGB(b.red, b.green, b.blue));
            SetBkMode(dc, TRANSPARENT);
            // Windows paints the EDIT's background with the brush returned here; the box still
            // owns it and deletes it.
            if (box->backgroundBrush) return reinterpret_cast<LRESULT>(box->backgroundBrush);
        }
    }
    auto previous = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kPreviousParentProc));
    return previous ? CallWindowProcW(previous, hwnd, message, wParam, lParam)
                    : DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace VSTGUI
