/*
 * Hosts a VSTGUI frame in a child window of the parent it is given. Windows messages arrive in
 * windowProc, which finds the Win32Frame in the window's user data and passes them to handle; that
 * translates mouse, wheel and key input into callbacks on frame. Painting goes through a back
 * buffer: render has the callback draw into the bitmap, then paint copies it to the window. The
 * window class is shared and counted, so the last frame to go unregisters it. Either the
 * destructor or an outside destruction settles the counts, not both.
 */
#include "platform/vstgui/win32/Win32Frame.h"
#include "platform/vstgui/IPlatformFrameCallback.h"
#include "platform/vstgui/win32/GdiplusBitmap.h"
#include "platform/vstgui/win32/GdiplusDrawContext.h"
#include "platform/vstgui/win32/TEVSystemBoxWin32.h"
#include <windowsx.h>
#include <atomic>
#include <mutex>

namespace VSTGUI
{

namespace
{
// Counts live windows rather than Win32Frame objects: it rises once a window is set up and falls
// when it is destroyed.
std::atomic<int> frames{0};
std::mutex classLock;
int classUsers = 0;

// Finds the module by an address inside it, so in a library this is the library rather than the
// host's executable.
HINSTANCE ownModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ownModule), &module);
    return module;
}

unsigned char keyModifiers()
{
    unsigned char m = 0;
    if (GetKeyState(VK_SHIFT) < 0) m |= MODIFIER_SHIFT;
    if (GetKeyState(VK_CONTROL) < 0) m |= MODIFIER_CONTROL;
    if (GetKeyState(VK_MENU) < 0) m |= MODIFIER_ALTERNATE;
    return m;
}

// The toolkit's virtual key for a Windows one; 0 for keys that arrive as characters (WM_CHAR).
unsigned char virtualKey(WPARAM vk)
{
    switch (vk)
    {
    case VK_BACK:
        return VKEY_BACK;
    case VK_TAB:
        return VKEY_TAB;
    case VK_CLEAR:
        return VKEY_CLEAR;
    case VK_RETURN:
        return VKEY_RETURN;
    case VK_PAUSE:
        return VKEY_PAUSE;
    case VK_ESCAPE:
        return VKEY_ESCAPE;
    case VK_SPACE:
        return VKEY_SPACE;
    case VK_END:
        return VKEY_END;
    case VK_HOME:
        return VKEY_HOME;
    case VK_LEFT:
        return VKEY_LEFT;
    case VK_UP:
        return VKEY_UP;
    case VK_RIGHT:
        return VKEY_RIGHT;
    case VK_DOWN:
        return VKEY_DOWN;
    case VK_PRIOR:
        return VKEY_PAGEUP;
    case VK_NEXT:
        return VKEY_PAGEDOWN;
    case VK_INSERT:
        return VKEY_INSERT;
    case VK_DELETE:
        return VKEY_DELETE;
    case VK_HELP:
        return VKEY_HELP;
    default:
        return 0;
    }
}

bool registerClass()
{
    std::lock_guard<std::mutex> guard(classLock);
    if (classUsers++ > 0) return true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = DefWindowProcW; // replaced per window below, so that the class carries no state
    wc.hInstance = ownModule();
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = Win32Frame::windowClassName();
    // A class of that name that already exists is used as it is; on another error the count is
    // taken back, so the next frame tries again.
    if (RegisterClassExW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS) return true;
    --classUsers;
    return false;
}

// A library unloaded with its class registered would leave the class pointing into freed code.
void unregisterClass()
{
    std::lock_guard<std::mutex> guard(classLock);
    if (classUsers > 0 && --classUsers == 0) UnregisterClassW(Win32Frame::windowClassName(), ownModule());
}
} // namespace

const wchar_t* Win32Frame::windowClassName()
{
    return L"TEVOroEditorFrame";
}

int Win32Frame::count()
{
    return frames.load();
}

