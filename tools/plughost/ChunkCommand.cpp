// plughost chunk: saves a plug-in's chunk (its whole state, as a host saves it in a project) to a
// file, and hands a saved chunk back to a fresh instance, as a host does when it opens the project.
#include "tools/plughost/CommandLine.h"
#include "tools/plughost/Commands.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

namespace plughost
{

namespace
{

const char* const chunkUsage =
    "usage: plughost chunk save <plugin> <file> [--param ID=VALUE]...\n"
    "       plughost chunk load <plugin> <file>\n"
    "  save                   writes the plug-in's chunk (effGetChunk) to file, after setting the\n"
    "                         parameters given (normalised values from 0 to 1)\n"
    "  load                   hands file to a fresh instance (effSetChunk), prints every parameter the\n"
    "                         load changed and whether the instance's own chunk now equals the file\n";

// Values are read in ID order, so the index in the result is the parameter ID. The load command
// takes one such list before and one after the chunk and compares them by index.
std::vector<float> parameterValues(tev::HostedEffect& host)
{
    std::vector<float> values;
    for (VstInt32 id = 0; id < host.effect()->numParams; ++id)
        values.push_back(host.getParameter(id));
    return values;
}

// Parameters are set in the order given, so a repeated ID ends with its last value, and the chunk
// is fetched only after all of them are in place. A malformed assignment stops the command before
// the file is opened, which leaves an existing file as it was.
int save(tev::HostedEffect& host, const std::string& file, const CommandLine& line)
{
    for (const std::string& param : line.all("param"))
    {
        long id = 0;
        double value = 0;
        const size_t equals = param.find('=');
        // The text is parsed before the range tests use the numbers. "3=0.5" sets parameter 3 to
        // 0.5 if the plug-in has at least four; "3=1.5", "=0.5" and "3" are refused.
        if (equals == std::string::npos || !CommandLine::toInt(param.substr(0, equals), id) ||
            !CommandLine::toDouble(param.substr(equals + 1), value) || value < 0.0 || value > 1.0 || id < 0 ||
            id >= host.effect()->numParams)
        {
            complain(
                "--param wants ID=VALUE with a parameter ID of the plug-in and a VALUE from 0 to 1, not \"" +
                param + "\"");
            return exitUsage;
        }
        host.setParameter(static_cast<VstInt32>(id), static_cast<float>(value));
    }
    const std::vector<uint8_t> chunk = host.getChunk(false);
    if (chunk.empty())
    {
        complain("the plug-in gives no chunk");
        return exitFailed;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
    // Closing flushes the buffered bytes, so a write that fails only at that point still shows in
    // the stream state tested next.
    out.close();
    if (!out)
    {
        complain("cannot write \"" + file + "\"");
        return exitFailed;
    }
    std::printf("saved %zu bytes of chunk to %s\n", chunk.size(), file.c_str());
    return exitOk;
}

// The exit status depends on the round trip alone: the chunk read back must equal the file byte
// for byte. The answer of setChunk is printed but decides nothing.
int load(tev::HostedEffect& host, const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        complain("cannot read \"" + file + "\"");
        return exitFailed;
    }
    const std::vector<uint8_t> chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // This must come before setChunk, as it records the fresh instance's values that the loaded
    // ones are compared with.
    const std::vector<float> before = parameterValues(host);
    const VstIntPtr answer = host.setChunk(chunk.data(), chunk.size(), false);
    std::printf("loaded %zu bytes of chunk from %s (setChunk answered %ld)\n", chunk.size(), file.c_str(),
                static_cast<long>(answer));
    const std::vector<float> after = parameterValues(host);
    // The comparison is exact, with no tolerance, so even a tiny rounding difference is listed.
    for (VstInt32 id = 0; id < static_cast<VstInt32>(after.size()); ++id)
        if (after[static_cast<size_t>(id)] != before[static_cast<size_t>(id)])
            std::printf("param %d \"%s\" = %g: \"%s\"\n", id, host.getParameterName(id).c_str(),
                        after[static_cast<size_t>(id)], host.getParameterDisplay(id).c_str());
    const bool same = host.getChunk(false) == chunk;
    std::printf("the plug-in's chunk now %s the file\n", same ? "equals" : "differs from");
    return same ? exitOk : exitFailed;
}

} // namespace

// The arguments are checked in full before the plug-in is loaded: exactly three words, the first
// being save or load, and no --param with load, which would otherwise be ignored. The instance
// lives until this function returns, so both helpers only borrow it.
int runChunk(const std::vector<std::string>& args)
{
    CommandLine line({"param"}, {"help"});
    const bool parsed = line.parse(args);
    const auto& words = line.positional();
    if (!parsed || line.has("help") || words.size() != 3 || (words[0] != "save" && words[0] != "load") ||
        (words[0] == "load" && line.has("param")))
        return line.showUsage(chunkUsage, complain,
                              "chunk wants save or load, a plug-in file and a chunk file")
                   ? exitOk
                   : exitUsage;
    auto host = openPlugin(words[1]);
    if (host == nullptr) return exitFailed;
    return words[0] == "save" ? save(*host, words[2], line) : load(*host, words[2]);
}

} // namespace plughost
