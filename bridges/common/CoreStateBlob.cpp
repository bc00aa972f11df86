/*
 * Saves a core's state to bytes and restores it, through a host object that supplies the record
 * and is told of the stages. The core's flags choose the form on writing: its opaque chunk, or a
 * walk that selects the programs in turn and stores name and values. Reading goes by the marker
 * near the end and clamps the blob's counts to the core's. Walking changes the core's selected
 * program, so write puts the old one back, while read hands the program to select to the host.
 */
#include "bridges/common/CoreStateBlob.h"

#include "bridges/common/CoreLibrary.h"

#include <algorithm>
#include <cstring>

namespace tev
{

namespace
{

// Shifting fixes the byte order whatever the machine's own: 0x3000 is stored as 00 00 30 00.
void appendWord(std::vector<uint8_t>& out, uint32_t word)
{
    out.push_back(static_cast<uint8_t>(word >> 24));
    out.push_back(static_cast<uint8_t>(word >> 16));
    out.push_back(static_cast<uint8_t>(word >> 8));
    out.push_back(static_cast<uint8_t>(word));
}

uint32_t readWord(const uint8_t* at)
{
    return (static_cast<uint32_t>(at[0]) << 24) | (static_cast<uint32_t>(at[1]) << 16) |
           (static_cast<uint32_t>(at[2]) << 8) | static_cast<uint32_t>(at[3]);
}

uint32_t floatBits(float value)
{
    // Copying the bits keeps the value exact, with no rounding or text conversion: 1.0f becomes
    // 0x3F800000.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float bitsFloat(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

VstIntPtr dispatch(AEffect* core, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                   float opt = 0.0f)
{
    return callCoreDispatcher(core, opcode, index, value, ptr, opt);
}

bool validProgram(const AEffect* core, VstIntPtr program)
{
    return program >= 0 && program < core->numPrograms;
}

bool hasChunks(const AEffect* core)
{
    return (core->flags & effFlagsProgramChunks) != 0;
}

// Program names are read into a far larger buffer than the 64 bytes kept: cores overrun the limit.
constexpr size_t nameReadBuffer = 1024;

// The longest chunk taken from a core: its blob must still fit the hosts' 32-bit chunk sizes.
constexpr VstIntPtr maxChunkBytes = 0x7FFFFFFF - 8;

bool usableChunk(VstIntPtr length, const void* chunk)
{
    return length > 0 && length <= maxChunkBytes && chunk != nullptr;
}

} // namespace

float CoreStateHost::readStateParameter(VstInt32 index)
{
    return callCoreGetParameter(stateCore(), index);
}

void CoreStateHost::writeStateParameter(VstInt32 index, float value)
{
    callCoreSetParameter(stateCore(), index, value);
}

uint32_t CoreStateBlob::marker(const uint8_t* data, size_t size)
{
    // The marker is the second-to-last word. The chunk form repeats it in the last word, where the
    // program form keeps the current program.
    return data != nullptr && size >= 8 ? readWord(data + size - 8) : 0;
}

size_t CoreStateBlob::size(CoreStateHost& host)
{
    AEffect* core = host.stateCore();
    if (core == nullptr) return 8;
    if (hasChunks(core))
    {
        void* chunk = nullptr;
        const VstIntPtr length = dispatch(core, effGetChunk, 0, 0, &chunk);
        // An unusable chunk counts as empty, which matches write: it then emits the two marker
        // words alone.
        return (usableChunk(length, chunk) ? static_cast<size_t>(length) : 0) + 8;
    }
    const size_t params = static_cast<size_t>(std::max<VstInt32>(core->numParams, 0));
    const size_t programs = static_cast<size_t>(std::max<VstInt32>(core->numPrograms, 0));
    // 16 is two count words plus two closing words, and the 16 inside the brackets is the 64-byte
    // name in words. With 10 parameters and 2 programs: 16 + 4 * 2 * 26 = 224 bytes.
    return 16 + 4 * programs * (params + 16);
}

std::vector<uint8_t> CoreStateBlob::write(CoreStateHost& host)
{
    std::vector<uint8_t> out;
    AEffect* core = host.stateCore();
    if (core == nullptr)
    {
        out.assign(8, 0);
        return out;
    }
    // Read before the walk below moves the selection, and reported to the host in both forms.
    const auto current = static_cast<VstInt32>(dispatch(core, effGetProgram));
    host.stateProgramRead(current);

    if (hasChunks(core))
    {
        void* chunk = nullptr;
        const VstIntPtr length = dispatch(core, effGetChunk, 0, 0, &chunk);
        if (usableChunk(length, chunk))
        {
            const auto* bytes = static_cast<const uint8_t*>(chunk);
            out.assign(bytes, bytes + length);
        }
        appendWord(out, stateMarkerChunk);
        appendWord(out, stateMarkerChunk);
        return out;
    }

    host.beginProgramTransfer();
    const VstInt32 params = std::max<VstInt32>(core->numParams, 0);
    const VstInt32 programs = std::max<VstInt32>(core->numPrograms, 0);
    out.reserve(16 + 4 * static_cast<size_t>(programs) * (static_cast<size_t>(params) + 16));
    appendWord(out, static_cast<uint32_t>(params));
    appendWord(out, static_cast<uint32_t>(programs));
    for (VstInt32 k = 0; k < programs; ++k)
    {
        // The name and parameter calls that follow act on the selected program, so the selection
        // must come first.
        dispatch(core, effSetProgram, 0, k);
        char name[nameReadBuffer] = {};
        dispatch(core, effGetProgramName, 0, 0, name);
        // Exactly 64 bytes are stored: a shorter name is padded with zeros from the cleared
        // buffer, a longer one is cut and has no terminator in the blob.
        out.insert(out.end(), name, name + programNameBytes);
        for (VstInt32 j = 0; j < params; ++j)
            appendWord(out, floatBits(host.readStateParameter(j)));
    }
    // Restored before the transfer ends, so the host never sees the end of the walk with the wrong
    // program selected.
    dispatch(core, effSetProgram, 0, current);
    appendWord(out, stateMarkerPrograms);
    appendWord(out, static_cast<uint32_t>(current));
    host.endProgramTransfer();
    return out;
}

size_t CoreStateBlob::writeTo(CoreStateHost& host, uint8_t* buffer, size_t capacity)
{
    // The whole blob is built before the capacity is known to suffice, so the core is walked and
    // the host notified even when 0 is returned.
    const std::vector<uint8_t> blob = write(host);
    if (buffer == nullptr || blob.size() > capacity) return 0;
    std::memcpy(buffer, blob.data(), blob.size());
    return blob.size();
}

void CoreStateBlob::read(CoreStateHost& host, const uint8_t* data, size_t size)
{
    AEffect* core = host.stateCore();
    if (core == nullptr || data == nullptr || size < minimumSize) return;
    const uint32_t form = marker(data, size);
    if (form != stateMarkerChunk && form != stateMarkerPrograms && form != stateMarkerProgramsOld) return;

    if (form == stateMarkerChunk && hasChunks(core))
    {
        host.stateLoadStarted();
        // The length leaves out the two marker words, so the core gets back just the bytes it
        // gave.
        dispatch(core, effSetChunk, 0, static_cast<VstIntPtr>(size - 8), const_cast<uint8_t*>(data));
        host.stateLoadFinished(false, -1);
        return;
    }

    // Counts from another core may be anything: negative ones would walk the records backwards.
    const auto blobParams = static_cast<int32_t>(readWord(data));
    const auto blobPrograms = static_cast<int32_t>(readWord(data + 4));
    if (blobParams < 0 || blobPrograms < 0) return;
    host.stateLoadStarted();
    // The program to select comes from outside bytes: one the core does not have keeps the core's own.
    auto program = static_cast<VstInt32>(readWord(data + size - 4));
    if (!validProgram(core, program))
    {
        const VstIntPtr current = dispatch(core, effGetProgram);
        program = validProgram(core, current) ? static_cast<VstInt32>(current) : 0;
    }
    const VstInt32 params = std::min<VstInt32>(blobParams, std::max<VstInt32>(core->numParams, 0));
    const VstInt32 programs = std::min<VstInt32>(blobPrograms, std::max<VstInt32>(core->numPrograms, 0));
    // Uses the blob's own parameter count, not the clamped one, so that the step stays right when
    // the blob has more than the core: with 10 against 8, records are 104 bytes apart and the last
    // 8 bytes of each are skipped. 64 bits keep a huge count from wrapping.
    const uint64_t recordSize = programNameBytes + 4 * static_cast<uint64_t>(blobParams);
    const uint64_t recordsEnd = size - 8; // the records lie before the final two words

    host.beginProgramTransfer();
    uint64_t at = 8;
    // A cut-off record ends the walk: with 104-byte records in a 200-byte blob, the first ends at
    // 112, the second would end at 216, past 192, and is not read.
    for (VstInt32 k = 0; k < programs && at + recordSize <= recordsEnd; ++k, at += recordSize)
    {
        dispatch(core, effSetProgram, 0, k);
        char name[programNameBytes] = {};
        // Copies 63 bytes so that the last stays zero and the name is terminated even if the
        // blob's is not.
        std::memcpy(name, data + at, programNameBytes - 1);
        dispatch(core, effSetProgramName, 0, 0, name);
        const uint8_t* values = data + at + programNameBytes;
        for (VstInt32 j = 0; j < params; ++j)
            host.writeStateParameter(j, bitsFloat(readWord(values + 4 * j)));
    }
    host.endProgramTransfer();
    // The core is still on the last program walked at this point; the host receives the one to
    // select.
    host.stateLoadFinished(true, program);
}

} // namespace tev
