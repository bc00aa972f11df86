// rtashost: loads an RTAS bridge as an RTAS or AudioSuite host does and reports on it or runs audio
// through it.
#include "tools/plughost/CommandDispatch.h"
#include "tools/rtashost/Session.h"

int main(int argc, char** argv)
{
    using namespace rtashost;
    const std::vector<plughost::ToolCommand> commands = {
        {"info", runInfo, "info <bridge>                   group, effect types, controls with their texts"},
        {"render", runRender, "render <bridge> [options]       real-time process over a file or signal"},
        {"audiosuite", runAudioSuite, "audiosuite <bridge> [options]   one AudioSuite pass over a file"},
        {"chunk", runChunk, "chunk save|load <bridge> <file> the state chunk to a file and back"},
        {"view", runView, "view <bridge> [options]         the editor in a host window, with a screenshot"},
    };
    return plughost::dispatchCommand("rtashost", commands, argc, argv, exitOk, exitUsage);
}
