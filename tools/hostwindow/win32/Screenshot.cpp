// What a Win32 window shows, as a PNG file: each visible descendant asked to print itself into one
// picture at its place, then encoded by GDI+.
#include "tools/hostwindow/win32/Screenshot.h"

#include <objidl.h>
#include <gdiplus.h>
#include <vector>

namespace hostwindow
{

namespace
{

// Handed to printChild through the enumeration's LPARAM: root gives the picture's origin, and dc
// is shared by all windows painted.
struct PrintTarget
{
    HWND root;
    HDC dc;
};

// Paints one descendant of the root into the picture at its place (parents come before children).
BOOL CALLBACK printChild(HWND child, LPARAM param)
{
    auto* target = reinterpret_cast<PrintTarget*>(param);
    // TRUE goes on to the next window; FALSE would end the enumeration and lose the rest.
    if (!IsWindowVisible(child)) return TRUE;
    POINT origin{0, 0};
    MapWindowPoints(child, target->root, &origin, 1);
    RECT r{};
    GetClientRect(child, &r);
    // Saved and restored around each window, or the clip rectangles would keep cutting into one
    // another.
    const int saved = SaveDC(target->dc);
    // The origin is moved before clipping because the clip rectangle is in the moved coordinates:
    // a child at 40, 10 paints its own 0, 0 there.
    SetViewportOrgEx(target->dc, origin.x, origin.y, nullptr);
    IntersectClipRect(target->dc, 0, 0, r.right, r.bottom);
    SendMessageW(child, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(target->dc), PRF_CLIENT | PRF_ERASEBKGND);
    RestoreDC(target->dc, saved);
    return TRUE;
}

bool pngEncoder(CLSID& clsid)
{
    UINT count = 0, bytes = 0;
    // The size in bytes covers the codec records and the strings they point to, so the buffer is
    // sized by bytes and not by count.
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

} // namespace

bool writeScreenshot(HWND window, int width, int height, const std::string& path)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory, the order the GDI+ bitmap below reads
    // with its positive stride.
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
    // Visits descendants at all depths but not window itself, whose own area stays black unless a
    // child paints over it.
    EnumChildWindows(window, printChild, reinterpret_cast<LPARAM>(&target));
    // GDI may hold drawing back in a batch; it must be finished before the pixels are read
    // directly.
    GdiFlush();
    bool ok = false;
    {
        // Works on the DIB's memory without a copy, so the block ends its life before the DIB is
        // deleted. At 32 bits a row is exactly width * 4 bytes, with no padding.
        Gdiplus::Bitmap picture(width, height, width * 4, PixelFormat32bppRGB, static_cast<BYTE*>(bits));
        CLSID png;
        const int n = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
        std::wstring wide(n > 0 ? static_cast<size_t>(n) : 1, L'\0');
        if (n > 0) MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, &wide[0], n);
        ok = pngEncoder(png) && picture.Save(wide.c_str(), &png, nullptr) == Gdiplus::Ok;
    }
    // A bitmap cannot be deleted while it is selected into a device context.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(dib);
    return ok;
}

} // namespace hostwindow
