/*
 * Loads a bridge, creates one process of a chosen effect type, and moves parameters and state
 * between that process and the command line. A successful open must come first, because
 * setParameters, stateChunk and loadStateChunk all use the instance it creates without checking
 * it. State leaves and enters as bare bytes, with the chunk header stripped on the way out and
 * rebuilt on the way in.
 */
#include "tools/rtashost/Session.h"
#include "platform/rtas/CPluginControl.h"
#include "tools/plughost/CommandLine.h"

#include <cstring>
#include <iostream>

namespace rtashost
{

namespace
{
constexpr OSType completeState = rtasFourCC('A', 'l', 'l', ' ');
}

void complain(const std::string& message)
{
    std::cerr << "rtashost: " << message << "\n";
}

// On unknown text choice keeps its earlier value, so a caller can preset a default.
bool parseRealTimeType(const std::string& text, TypeChoice& choice)
{
    if (text == "mono")
        choice = TypeChoice::mono;
    else if (text == "mono-stereo")
        choice = TypeChoice::monoStereo;
    else if (text == "stereo")
        choice = TypeChoice::stereo;
    else
        return false;
    return true;
}

std::string fourCC(OSType code)
{
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8)
        s += static_cast<char>((code >> shift) & 0xff);
    return s;
}

Session::~Session()
{
    // The destructor body runs before members are destroyed, so host still exists during this
    // release.
    if (instance != nullptr) instance->release();
}

bool Session::open(const std::string& bridgePath, TypeChoice type, int32_t rate, int32_t hostQuantum)
{
    host.settings().maximumQuantum = hostQuantum;
    if (!host.load(bridgePath))
    {
        complain(host.error());
        return false;
    }
    // The enum value is the zero-based type index: audioSuiteStereo is 4, needs at least five
    // types, and is reported as type 5.
    const auto n = static_cast<int32_t>(type);
    if (n >= plugIn().numEffectTypes())
    {
        complain("the bridge declares no effect type " + std::to_string(n + 1));
        return false;
    }
    instance = plugIn().createProcess(n, rate, nullptr);
    if (instance == nullptr)
    {
        complain("the bridge created no process");
        return false;
    }
    instance->setUp();
    return true;
}

bool Session::setParameters(const plughost::CommandLine& line)
{
    std::vector<std::pair<long, double>> params;
    if (!line.parameterAssignments(params))
    {
        complain(line.error());
        return false;
    }
    for (const auto& [id, value] : params)
    {
        const int32_t control = controlOf(static_cast<int32_t>(id));
        // Control numbers run up to numControls() inclusive: with 5 controls, ids 0 to 3 map to
        // controls 2 to 5. A bad id stops the loop, but assignments before it stay applied.
        if (id < 0 || control > instance->numControls())
        {
            complain("the bridge has core parameters 0 to " + std::to_string(instance->numControls() - 2) +
                     ", not " + std::to_string(id));
            return false;
        }
        instance->hostSetControlValue(control, CPluginControl::controlFromRange(value, 0.0, 1.0));
        char text[64] = {};
        instance->control(control)->valueString(text, 31, instance->controlValue(control));
        std::printf("param %ld = %g: \"%s\"\n", id, value, text);
    }
    return true;
}

std::vector<uint8_t> Session::stateChunk()
{
    const int32_t size = instance->chunkSize(completeState);
    if (size < kChunkHeaderSize) return {};
    std::vector<uint8_t> record(static_cast<size_t>(size) + 8, 0);
    auto* chunk = reinterpret_cast<SFicPlugInChunk*>(record.data());
    chunk->fSize = size;
    if (instance->getChunk(completeState, chunk) != noErr) return {};
    // getChunk may rewrite fSize, so the copy ends at the smaller of the two: 80 if 100 was
    // announced and 80 reported.
    const int32_t written = chunk->fSize < size ? chunk->fSize : size;
    return std::vector<uint8_t>(record.begin() + kChunkHeaderSize, record.begin() + written);
}

void Session::loadStateChunk(const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> record(kChunkHeaderSize + data.size() + 8, 0);
    auto* chunk = reinterpret_cast<SFicPlugInChunk*>(record.data());
    // fSize counts header and data but not the 8 spare bytes at the end.
    chunk->fSize = static_cast<int32_t>(kChunkHeaderSize + data.size());
    if (!data.empty()) std::memcpy(record.data() + kChunkHeaderSize, data.data(), data.size());
    instance->setChunk(completeState, chunk);
}

} // namespace rtashost
