/*
 * Starts programs with posix_spawnp and collects their exit statuses with waitpid. Both entry
 * points first reap children left by earlier calls, then build an argument vector and spawn. run
 * polls for a bounded time and parks a child that is still going in a mutex-guarded list for later
 * reaping; runForOutput reads the child's standard output to its end and then blocks until it
 * exits.
 */
#include "platform/os/posix/ChildProcess.h"

#include <cerrno>
#include <fcntl.h>
#include <chrono>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tev
{

namespace
{
std::mutex runningLock;
std::vector<pid_t>& runningChildren()
{
    static std::vector<pid_t> children;
    return children;
}
} // namespace

void ChildProcess::reapFinished()
{
    std::lock_guard<std::mutex> guard(runningLock);
    auto& children = runningChildren();
    for (std::size_t i = 0; i < children.size();)
    {
        // WNOHANG yields 0 for a child still running, which stays listed. ECHILD means it was
        // collected elsewhere, so the pid is dropped too.
        const pid_t done = ::waitpid(children[i], nullptr, WNOHANG);
        if (done == children[i] || (done < 0 && errno == ECHILD))
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

namespace
{
// The pointers borrow from program and args, which must outlive the vector; the closing null marks
// its end for the spawn call.
std::vector<char*> argumentVector(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    return argv;
}

int exitStatus(int status)
{
    // Status 127 is how a spawned child reports a failed exec, so a program that itself exits with
    // 127 also counts as not started. Death by signal 9 gives 128 + 9 = 137.
    if (WIFEXITED(status))
        return WEXITSTATUS(status) == 127 ? ChildProcess::kNotStarted : WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
} // namespace

int ChildProcess::runForOutput(const std::string& program, const std::vector<std::string>& args,
                               std::string& output)
{
    reapFinished();
    output.clear();
    int fds[2];
    // Close-on-exec keeps both pipe ends out of other spawned programs; the dup2 copy on
    // descriptor 1 stays open in this child.
    if (::pipe2(fds, O_CLOEXEC) != 0) return kNotStarted;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    std::vector<char*> argv = argumentVector(program, args);
    pid_t pid = 0;
    const int started = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (started != 0)
    {
        ::close(fds[0]);
        return kNotStarted;
    }
    char buffer[4096];
    // Drain before waiting: a child blocked on a full pipe would never exit.
    for (;;)
    {
        const ssize_t n = ::read(fds[0], buffer, sizeof(buffer));
        if (n > 0)
            output.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(fds[0]);
    int status = 0;
    for (;;)
    {
        const pid_t done = ::waitpid(pid, &status, 0);
        if (done == pid) return exitStatus(status);
        if (done < 0 && errno != EINTR) return 0; // the host reaps children itself: the output tells
    }
}

int ChildProcess::run(const std::string& program, const std::vector<std::string>& args, int waitMs)
{
    reapFinished();
    std::vector<char*> argv = argumentVector(program, args);

    pid_t pid = 0;
    if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return kNotStarted;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;)
    {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
        {
            return exitStatus(status);
        }
        if (done < 0 && errno != EINTR)
            return 0; // the host reaps children itself: the start is all we can know
        // Tested after waitpid, so a waitMs of 0 still checks once and never sleeps.
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::lock_guard<std::mutex> guard(runningLock);
    runningChildren().push_back(pid);
    return kStillRunning;
}

} // namespace tev
