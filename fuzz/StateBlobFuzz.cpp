// Core state blobs as a host hands them back to a bridge: read into a core that keeps a chunk and into
// one that keeps programs of parameter values, exactly the bytes held.
#include "bridges/common/CoreStateBlob.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{

// A core of 58 parameters and 24 programs, with or without a chunk; every value it is given, and the
// program the bridge is told to select, must lie in its tables.
struct BlobCore : tev::CoreStateHost
{
    AEffect record{};
    float values[24][58] = {};
    char names[24][64] = {};
    int program = 0;
    std::vector<unsigned char> chunk;

    explicit BlobCore(bool chunks)
    {
        record.numParams = 58;
        record.numPrograms = 24;
        record.flags = chunks ? effFlagsProgramChunks : 0;
        record.object = this;
        record.dispatcher = [](AEffect* e, VstInt32 opcode, VstInt32, VstIntPtr value, void* ptr, float) -> VstIntPtr {
            auto& core = *static_cast<BlobCore*>(e->object);
            switch (opcode)
            {
            case effSetProgram:
                if (value < 0 || value >= 24) std::abort();
                core.program = static_cast<int>(value);
                return 0;
            case effGetProgram:
                return core.program;
            case effSetProgramName:
                if (std::strlen(static_cast<const char*>(ptr)) > 63) std::abort();
                std::strcpy(core.names[core.program], static_cast<const char*>(ptr));
                return 0;
            case effSetChunk:
            {
                const auto* bytes = static_cast<const unsigned char*>(ptr);
                core.chunk.assign(bytes, bytes + value);
                return 1;
            }
            default:
                return 0;
            }
        };
    }
    AEffect* stateCore() override { return &record; }
    void writeStateParameter(VstInt32 index, float value) override
    {
        if (index < 0 || index >= 58) std::abort();
        values[program][index] = value;
    }
    // The program a bridge then selects must be one of the core's.
    void stateLoadFinished(bool programForm, VstInt32 selected) override
    {
        if (programForm && (selected < 0 || selected >= 24)) std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    // A copy of exactly size bytes, so that any read past them is caught.
    const std::vector<unsigned char> blob(data, data + size);
    BlobCore chunkCore(true);
    tev::CoreStateBlob::read(chunkCore, blob.data(), blob.size());
    if (!chunkCore.chunk.empty() && chunkCore.chunk.size() + 8 != size) std::abort();
    BlobCore programCore(false);
    tev::CoreStateBlob::read(programCore, blob.data(), blob.size());
    return 0;
}
