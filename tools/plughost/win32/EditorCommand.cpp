// plughost editor on Windows: opens a plug-in's editor in a window of its own, runs its message loop
// and idles it as a host does, writes a screenshot (the window's pixels, the plug-in's child windows
// included, as PNG) and closes it again.
#include "tools/plughost/Commands.h"
#include "tools/plughost/EditorSetup.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

namespace plughost
{

namespace
{

const char* const editorUsageNote = "";

const wchar_t* const kHostClass = L"PlughostEditorHost";
const DWORD kTopStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

// A top-level window and inside it the child window the plug-in gets: hosts hand plug-ins a child.
struct HostWindows
{
    HWND top = nullptr;
    HWND area = nullptr;

    bool create(int width, int height)
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        wc.lpszClassName = kHostClass;
        RegisterClassW(&wc);
        top = CreateWindowExW(0, kHostClass, L"plughost editor", kTopStyle, 0, 0, 100, 100, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
        if (!top) return false;
        area = CreateWindowExW(0, kHostClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width,
                               height, top, nullptr, GetModuleHandleW(nullptr), nullptr);
        resize(width, height);
        ShowWindow(top, SW_SHOWNORMAL);
        return area != nullptr;
    }
    void resize(int width, int height)
    {
        RECT r{0, 0, width, height};
        AdjustWindowRectEx(&r, kTopStyle, FALSE, 0);
        SetWindowPos(top, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
        if (area) SetWindowPos(area, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    }
    ~HostWindows()
    {
        if (top) DestroyWindow(top);
    }
};

void pumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

struct PrintTarget
{
    HWND root;
    HDC dc;
};

// Paints one descendant of the root into the picture at its place (parents come before children).
BOOL CALLBACK printChild(HWND child, LPARAM param)
{
    auto* target = reinterpret_cast<PrintTarget*>(param);
    if (!IsWindowVisible(child)) return TRUE;
    POINT origin{0, 0};
    MapWindowPoints(child, target->root, &origin, 1);
    RECT r{};
    GetClientRect(child, &r);
    const int saved = SaveDC(target->dc);
    SetViewportOrgEx(target->dc, origin.x, origin.y, nullptr);
    IntersectClipRect(target->dc, 0, 0, r.right, r.bottom);
    SendMessageW(child, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(target->dc), PRF_CLIENT | PRF_ERASEBKGND);
    RestoreDC(target->dc, saved);
    return TRUE;
}

bool pngEncoder(CLSID& clsid)
{
    UINT count = 0, bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return false;
    std::vector<unsigned char> buffer(bytes);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, bytes, codecs) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i)
        if (std::wstring(codecs[i].MimeType) == L"image/png")
        {
            clsid = codecs[i].Clsid;
            return true;
        }
    return false;
}

// The window's picture, the plug-in's child windows included, as a PNG file.
bool writeScreenshot(HWND window, int width, int height, const std::string& path)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib) return false;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    PrintTarget target{window, dc};
    EnumChildWindows(window, printChild, reinterpret_cast<LPARAM>(&target));
    GdiFlush();
    bool ok = false;
    {
        Gdiplus::Bitmap picture(width, height, width * 4, PixelFormat32bppRGB, static_cast<BYTE*>(bits));
        CLSID png;
        const int n = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
        std::wstring wide(n > 0 ? static_cast<size_t>(n) : 1, L'\0');
        if (n > 0) MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, &wide[0], n);
        ok = pngEncoder(png) && picture.Save(wide.c_str(), &png, nullptr) == Gdiplus::Ok;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
    return ok;
}

} // namespace

int runEditor(const std::vector<std::string>& args)
{
    EditorRequest request;
    if (int status = prepareEditor(args, editorUsageNote, request); status >= 0) return status;
    auto& plugin = request.plugin;
    Gdiplus::GdiplusStartupInput gdiplusInput;
    ULONG_PTR gdiplusToken = 0;
    if (Gdiplus::GdiplusStartup(&gdiplusToken, &gdiplusInput, nullptr) != Gdiplus::Ok)
    {
        complain("GDI+ did not start");
        return exitFailed;
    }
    int status = exitOk;
    {
        int width = 0, height = 0;
        const bool sizeKnown = editorSizeBeforeOpen(*plugin, width, height);
        HostWindows host;
        plugin->clearRequests();
        if (!host.create(width, height))
        {
            complain("could not create the host window");
            status = exitFailed;
        }
        else if (!plugin->openEditor(host.area))
        {
            complain("the plug-in did not open its editor");
            status = exitFailed;
        }
        else
        {
            if (!sizeKnown && editorSizeAfterOpen(*plugin, width, height)) host.resize(width, height);
            // Idle at about 60 Hz, follow the plug-in's resize requests, run the message loop.
            long idles = 0;
            size_t resizesSeen = 0;
            const auto end =
                std::chrono::steady_clock::now() + std::chrono::duration<double>(request.seconds);
            do
            {
                pumpMessages();
                plugin->idleEditor();
                ++idles;
                const size_t seen = followResizes(*plugin, resizesSeen, width, height);
                if (seen != resizesSeen) host.resize(width, height);
                resizesSeen = seen;
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 16, QS_ALLINPUT);
            } while (std::chrono::steady_clock::now() < end);
            pumpMessages();

            status = reportEditorRun(request, width, height, idles, resizesSeen,
                                     [&](const std::string& path)
                                     { return writeScreenshot(host.area, width, height, path); });
            plugin->closeEditor();
        }
        plugin->suspend();
        plugin.reset();
    }
    Gdiplus::GdiplusShutdown(gdiplusToken);
    return status;
}

} // namespace plughost
