/*
 * Picks a subcommand from a table by exact name and hands it the remaining arguments. The status
 * of the chosen command is passed on unchanged, while the caller supplies the codes for help and
 * for bad usage.
 */
#include "tools/plughost/CommandDispatch.h"

#include <cstring>
#include <iostream>

namespace plughost
{

namespace
{

void printUsage(const char* tool, const std::vector<ToolCommand>& commands, std::ostream& out)
{
    out << "usage: " << tool << " <command> ...\n";
    for (const ToolCommand& command : commands)
        out << "  " << tool << " " << command.usage << "\n";
    out << "  " << tool << " <command> --help    the command's options\n";
}

} // namespace

int dispatchCommand(const char* tool, const std::vector<ToolCommand>& commands, int argc, char** argv, int exitOk,
                    int exitUsage)
{
    // The argc test comes first because argv[1] may be read only when an argument exists.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)
    {
        printUsage(tool, commands, argc < 2 ? std::cerr : std::cout);
        return argc < 2 ? exitUsage : exitOk;
    }
    // Tool and command name are left out: "plughost chunk save a b" passes "save", "a" and "b".
    for (const ToolCommand& command : commands)
        if (std::strcmp(argv[1], command.name) == 0)
            return command.run(std::vector<std::string>(argv + 2, argv + argc));
    std::cerr << tool << ": unknown command \"" << argv[1] << "\"\n";
    printUsage(tool, commands, std::cerr);
    return exitUsage;
}

} // namespace plughost