Win32Frame::Win32Frame(IPlatformFrameCallback* cb, const CRect& size, HWND parent) : IPlatformFrame(cb)
{
    if (!parent || !IsWindow(parent) || !registerClass()) return;
    // A width or height below 1 becomes 1, so 0 by 300 gives a frame of 1 by 300.
    frameSize =
        CRect(0, 0, size.getWidth() < 1 ? 1 : size.getWidth(), size.getHeight() < 1 ? 1 : size.getHeight());
    if (!makeBackBuffer())
    {
        unregisterClass();
        return;
    }
    window = CreateWindowExW(0, windowClassName(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                             static_cast<int>(frameSize.getWidth()), static_cast<int>(frameSize.getHeight()),
                             parent, nullptr, ownModule(), nullptr);
    if (!window)
    {
        unregisterClass();
        return;
    }
    // User data comes first, because windowProc gives messages to DefWindowProcW while it is null.
    // The messages sent during creation went to the class's own DefWindowProcW.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32Frame::windowProc));
    ++frames;
    InvalidateRect(window, nullptr, FALSE);
}

Win32Frame::~Win32Frame()
{
    if (window)
    {
        // The host may have destroyed its window already (and ours with it): then WM_NCDESTROY
        // has cleared window.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        // With the user data cleared, the WM_NCDESTROY sent from this call bypasses the frame's
        // own handling, so the counts drop only once.
        DestroyWindow(window);
        window = nullptr;
        --frames;
        unregisterClass();
    }
    if (backBuffer) backBuffer->forget();
}

bool Win32Frame::makeBackBuffer()
{
    auto* b = new GdiplusBitmap(static_cast<int>(frameSize.getWidth()),
                                static_cast<int>(frameSize.getHeight()), false);
    if (!b->isValid())
    {
        b->forget();
        return false;
    }
    // The old bitmap is given up only after the new one has proved valid, so a failed attempt
    // keeps the old one.
    if (backBuffer) backBuffer->forget();
    backBuffer = b;
    return true;
}

bool Win32Frame::setSize(const CRect& rect)
{
    if (!window || rect.getWidth() < 1 || rect.getHeight() < 1) return false;
    frameSize = CRect(0, 0, rect.getWidth(), rect.getHeight());
    makeBackBuffer();
    SetWindowPos(window, nullptr, 0, 0, static_cast<int>(frameSize.getWidth()),
                 static_cast<int>(frameSize.getHeight()), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The whole window is repainted, because a new bitmap does not hold the frame's picture yet.
    InvalidateRect(window, nullptr, FALSE);
    return true;
}

bool Win32Frame::getSize(CRect& rect) const
{
    rect = frameSize;
    return true;
}

bool Win32Frame::getCurrentMousePosition(CPoint& where) const
{
    // The last message's position: hosts and tests may post mouse messages without moving the
    // cursor, and after the pointer has left, the position lies outside.
    where = mouse;
    return true;
}

bool Win32Frame::getCurrentMouseButtons(CButtonState& b) const
{
    b = buttons;
    return true;
}

bool Win32Frame::invalidRect(const CRect& rect)
{
    // Any thread: Windows clips the rectangle to the window and queues the repaint for its thread.
    const HWND hwnd = window;
    // Tests the local copy, so the check and the call below use the same handle.
    if (!hwnd) return false;
    CRect r(rect);
    r.makeIntegral();
    if (r.isEmpty()) return true;
    RECT rc{static_cast<LONG>(r.left), static_cast<LONG>(r.top), static_cast<LONG>(r.right),
            static_cast<LONG>(r.bottom)};
    return InvalidateRect(hwnd, &rc, FALSE) != 0;
}

bool Win32Frame::setKeyboardFocus()
{
    if (!window) return false;
    SetFocus(window);
    // Asks Windows again, since SetFocus returns the window that had the focus before, not whether
    // the change took hold.
    return GetFocus() == window;
}

IPlatformTextEdit* Win32Frame::createPlatformTextEdit(IPlatformTextEditCallback* textEdit)
{
    if (!window) return nullptr;
    auto* box = new TEVSystemBoxWin32(window, textEdit);
    if (box->isValid()) return box;
    // The box could not open; forget gives up the reference from new, and the caller gets null.
    box->forget();
    return nullptr;
}

void Win32Frame::updateWindow()
{
    if (window) UpdateWindow(window);
}

void Win32Frame::render(const RECT& area)
{
    if (!backBuffer) return;
    CRect r(area.left, area.top, area.right, area.bottom);
    r.bound(frameSize);
    if (r.isEmpty()) return;
    GdiplusDrawContext context(backBuffer);
    context.beginDraw();
    // The back buffer keeps its earlier picture, so the area is reset to black first; otherwise
    // translucent drawing would pile up from one paint to the next.
    context.clear(r, kBlackCColor);
    context.setClipRect(r);
    frame->platformDrawRect(&context, r);
    context.endDraw();
}

void Win32Frame::paint(HDC dc, const RECT& area)
{
    if (!backBuffer) return;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return;
    HGDIOBJ old = SelectObject(memory, backBuffer->getDib());
    BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, memory, area.left,
           area.top, SRCCOPY);
    // The back buffer must leave this context before the next paint, as a bitmap can be selected
    // into only one context at a time.
    SelectObject(memory, old);
    DeleteDC(memory);
}

CButtonState Win32Frame::buttonsFrom(WPARAM wParam) const
{
    int32 b = 0;
    if (wParam & MK_LBUTTON) b |= kLButton;
    if (wParam & MK_MBUTTON) b |= kMButton;
    if (wParam & MK_RBUTTON) b |= kRButton;
    if (wParam & MK_SHIFT) b |= kShift;
    if (wParam & MK_CONTROL) b |= kControl;
    // The mouse message flags carry no Alt, so its state is read from the keyboard.
    if (GetKeyState(VK_MENU) < 0) b |= kAlt;
    return CButtonState(b);
}

void Win32Frame::mouseDown(const CPoint& where, CButtonState b)
{
    mouse = where;
    buttons = b;
    // Capture keeps the moves and the release coming while a drag is outside the window.
    if (GetCapture() != window) SetCapture(window);
    CPoint p(where);
    frame->platformOnMouseDown(p, b);
}

void Win32Frame::mouseUp(const CPoint& where, CButtonState b)
{
    mouse = where;
    buttons = CButtonState(b.getModifierState());
    CPoint p(where);
    frame->platformOnMouseUp(p, b);
}

LRESULT CALLBACK Win32Frame::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<Win32Frame*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY)
    {
        // Destroyed with the host's window before the editor closed.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        // The destructor later finds window null and leaves the counts alone.
        self->window = nullptr;
        --frames;
        unregisterClass();
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    // A callback may release the frame's last other reference; the guard holds one until handle
    // returns.
    CBaseObjectGuard guard(self);
    return self->handle(message, wParam, lParam);
}

