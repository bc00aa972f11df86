// The window a command-line host opens a plug-in's editor or view in, and the host's timer loop
// around it. Written once per window system: X11 (HostWindow.cpp) and Win32 (win32/HostWindow.cpp),
// shared by plughost, aaxhost and rtashost.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace hostwindow
{

class HostWindow
{
public:
    HostWindow();
    ~HostWindow(); // destroys the window and leaves the window system
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    // Reaches the window system (the X display; GDI+ for the screenshots on Windows); false with the
    // reason in problem.
    bool connect(std::string& problem);
    // Creates and shows the window with a client area of width x height; false when the system refuses.
    bool create(const std::string& title, int width, int height);
    // What the plug-in opens into: the X window, or on Windows the child window that stands for a
    // host's container inside the top-level one.
    void* parent() const;
    void resize(int width, int height);
    // A left button press and release at a point of the client area, delivered as a user's would be.
    void click(int x, int y);

    // The host's timer: for the given seconds (and at least once), handles the window's waiting
    // messages, then calls tick, then waits periodMs; a tick that answers false ends it early.
    void runTimer(double seconds, int periodMs, const std::function<bool()>& tick);
    // Handles the messages that are waiting.
    void handleMessages();

    // What the client area shows, the plug-in's windows included, as a PNG file; false when it
    // cannot be read or written.
    bool screenshot(int width, int height, const std::string& path);

private:
    struct System;
    std::unique_ptr<System> system;
};

} // namespace hostwindow
