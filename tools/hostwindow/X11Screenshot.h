// What an X11 window shows, written as a PNG file (the hosts' editor and view screenshots).
#pragma once

#include <X11/Xlib.h>
#include <string>

namespace hostwindow
{

// The window's picture, including the plug-in's child windows; false when it cannot be read or written.
bool writeScreenshot(Display* display, Window window, int width, int height, const std::string& path);

} // namespace hostwindow
