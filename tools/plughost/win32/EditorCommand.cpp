// The editor command on Windows: the plug-in's editor has no Win32 backend yet, so there is nothing
// to open; the command says so and fails instead of pretending.
#include "tools/plughost/Commands.h"

namespace plughost
{

int runEditor(const std::vector<std::string>&)
{
    complain("the editor command is not available in the Windows build yet");
    return exitFailed;
}

} // namespace plughost
