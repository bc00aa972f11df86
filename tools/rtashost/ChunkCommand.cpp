// rtashost chunk save|load: the bridge's state chunk 'All ' to a file and back into a fresh instance.
#include "tools/plughost/CommandLine.h"
#include "tools/rtashost/Session.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

namespace rtashost
{

// Saves a bridge's state chunk to a file or loads one into a newly opened session. Both directions
// share the argument check and the session, which opens as stereo at 44100 Hz although no audio is
// run. Loading reads the chunk back afterwards and compares it with the file.
int runChunk(const std::vector<std::string>& args)
{
    plughost::CommandLine line({"param"}, {"help"});
    const bool parsed = line.parse(args);
    const auto& words = line.positional();
    if (!parsed || line.has("help") || words.size() != 3 || (words[0] != "save" && words[0] != "load"))
        return line.showUsage("usage: rtashost chunk save <bridge> <file> [--param ID=VALUE ...]\n"
                              "       rtashost chunk load <bridge> <file>\n",
                              complain)
                   ? exitOk
                   : exitUsage;
    Session session;
    if (!session.open(words[1], TypeChoice::stereo, 44100, 1024)) return exitFailed;
    if (words[0] == "save")
    {
        // Comes before stateChunk so that the saved state contains the values given with --param.
        if (!session.setParameters(line)) return exitUsage;
        const std::vector<uint8_t> state = session.stateChunk();
        std::ofstream out(words[2], std::ios::binary);
        out.write(reinterpret_cast<const char*>(state.data()), static_cast<std::streamsize>(state.size()));
        if (!out)
        {
            complain("cannot write " + words[2]);
            return exitFailed;
        }
        std::printf("saved chunk 'All ': %zu bytes to %s\n", state.size(), words[2].c_str());
        return exitOk;
    }
    std::ifstream in(words[2], std::ios::binary);
    if (!in)
    {
        complain("cannot read " + words[2]);
        return exitFailed;
    }
    // The empty braces make the end iterator, so the file is read to its end.
    const std::vector<uint8_t> state((std::istreambuf_iterator<char>(in)), {});
    session.loadStateChunk(state);
    std::printf("loaded chunk 'All ': %zu bytes\n", state.size());
    // A difference is reported but is not a failure: the exit code is the same either way.
    if (session.stateChunk() == state)
        std::printf("the bridge's chunk now equals the file\n");
    else
        std::printf("the bridge's chunk differs from the file\n");
    return exitOk;
}

} // namespace rtashost
