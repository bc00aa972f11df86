// Starts a private Xvfb on a free display for the tests that need real X11 windows, points DISPLAY at
// it, and stops it again. CI has no display of its own.
#pragma once

#include <string>
#include <sys/types.h>

class XvfbServer
{
  public:
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // True once the server answers connections.
    bool isRunning() const { return running; }
    const std::string& display() const { return name; }
    const std::string& error() const { return failure; }

  private:
    pid_t pid = -1;
    bool running = false;
    std::string name;
    std::string failure;
};
