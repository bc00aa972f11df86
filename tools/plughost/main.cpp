// plughost: loads a VST 2.4 plug-in and reports on it or runs audio through it.
#include "tools/plughost/Commands.h"

#include <cstring>
#include <iostream>

namespace plughost
{

void complain(const std::string& message)
{
    std::cerr << "plughost: " << message << "\n";
}

std::unique_ptr<tev::HostedEffect> openPlugin(const std::string& path)
{
    std::string error;
    auto host = tev::HostedEffect::load(path, error);
    if (host == nullptr)
    {
        complain(error);
        return nullptr;
    }
    host->open();
    return host;
}

namespace
{

struct Command
{
    const char* name;
    int (*run)(const std::vector<std::string>& args);
    const char* usage;
};

// One line per command; each command's code lives in its own <Name>Command.cpp, declared in Commands.h.
const Command commands[] = {
    {"info", runInfo, "info <plugin>                 identity, parameters, capabilities, pins, programs"},
    {"render", runRender, "render <plugin> [options]     run a WAV file or a generated signal through it"},
    {"editor", runEditor,
     "editor <plugin> [options]     open its editor in a window, idle it, take a screenshot"},
    {"chunk", runChunk,
     "chunk save|load <plugin> <file>  save the plug-in's chunk to a file, or load it back"},
};

void printUsage(std::ostream& out)
{
    out << "usage: plughost <command> ...\n";
    for (const Command& command : commands)
        out << "  plughost " << command.usage << "\n";
    out << "  plughost <command> --help    the command's options\n";
}

} // namespace
} // namespace plughost

int main(int argc, char** argv)
{
    using namespace plughost;
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)
    {
        printUsage(argc < 2 ? std::cerr : std::cout);
        return argc < 2 ? exitUsage : exitOk;
    }
    for (const Command& command : commands)
        if (std::strcmp(argv[1], command.name) == 0)
            return command.run(std::vector<std::string>(argv + 2, argv + argc));
    complain(std::string("unknown command \"") + argv[1] + "\"");
    printUsage(std::cerr);
    return exitUsage;
}