LRESULT Win32Frame::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The macros keep the sign, so a captured drag left of the window gives a negative x such as
    // -5. The point has meaning only for the mouse button and move messages.
    const CPoint at(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    switch (message)
    {
    case WM_ERASEBKGND:
        // Says the background is done: paint covers the area from the back buffer, and erasing it
        // first would flicker.
        return 1;
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        // BeginPaint also marks the area valid; without it Windows would keep sending WM_PAINT.
        HDC dc = BeginPaint(window, &ps);
        if (dc)
        {
            render(ps.rcPaint);
            paint(dc, ps.rcPaint);
        }
        EndPaint(window, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
    {
        RECT all{0, 0, static_cast<LONG>(frameSize.getWidth()), static_cast<LONG>(frameSize.getHeight())};
        render(all);
        paint(reinterpret_cast<HDC>(wParam), all);
        return 0;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    {
        // Only the modifiers come from wParam; the button comes from the message, so a right press
        // during a left drag reports the right button alone.
        int32 b = buttonsFrom(wParam).getModifierState();
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) b |= kLButton;
        if (message == WM_MBUTTONDOWN || message == WM_MBUTTONDBLCLK) b |= kMButton;
        if (message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK) b |= kRButton;
        if (message == WM_LBUTTONDBLCLK || message == WM_MBUTTONDBLCLK || message == WM_RBUTTONDBLCLK)
            b |= kDoubleClick;
        mouseDown(at, CButtonState(b));
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP:
    {
        int32 b = buttonsFrom(wParam).getModifierState();
        b |= message == WM_LBUTTONUP ? kLButton : message == WM_MBUTTONUP ? kMButton : kRButton;
        // On a button release wParam lists the buttons still held, so capture lasts until the last
        // one is up.
        if (!(wParam & (MK_LBUTTON | MK_MBUTTON | MK_RBUTTON)) && GetCapture() == window) ReleaseCapture();
        mouseUp(at, CButtonState(b));
        return 0;
    }
    case WM_MOUSEMOVE:
    {
        // TrackMouseEvent reports one leave and then stops, so WM_MOUSELEAVE clears the flag and
        // the next move asks again.
        if (!trackingLeave)
        {
            TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
            trackingLeave = TrackMouseEvent(&track) != 0;
        }
        mouse = at;
        buttons = buttonsFrom(wParam);
        CPoint p(at);
        frame->platformOnMouseMoved(p, buttons);
        return 0;
    }
    case WM_MOUSELEAVE:
    {
        trackingLeave = false;
        CPoint p(mouse);
        frame->platformOnMouseExited(p, buttons);
        mouse = CPoint(-1, -1);
        return 0;
    }
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    {
        // Wheel positions come in screen coordinates, unlike those of the other mouse messages.
        POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(window, &screen);
        mouse = CPoint(screen.x, screen.y);
        // A standard notch of 120 gives 1, and a fine wheel's 60 gives 0.5.
        const float notches = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
        const CButtonState mods(buttonsFrom(GET_KEYSTATE_WPARAM(wParam)).getModifierState());
        // Vertical: up is positive. Horizontal: left is positive, as the X11 frames report it.
        if (message == WM_MOUSEWHEEL)
            frame->platformOnMouseWheel(mouse, kMouseWheelAxisY, notches, mods);
        else
            frame->platformOnMouseWheel(mouse, kMouseWheelAxisX, -notches, mods);
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    {
        VstKeyCode key;
        key.virt = virtualKey(wParam);
        if (key.virt == 0) break;
        if (key.virt == VKEY_SPACE) key.character = ' ';
        key.modifier = keyModifiers();
        const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
        // A key the callback does not take goes on to DefWindowProcW, so that unhandled Alt
        // combinations keep their system meaning.
        if (down ? frame->platformOnKeyDown(key) : frame->platformOnKeyUp(key)) return 0;
        break;
    }
    case WM_CHAR:
    case WM_SYSCHAR:
    {
        // Control characters and the space came as virtual keys with their WM_KEYDOWN.
        const wchar_t c = static_cast<wchar_t>(wParam);
        // Surrogate halves are passed over too, because one half is not a character by itself;
        // 'A', 65, gets through.
        if (c <= 32 || c == 127 || (c >= 0xd800 && c <= 0xdfff)) break;
        VstKeyCode key;
        key.character = c;
        key.modifier = keyModifiers();
        if (frame->platformOnKeyDown(key)) return 0;
        break;
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace VSTGUI
