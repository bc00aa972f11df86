#include "bridges/common/HostCallback.h"

#include "bridges/common/CoreHost.h"

#include <cstring>

namespace tev
{

namespace
{

const HostCapability aaxCapabilities[] = {
    {"sendVstEvents", 1},       {"sendVstMidiEvent", 1}, {"sendVstTimeInfo", 1},
    {"receiveVstEvents", 0},    {"receiveVstMidiEvent", 0}, {"receiveVstTimeInfo", 0},
    {"reportConnectionChanges", 0}, {"acceptIOChanges", 0}, {"sizeWindow", 0},
    {"asyncProcessing", 0},     {"offline", 0},          {"supplyIdle", 1},
    {"supportShell", 0},        {"<end>", -1},
};

const HostCapability rtasCapabilities[] = {
    {"sendVstEvents", 1},       {"sendVstMidiEvent", 1}, {"sendVstTimeInfo", 1},
    {"receiveVstEvents", 0},    {"receiveVstMidiEvent", 0}, {"receiveVstTimeInfo", 0},
    {"reportConnectionChanges", 0}, {"acceptIOChanges", 0}, {"sizeWindow", 1},
    {"asyncProcessing", 0},     {"offline", 0},          {"supplyIdle", 1},
    {"supportShell", 0},        {"end", -1},
};

// The vendor and product texts: the interface gives them 64 bytes.
void copyHostText(void* destination, const char* text)
{
    if (destination == nullptr) return;
    auto* out = static_cast<char*>(destination);
    std::strncpy(out, text, 63);
    out[63] = '\0';
}

} // namespace

const HostCapability* hostCanDoTable(BridgeKind kind)
{
    return kind == BridgeKind::aax ? aaxCapabilities : rtasCapabilities;
}

VstIntPtr searchHostCanDoTable(const HostCapability* table, const char* text)
{
    if (table == nullptr || text == nullptr) return 0;
    for (const HostCapability* entry = table; entry->answer >= 0; ++entry)
        if (std::strcmp(entry->name, text) == 0) return entry->answer;
    return 0;
}

namespace
{

// The answers themselves; answerHostRequest keeps what they throw from the core.
VstIntPtr answerRequest(const BridgeEdition& edition, AEffect* effect, VstInt32 opcode, VstInt32 index,
                        VstIntPtr value, void* ptr, float opt)
{
    CoreHost* const host = coreHostOf(effect);
    const bool aax = edition.kind == BridgeKind::aax;
    switch (opcode)
    {
    case audioMasterAutomate:
        if (host == nullptr) return 0;
        if (opt >= 0.0f && opt <= 1.0f)
            host->coreAutomate(index, opt);
        else
            host->coreAutomateOutOfRange(index, opt);
        return 0;
    case audioMasterVersion:
        return 2;
    case audioMasterCurrentId:
        return edition.productId;
    case audioMasterIdle:
        if (host != nullptr) host->coreIdle();
        return 0;
    case audioMasterPinConnected:
        return index >= 2 ? 1 : 0;
    case audioMasterGetTime:
        return host != nullptr ? reinterpret_cast<VstIntPtr>(host->coreTimeInfo()) : 0;
    case audioMasterSizeWindow:
        if (host == nullptr) return aax ? 1 : 0;
        return host->coreSizeWindow(index, static_cast<VstInt32>(value));
    case audioMasterGetSampleRate:
        return host != nullptr ? host->coreSampleRate() : 44100;
    case audioMasterGetBlockSize:
        return host != nullptr ? host->coreBlockSize() : 1024;
    case audioMasterGetVendorString:
        copyHostText(ptr, edition.vendorString);
        return 0;
    case audioMasterGetProductString:
        copyHostText(ptr, edition.productString);
        return 0;
    case audioMasterVendorSpecific:
        return 1;
    case audioMasterCanDo:
        return searchHostCanDoTable(hostCanDoTable(edition.kind), static_cast<const char*>(ptr));
    case audioMasterUpdateDisplay:
        if (host != nullptr) host->coreUpdateDisplay();
        return 0;
    default:
        return 0;
    }
}

} // namespace

VstIntPtr answerHostRequest(const BridgeEdition& edition, AEffect* effect, VstInt32 opcode, VstInt32 index,
                            VstIntPtr value, void* ptr, float opt) noexcept
{
    // Nothing unwinds into the core, whose frames may not be built for it.
    try
    {
        return answerRequest(edition, effect, opcode, index, value, ptr, opt);
    }
    catch (...)
    {
        return 0;
    }
}

} // namespace tev
