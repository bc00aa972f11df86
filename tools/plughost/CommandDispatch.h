// The command-line shape the hosts share: "<tool> <command> ...", a usage line per command.
#pragma once

#include <string>
#include <vector>

namespace plughost
{

struct ToolCommand
{
    const char* name;
    int (*run)(const std::vector<std::string>& args);
    const char* usage; // "info <plugin>    what it does"
};

// Runs the command argv[1] names with the arguments after it and answers its exit status; prints the
// usage (to standard output for --help, else to standard error with exitUsage) otherwise.
int dispatchCommand(const char* tool, const std::vector<ToolCommand>& commands, int argc, char** argv, int exitOk,
                    int exitUsage);

} // namespace plughost
