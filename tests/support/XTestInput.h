// A user's pointer on an X server, given through the XTest extension. Include gtest first: X11's
// macros clash with its names.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace XTestInput
{

// Moves the pointer to (x, y) of window w.
inline void moveTo(Display* display, Window w, int x, int y)
{
    int rx = 0, ry = 0;
    Window child;
    XTranslateCoordinates(display, w, DefaultRootWindow(display), x, y, &rx, &ry, &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), rx, ry, CurrentTime);
    XSync(display, False);
}

// Presses and releases button b where the pointer is.
inline void press(Display* display, unsigned int b)
{
    XTestFakeButtonEvent(display, b, True, CurrentTime);
    XTestFakeButtonEvent(display, b, False, CurrentTime);
    XSync(display, False);
}

// A left click at (x, y) of window w.
inline void click(Display* display, Window w, int x, int y)
{
    moveTo(display, w, x, y);
    press(display, 1);
}

} // namespace XTestInput
