// The idle pump of the toolkit on platforms without a message loop of their own: window events,
// repaints and due timers, all on the caller's (UI) thread. Hosts drive it through effEditIdle.
#pragma once

namespace VSTGUI
{

class PlatformRunLoop
{
  public:
    // Handles pending window events, fires due timers and repaints; returns the events and ticks handled.
    static int pump();
};

} // namespace VSTGUI
