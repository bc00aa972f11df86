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

  private:
    static void reapFinished();
};

} // namespace tev
