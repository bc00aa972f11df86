// plughost: loads a VST 2.4 plug-in and reports on it or runs audio through it.
#include "tools/plughost/CommandDispatch.h"
#include "tools/plughost/Commands.h"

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

} // namespace plughost

int main(int argc, char** argv)
{
    using namespace plughost;
    // One line per command; each command's code lives in its own <Name>Command.cpp, declared in Commands.h.
    const std::vector<ToolCommand> commands = {
        {"info", runInfo, "info <plugin>                 identity, parameters, capabilities, pins, programs"},
        {"render", runRender, "render <plugin> [options]     run a WAV file or a generated signal through it"},
        {"editor", runEditor, "editor <plugin> [options]     open its editor in a window, idle it, take a screenshot"},
        {"chunk", runChunk, "chunk save|load <plugin> <file>  save the plug-in's chunk to a file, or load it back"},
    };
    return dispatchCommand("plughost", commands, argc, argv, exitOk, exitUsage);
}
