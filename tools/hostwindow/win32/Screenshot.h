// What a Win32 window shows, written as a PNG file with GDI+ (the hosts' editor and view screenshots).
#pragma once

#include <windows.h>
#include <string>

namespace hostwindow
{

// The window's picture, the plug-in's child windows included; false when it cannot be read or written.
// GDI+ must be started.
bool writeScreenshot(HWND window, int width, int height, const std::string& path);

} // namespace hostwindow
