// rtashost: loads an RTAS bridge as an RTAS or AudioSuite host does and reports on it or runs audio
// through it.
#include "tools/rtashost/Session.h"

#include <cstring>
#include <iostream>

namespace
{

struct Command
{
    const char* name;
    int (*run)(const std::vector<std::string>& args);
    const char* usage;
};

const Command commands[] = {
    {"info", rtashost::runInfo,
     "info <bridge>                   group, effect types, controls with their texts"},
    {"render", rtashost::runRender,
     "render <bridge> [options]       real-time process over a file or signal"},
    {"audiosuite", rtashost::runAudioSuite,
     "audiosuite <bridge> [options]   one AudioSuite pass over a file"},
    {"chunk", rtashost::runChunk, "chunk save|load <bridge> <file> the state chunk to a file and back"},
    {"view", rtashost::runView,
     "view <bridge> [options]         the editor in a host window, with a screenshot"},
};

void printUsage(std::ostream& out)
{
    out << "usage: rtashost <command> ...\n";
    for (const Command& command : commands)
        out << "  rtashost " << command.usage << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0)
    {
        printUsage(argc < 2 ? std::cerr : std::cout);
        return argc < 2 ? rtashost::exitUsage : rtashost::exitOk;
    }
    for (const Command& command : commands)
        if (std::strcmp(argv[1], command.name) == 0)
            return command.run(std::vector<std::string>(argv + 2, argv + argc));
    rtashost::complain(std::string("unknown command \"") + argv[1] + "\"");
    printUsage(std::cerr);
    return rtashost::exitUsage;
}
