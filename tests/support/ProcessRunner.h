// Running a built tool from a test: its exit status and everything it printed, and files it wrote.
#pragma once

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

struct ProcessResult
{
    int status; // the exit status, -1 when it did not exit normally
    std::string output;
};

// Runs "tool arguments" through the shell (arguments quoted by the caller), standard error included.
inline ProcessResult runProcess(const std::string& tool, const std::string& arguments)
{
    const std::string command = "'" + tool + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ProcessResult result{-1, ""};
    if (!pipe) return result;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A path as one shell word (the tests' paths hold no quote).
inline std::string shellQuoted(const std::string& path)
{
    return "'" + path + "'";
}

inline std::vector<char> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}
