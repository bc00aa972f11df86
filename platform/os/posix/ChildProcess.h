// Programs started with an argument vector (never through a shell), for the desktop services.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace tev
{

// Starts a program found on PATH with the given arguments and waits a bounded time for it. Children
// still running after the wait are remembered and reaped by a later call, so no thread of ours
// outlives the call and no child stays a zombie for long.
class ChildProcess
{
  public:
    static constexpr int kStillRunning = -1000;
    static constexpr int kNotStarted = -1001;

    // Starts program with args (argv[1] on) and waits up to waitMs for its exit: its exit status,
    // kStillRunning after the wait, kNotStarted when it could not be started (for example not on PATH).
    static int run(const std::string& program, const std::vector<std::string>& args, int waitMs);

    // Starts program with args and waits for its exit, collecting what it writes to its standard
    // output in output (for dialogs that print the user's answer): its exit status, or kNotStarted.
    static int runForOutput(const std::string& program, const std::vector<std::string>& args,
                            std::string& output);

  private:
    static void reapFinished();
};

} // namespace tev
