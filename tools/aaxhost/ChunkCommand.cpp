// aaxhost chunk save|load: a host's round trip of the bridge's state chunk 'All ' (the core's state
// blob): save asks for its size, then its bytes; load hands them to a fresh instance and reads them back.
#include "tools/aaxhost/Commands.h"
#include "tools/plughost/CommandLine.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

namespace aaxhost
{

namespace
{

const char* const chunkUsage = "usage: aaxhost chunk save <bridge> <file> [--param ID=VALUE]...\n"
                               "       aaxhost chunk load <bridge> <file>\n";

constexpr AAX_CTypeID stateChunkId = AAX_FourCC('A', 'l', 'l', ' ');

// Returns the chunk's data without its header, or an empty vector when either call fails or the
// reported size does not fit.
std::vector<char> readChunk(AAX_IEffectParameters& parameters)
{
    uint32_t size = 0;
    if (parameters.GetChunkSize(stateChunkId, &size) != AAX_SUCCESS) return {};
    // The buffer holds the chunk header and the data behind it, so it is sized by the allocation
    // helper and not by size alone.
    std::vector<char> memory(AAX_ChunkAllocationSize(size));
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(memory.data());
    // fSize is signed and filled in by the plug-in. Checking it against zero and against the size
    // asked for keeps the copy below inside memory.
    if (parameters.GetChunk(stateChunkId, chunk) != AAX_SUCCESS || chunk->fSize < 0 ||
        static_cast<uint32_t>(chunk->fSize) > size)
        return {};
    return std::vector<char>(chunk->fData, chunk->fData + chunk->fSize);
}

// Normalized values in index order, so that two snapshots can be compared position by position.
std::vector<double> values(AAX_IEffectParameters& parameters)
{
    int32_t count = 0;
    parameters.GetNumberOfParameters(&count);
    std::vector<double> result;
    for (int32_t i = 0; i < count; ++i)
    {
        AAX_CString id;
        parameters.GetParameterIDFromIndex(i, &id);
        double value = 0.0;
        parameters.GetParameterNormalizedValue(id.Get(), &value);
        result.push_back(value);
    }
    return result;
}

} // namespace

int runChunk(const std::vector<std::string>& args)
{
    plughost::CommandLine line({"param", "rate"}, {"help"});
    // The three positional arguments are the action, the bridge and the file. The size is tested
    // before the first one is looked at, so a short command line is never indexed.
    if (!line.parse(args) || line.has("help") || line.positional().size() != 3 ||
        (line.positional()[0] != "save" && line.positional()[0] != "load"))
        return line.showUsage(chunkUsage, complain) ? exitOk : exitUsage;
    const bool save = line.positional()[0] == "save";
    const std::string& file = line.positional()[2];
    auto plugIn = openBridge(line.positional()[1]);
    if (plugIn == nullptr) return exitFailed;
    // Declared after plugIn and so destroyed before it, on every return path.
    auto instance = insertInstance(*plugIn, configStereo, 44100.0f);
    if (instance == nullptr) return exitFailed;
    AAX_IEffectParameters& parameters = instance->parameters();

    if (save)
    {
        // Must come before the chunk is read, so that the saved state contains the --param
        // settings.
        if (!applyParameters(*instance, line)) return exitUsage;
        const std::vector<char> chunk = readChunk(parameters);
        std::ofstream out(file, std::ios::binary);
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // One check covers both a failed open and a failed write, because a stream that did not
        // open stays in its failed state.
        if (!out)
        {
            complain("cannot write " + file);
            return exitFailed;
        }
        std::printf("saved %zu bytes of chunk 'All ' to %s\n", chunk.size(), file.c_str());
        return exitOk;
    }

    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        complain("cannot read " + file);
        return exitFailed;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Taken before SetChunk, as the printed changes are measured against the fresh instance's
    // values.
    const std::vector<double> before = values(parameters);
    std::vector<char> memory(AAX_ChunkAllocationSize(bytes.size()));
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(memory.data());
    // The file holds only the data, so the identifier and size in the header are filled in again
    // here.
    chunk->fChunkID = stateChunkId;
    chunk->fSize = static_cast<int32_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), chunk->fData);
    parameters.SetChunk(stateChunkId, chunk);
    const std::vector<double> after = values(parameters);
    for (size_t i = 0; i < after.size() && i < before.size(); ++i)
    {
        // Only parameters that the chunk changed are printed, each with its old value, new value
        // and display text.
        if (after[i] == before[i]) continue;
        AAX_CString id;
        AAX_CString text;
        parameters.GetParameterIDFromIndex(static_cast<int32_t>(i), &id);
        parameters.GetParameterValueString(id.Get(), &text, 32);
        std::printf("parameter %s: %g -> %g \"%s\"\n", id.Get(), before[i], after[i], text.Get());
    }
    // The verdict on the load: the state read back must match the file byte for byte. If reading
    // back fails the result is empty, which differs from any file with content and gives exit
    // status 1.
    const bool same = readChunk(parameters) == bytes;
    std::printf("loaded %zu bytes; the instance's chunk %s the file\n", bytes.size(), same ? "equals" : "differs from");
    return same ? exitOk : exitFailed;
}

} // namespace aaxhost
