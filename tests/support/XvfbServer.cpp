/*
 * Starts an Xvfb child process in the constructor and ends it in the destructor. The constructor
 * walks through display numbers, spawns a server on one that looks free and polls it until it
 * accepts a connection, exits or ten seconds pass. An accepted connection sets running, name and
 * DISPLAY together; when no attempt gets that far, failure holds the reason. A pid above 0 means a
 * child that still has to be stopped and reaped, so it returns to -1 once the child is gone.
 */
#include "tests/support/XvfbServer.h"
#include <X11/Xlib.h>
#include <chrono>
#include <fcntl.h>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

XvfbServer::XvfbServer()
{
    // A display whose lock file is absent is free; Xvfb itself refuses a taken one, so try a few.
    for (int n = 90 + static_cast<int>(getpid() % 200); n < 400 && !running; n += 7)
    {
        // The process id spreads the first number over 90 to 289, so test programs running side by
        // side tend to start apart: process 1234 tries :124, then :131.
        std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        struct stat st;
        if (stat(lock.c_str(), &st) == 0) continue;
        std::string disp = ":" + std::to_string(n);
        std::vector<std::string> args = {"Xvfb",         disp,        "-screen", "0",
                                         "1280x1024x24", "-nolisten", "tcp",     "-noreset"};
        // These pointers lead into the strings of args, which must stay unchanged until the spawn.
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0)
        {
            failure = "Xvfb could not be started (is the xvfb package installed?)";
            pid = -1;
            return;
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline)
        {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
            {
                pid = -1;
                break; // this display was taken after all: try the next
            }
            if (Display* d = XOpenDisplay(disp.c_str()))
            {
                XCloseDisplay(d);
                running = true;
                name = disp;
                setenv("DISPLAY", disp.c_str(), 1);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!running && pid > 0)
        {
            // The server is alive but never answered. It is reaped here, before the next number
            // overwrites pid.
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
    if (!running && failure.empty()) failure = "no display for Xvfb could be opened";
}

XvfbServer::~XvfbServer()
{
    if (pid > 0)
    {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}
